#include "layer_period.h"

#include <algorithm>
#include <vector>

#include "life_words.h"

namespace {

// Pictures up to this many words; larger layers are left to the cell table
// unless they fall into parts that are each pictured alone.
constexpr int64_t PICTURE_MAX_WORDS = int64_t{1} << 14;

// Coordinates within this of the origin keep every picture position and
// every move well inside 32 bits.
constexpr int64_t NEAR = int64_t{1} << 30;

// A picture of `rows` rows of `stride` words, bit j of word w of a row the
// column 64 (w - 1) + j counted from `left`, with three buffers: the first
// generation, kept, and two that later generations are stepped into in
// turn. Every buffer has per row the OR of its words, exact in every row;
// a row's words mean something only where that OR is not 0 (nothing else
// is ever read), so a buffer needs no clearing beyond its rows' ORs. The
// first and last row and the first and last word of every row read as 0,
// so that a step reads its neighbours without bounds checks. A picture one
// word wide (stride 3) is stepped in its rows' ORs, each its row's word:
// only its first generation has words.
struct Picture {
    int64_t left, top;
    int stride, rows;
    uint64_t* now;
    uint64_t* next;
    uint64_t* spare;      // the buffer next becomes after the first step, then null
    uint64_t* now_rows;   // per row of now, the OR of its words
    uint64_t* next_rows;  // the same for next
    uint64_t* spare_rows;
    const uint64_t* zeros;  // a row of zero words, read for rows that hold nothing
    int r0, r1;             // the live rows of now (r0 > r1: none)
    int next_r0, next_r1;   // the rows of next whose ORs may not be 0
};

// The next state of 64 cells from their row (b) and the rows above (a) and
// below (c), each row given with its west and east words.
inline uint64_t next_word(uint64_t aw, uint64_t a, uint64_t ae, uint64_t bw, uint64_t b, uint64_t be,
                          uint64_t cw, uint64_t c, uint64_t ce) {
    uint64_t next = 0;
    life_next(&next, aw, a, ae, bw, b, be, cw, c, ce);
    return next;
}

// One generation: only rows next to a live row can hold a live cell, and
// only words next to a live word. A picture one word wide keeps its words
// in its rows' ORs alone.
inline __attribute__((always_inline)) void step(Picture* p) {
    const int s = p->stride;
    const uint64_t* a = p->now;
    const uint64_t* occupied = p->now_rows;
    uint64_t* out = p->next;
    uint64_t* out_rows = p->next_rows;
    const int lo = std::max(1, p->r0 - 1), hi = std::min(p->rows - 2, p->r1 + 1);
    for (int r = p->next_r0; r <= p->next_r1; ++r) {
        if (r < lo || r > hi) out_rows[r] = 0;
    }
    int r0 = p->rows, r1 = -1;
    if (s == 3) {
        // Rows of one word: each row's OR is the row itself.
        // Each row's west and east words are its own shifted: the words
        // beside it are empty.
        if (lo <= hi && life_column_alone(occupied, out_rows, lo, hi) != 0) {
            r0 = lo, r1 = hi;
            while (out_rows[r0] == 0) ++r0;
            while (out_rows[r1] == 0) --r1;
        }
    } else {
        for (int r = lo; r <= hi; ++r) {
            if ((occupied[r - 1] | occupied[r] | occupied[r + 1]) == 0) {
                out_rows[r] = 0;
                continue;
            }
            // Rows that hold nothing are read as the zero row: their words
            // may be left from an earlier generation or an earlier layer.
            const uint64_t* up = occupied[r - 1] != 0 ? a + static_cast<size_t>(r - 1) * s : p->zeros;
            const uint64_t* mid = occupied[r] != 0 ? a + static_cast<size_t>(r) * s : p->zeros;
            const uint64_t* down = occupied[r + 1] != 0 ? a + static_cast<size_t>(r + 1) * s : p->zeros;
            uint64_t* row = out + static_cast<size_t>(r) * s;
            row[0] = 0;
            row[s - 1] = 0;
            uint64_t any = 0;
            for (int w = 1; w + 1 < s; ++w) {
                if ((up[w - 1] | up[w] | up[w + 1] | mid[w - 1] | mid[w] | mid[w + 1] | down[w - 1] | down[w] |
                     down[w + 1]) == 0) {
                    row[w] = 0;
                    continue;
                }
                const uint64_t v = next_word((up[w] << 1) | (up[w - 1] >> 63), up[w], (up[w] >> 1) | (up[w + 1] << 63),
                                             (mid[w] << 1) | (mid[w - 1] >> 63), mid[w],
                                             (mid[w] >> 1) | (mid[w + 1] << 63), (down[w] << 1) | (down[w - 1] >> 63),
                                             down[w], (down[w] >> 1) | (down[w + 1] << 63));
                row[w] = v;
                any |= v;
            }
            out_rows[r] = any;
            if (any != 0) r0 = std::min(r0, r), r1 = r;
        }
    }
    p->next_r0 = p->r0, p->next_r1 = p->r1;
    p->r0 = r0, p->r1 = r1;
    std::swap(p->now, p->next);
    std::swap(p->now_rows, p->next_rows);
    if (p->spare != nullptr) {
        // The first generation stays as it was drawn: the second is stepped
        // into the spare buffer, whose rows' ORs are all 0.
        p->next = p->spare;
        p->next_rows = p->spare_rows;
        p->next_r0 = 1, p->next_r1 = 0;
        p->spare = nullptr;
    }
}

// The smallest column of the live cells of rows r0..r1, counted from the
// picture's left; the rows hold at least one.
int64_t min_column(const Picture& p, const uint64_t* words, const uint64_t* rows, int r0, int r1) {
    int64_t least = INT64_MAX;
    if (p.stride == 3) {
        for (int r = r0; r <= r1; ++r) {
            if (rows[r] != 0) least = std::min<int64_t>(least, __builtin_ctzll(rows[r]));
        }
        return least;
    }
    for (int r = r0; r <= r1; ++r) {
        if (rows[r] == 0) continue;
        const uint64_t* row = words + static_cast<size_t>(r) * p.stride;
        int w = 1;
        while (row[w] == 0) ++w;
        least = std::min<int64_t>(least, 64 * (w - 1) + __builtin_ctzll(row[w]));
    }
    return least;
}

// The generation every later one is compared with.
struct FirstGeneration {
    const uint64_t* words;
    const uint64_t* rows;  // per row, the OR of its words
    int r0, r1;            // its live rows
    int64_t column;        // its leftmost live column
};

// Whether the first generation's rows, moved by (dx, dy) with |dx| < 64, are
// the rows r0 + dy .. r1 + dy of the picture's current generation. A row
// that is not empty stays so when moved: the frame keeps every cell a move
// away from the edges.
bool rows_match(const Picture& p, const FirstGeneration& first, int dx, int dy) {
    const int s = p.stride;
    for (int r = first.r0; r <= first.r1; ++r) {
        const bool from_empty = first.rows[r] == 0, to_empty = p.now_rows[r + dy] == 0;
        if (from_empty != to_empty) return false;
        if (from_empty) continue;
        if (s == 3) {
            // One word: the frame keeps every cell moved within it.
            const uint64_t from = first.rows[r];
            if ((dx >= 0 ? from << dx : from >> -dx) != p.now_rows[r + dy]) return false;
            continue;
        }
        const uint64_t* from = first.words + static_cast<size_t>(r) * s;
        const uint64_t* to = p.now + static_cast<size_t>(r + dy) * s;
        for (int w = 1; w + 1 < s; ++w) {
            uint64_t moved = from[w];
            if (dx > 0) moved = (from[w] << dx) | (from[w - 1] >> (64 - dx));
            if (dx < 0) moved = (from[w] >> -dx) | (from[w + 1] << (64 + dx));
            if (moved != to[w]) return false;
        }
    }
    return true;
}

// Whether a layer with bounds `box` lies near enough the origin, and
// max_period is short enough, for pictures.
bool picture_near(const CellBounds& box, int max_period) {
    return -static_cast<int64_t>(box.min_x) <= NEAR && box.max_x <= NEAR && -static_cast<int64_t>(box.min_y) <= NEAR &&
           box.max_y <= NEAR && max_period < 64;
}

// Frames the picture of a layer with bounds `box` (picture_near) for
// max_period steps: a pattern grows by at most one cell a side each
// generation. False when the picture would be too large.
bool picture_frame(const CellBounds& box, int max_period, Picture* p) {
    p->left = static_cast<int64_t>(box.min_x) - max_period;
    p->top = static_cast<int64_t>(box.min_y) - max_period;
    const int64_t width = static_cast<int64_t>(box.max_x) - box.min_x + 1 + 2 * max_period;
    const int64_t height = static_cast<int64_t>(box.max_y) - box.min_y + 1 + 2 * max_period;
    const int64_t stride = (width + 63) / 64 + 2;
    if (stride * (height + 2) > PICTURE_MAX_WORDS) return false;
    p->stride = static_cast<int>(stride);
    p->rows = static_cast<int>(height + 2);
    return true;
}

// Words of store a framed picture needs: three buffers and their rows' ORs.
size_t picture_store_size(const Picture& p) {
    return 3 * static_cast<size_t>(p.stride) * p.rows + 3 * static_cast<size_t>(p.rows);
}

// Lays the framed picture out in `store` (picture_store_size words, of any
// contents) and draws the cells of the first generation, whose bounds are
// `box`. `zeros` holds at least a row of zero words.
FirstGeneration picture_draw(Picture* p, uint64_t* store, const uint64_t* zeros, const LivePoint* cells,
                             size_t count, const CellBounds& box) {
    const size_t words = static_cast<size_t>(p->stride) * p->rows;
    const size_t rows = static_cast<size_t>(p->rows);
    uint64_t* first_words = store;
    uint64_t* first_rows = store + 3 * words;
    std::fill(first_rows, first_rows + 3 * rows, uint64_t{0});
    p->r0 = static_cast<int>(box.min_y - p->top + 1);
    p->r1 = static_cast<int>(box.max_y - p->top + 1);
    std::fill(first_words + static_cast<size_t>(p->r0) * p->stride,
              first_words + static_cast<size_t>(p->r1 + 1) * p->stride, uint64_t{0});
    for (size_t i = 0; i < count; ++i) {
        const LivePoint& c = cells[i];
        const int64_t x = c.x - p->left, r = c.y - p->top + 1;
        const uint64_t bit = uint64_t{1} << (x % 64);
        first_words[static_cast<size_t>(r) * p->stride + x / 64 + 1] |= bit;
        first_rows[r] |= bit;
    }
    p->now = first_words;
    p->now_rows = first_rows;
    p->next = store + words;
    p->next_rows = first_rows + rows;
    p->spare = store + 2 * words;
    p->spare_rows = first_rows + 2 * rows;
    p->zeros = zeros;
    p->next_r0 = 1, p->next_r1 = 0;
    // The box is the cells' own: the leftmost column is the frame's margin.
    return FirstGeneration{first_words, first_rows, p->r0, p->r1, box.min_x - p->left};
}

// Steps the picture up to max_period generations, comparing each with the
// first as the stepping loop of layer_period's contract does.
LayerPeriod picture_period(Picture* p, const FirstGeneration& first, int max_period,
                           const CellBounds& box, int32_t population) {
    LayerPeriod found{0, 0, 0, population};
    for (int j = 1; j <= max_period; ++j) {
        step(p);
        if (p->r0 > p->r1) {
            // Died out: the empty layer's minimum is INT32_MAX on both axes.
            found = LayerPeriod{0, coord_sub(INT32_MAX, box.min_x), coord_sub(INT32_MAX, box.min_y),
                                population};
            continue;
        }
        const int64_t column = min_column(*p, p->now, p->now_rows, p->r0, p->r1);
        const int64_t dx = column - first.column, dy = p->r0 - first.r0;
        // A pattern moves at most one cell a generation, so a match lies
        // within j; dx is then also less than a word.
        const bool same = p->r1 - p->r0 == first.r1 - first.r0 && dx >= -j && dx <= j && dy >= -j &&
                          dy <= j && rows_match(*p, first, static_cast<int>(dx), static_cast<int>(dy));
        found = LayerPeriod{same ? j : 0, static_cast<int32_t>(dx), static_cast<int32_t>(dy), population};
        if (same) break;
    }
    return found;
}

}  // namespace

namespace {

// A part of the layer far enough from the rest to evolve alone for the
// period search's generations: cells[begin, end) of the cells part by part,
// its bounds and its picture.
struct Part {
    size_t begin, end;
    CellBounds box;
    Picture picture;
    FirstGeneration first;
};

// Cutting into parts is tried only for layers whose picture is at least
// this many words, and this many words a cell: a small or crowded picture
// steps faster than the parts would be found.
constexpr int64_t SPLIT_MIN_WORDS = 192;
constexpr int64_t SPLIT_MIN_WORDS_PER_CELL = 4;

// At most this many parts; a layer that falls into more is pictured whole.
constexpr int SPLIT_MAX_PARTS = 64;

// Tile coordinates, each in this many bits of a tile's key: a key and one
// more fit in the upper half of a slot of the tiles' table.
constexpr int TILE_BITS = 16;

// The root of tile k's tree of links.
int32_t tile_root(std::vector<int32_t>* links, int32_t k) {
    int32_t* up = links->data();
    while (up[k] != k) {
        up[k] = up[up[k]];
        k = up[k];
    }
    return k;
}

// Joins the trees of tiles a and b; the root is always the smaller tile, so
// that every tile's root comes before it.
void tiles_join(std::vector<int32_t>* links, int32_t a, int32_t b) {
    a = tile_root(links, a), b = tile_root(links, b);
    if (a == b) return;
    if (a < b) (*links)[static_cast<size_t>(b)] = a;
    else (*links)[static_cast<size_t>(a)] = b;
}

// The slot of tile `key` in the open table `slots` (a power of two long, each
// slot 0 or key + 1 above the tile's number): its own, or the empty one
// where it would go.
inline size_t tile_slot(const std::vector<uint64_t>& slots, uint64_t key, int shift) {
    const size_t mask = slots.size() - 1;
    size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
    while (slots[at] != 0 && (slots[at] >> 32) != key + 1) at = (at + 1) & mask;
    return at;
}

// Cuts the cells with bounds `box` into parts whose cells lie at least `gap`
// apart along x or y, into parts[0 .. *count) with their cells in
// scratch->cells. The plane is cut into tiles of gap x gap cells: two cells
// less than gap apart on both axes lie in the same tile or in two that touch,
// so the cells of tiles joined through touching occupied tiles are a part,
// and two parts lie at least gap apart. False, with nothing to use, when the
// layer is one part or more than SPLIT_MAX_PARTS.
bool split_parts(const LivePoint* cells, size_t n, const CellBounds& box, int64_t gap, PeriodScratch* scratch,
                 Part* parts, int* count) {
    const int64_t across = (static_cast<int64_t>(box.max_x) - box.min_x) / gap + 1;
    const int64_t down = (static_cast<int64_t>(box.max_y) - box.min_y) / gap + 1;
    if (across >= (int64_t{1} << TILE_BITS) - 1 || down >= (int64_t{1} << TILE_BITS) - 1 ||
        n >= (size_t{1} << 31)) {
        return false;
    }
    // The occupied tiles, numbered as first met, in a table at most half full.
    int bits = 4;
    while ((size_t{1} << bits) < 2 * n) ++bits;
    std::vector<uint64_t>& slots = scratch->slots;
    slots.assign(size_t{1} << bits, 0);
    std::vector<uint64_t>& tiles = scratch->tiles;
    std::vector<int32_t>& cell_tiles = scratch->cell_tiles;
    tiles.clear();
    cell_tiles.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t tx = static_cast<uint64_t>((cells[i].x - box.min_x) / gap);
        const uint64_t ty = static_cast<uint64_t>((cells[i].y - box.min_y) / gap);
        const uint64_t key = (ty << TILE_BITS) | tx;
        const size_t at = tile_slot(slots, key, 64 - bits);
        if (slots[at] == 0) {
            slots[at] = ((key + 1) << 32) | tiles.size();
            tiles.push_back(key);
        }
        cell_tiles[i] = static_cast<int32_t>(slots[at] & 0xFFFFFFFFu);
    }
    const int32_t t = static_cast<int32_t>(tiles.size());
    std::vector<int32_t>& links = scratch->links;
    links.resize(tiles.size());
    for (int32_t k = 0; k < t; ++k) links[static_cast<size_t>(k)] = k;
    // Each tile is joined to the occupied one after it in its row and to the
    // three below it; the others join it from theirs.
    for (int32_t k = 0; k < t; ++k) {
        const uint64_t key = tiles[static_cast<size_t>(k)];
        const uint64_t below = key + (uint64_t{1} << TILE_BITS);
        const uint64_t near[4] = {key + 1, (key & ((uint64_t{1} << TILE_BITS) - 1)) > 0 ? below - 1 : below, below,
                                  below + 1};
        for (const uint64_t other : near) {
            const size_t at = tile_slot(slots, other, 64 - bits);
            if (slots[at] != 0) tiles_join(&links, k, static_cast<int32_t>(slots[at] & 0xFFFFFFFFu));
        }
    }
    // Number the parts in the order of their first tiles; a tile's root comes
    // before it, so its number is known when the tile is met. links[k] becomes
    // tile k's part.
    for (int32_t k = 0; k < t; ++k) links[static_cast<size_t>(k)] = tile_root(&links, k);
    int parts_found = 0;
    for (int32_t k = 0; k < t; ++k) {
        const int32_t root = links[static_cast<size_t>(k)];
        if (root == k) {
            if (parts_found == SPLIT_MAX_PARTS) return false;
            parts[parts_found] = Part{0, 0, BOUNDS_EMPTY, {}, {}};
            links[static_cast<size_t>(k)] = parts_found++;
        } else {
            links[static_cast<size_t>(k)] = links[static_cast<size_t>(root)];
        }
    }
    if (parts_found < 2) return false;
    for (size_t i = 0; i < n; ++i) ++parts[links[static_cast<size_t>(cell_tiles[i])]].end;
    size_t at = 0;
    for (int q = 0; q < parts_found; ++q) {
        parts[q].begin = at;
        at += parts[q].end;
        parts[q].end = parts[q].begin;
    }
    scratch->cells.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Part& part = parts[links[static_cast<size_t>(cell_tiles[i])]];
        scratch->cells[part.end++] = cells[i];
        bounds_take(&part.box, static_cast<int32_t>(cells[i].x), static_cast<int32_t>(cells[i].y));
    }
    *count = parts_found;
    return true;
}

// picture_period for a layer in parts that evolve apart: each part is
// stepped in its own picture, and the whole matches its first generation
// exactly when every part matches its own with one and the same move.
LayerPeriod parts_period(Part* parts, int count, int max_period, const CellBounds& box, int32_t population) {
    LayerPeriod found{0, 0, 0, population};
    for (int j = 1; j <= max_period; ++j) {
        int64_t column = INT64_MAX, row = INT64_MAX;
        bool all_same = true;
        int64_t move_x = 0, move_y = 0;
        bool moved = false;
        for (int q = 0; q < count; ++q) {
            Part& part = parts[q];
            Picture* p = &part.picture;
            step(p);
            if (p->r0 > p->r1) {
                all_same = false;
                continue;
            }
            const int64_t at = min_column(*p, p->now, p->now_rows, p->r0, p->r1);
            column = std::min(column, p->left + at);
            row = std::min<int64_t>(row, p->top - 1 + p->r0);
            if (!all_same) continue;
            const int64_t dx = at - part.first.column, dy = p->r0 - part.first.r0;
            if (moved && (dx != move_x || dy != move_y)) {
                all_same = false;
                continue;
            }
            move_x = dx, move_y = dy, moved = true;
            all_same = p->r1 - p->r0 == part.first.r1 - part.first.r0 && dx >= -j && dx <= j && dy >= -j &&
                       dy <= j && rows_match(*p, part.first, static_cast<int>(dx), static_cast<int>(dy));
        }
        if (column == INT64_MAX) {
            found = LayerPeriod{0, coord_sub(INT32_MAX, box.min_x), coord_sub(INT32_MAX, box.min_y), population};
            continue;
        }
        // The whole layer's first generation begins at its box's corner.
        found = LayerPeriod{all_same ? j : 0, static_cast<int32_t>(column - box.min_x),
                            static_cast<int32_t>(row - box.min_y), population};
        if (all_same) break;
    }
    return found;
}

// Storage of `size` words from *scratch, its contents unspecified.
uint64_t* store_of(PeriodScratch* scratch, size_t size) {
    if (scratch->words.size() < size) scratch->words.resize(size);
    return scratch->words.data();
}

// period_of for a layer that falls into parts far enough apart: false, with
// *out untouched, when it does not or a part is not pictured.
bool period_in_parts(const std::vector<LivePoint>& first, const CellBounds& box, int max_period,
                     PeriodScratch* scratch, LayerPeriod* out) {
    // After t generations a part's cells lie within t of where they were,
    // and a cell is born or survives from its neighbours within 1: parts
    // more than 2 max_period apart never meet in max_period generations, nor
    // can one part's later generation match another's cells.
    const int64_t gap = 2 * static_cast<int64_t>(max_period) + 2;
    Part parts[SPLIT_MAX_PARTS];
    int count = 0;
    if (!split_parts(first.data(), first.size(), box, gap, scratch, parts, &count)) return false;
    size_t store_size = 0;
    int widest = 0;
    for (int q = 0; q < count; ++q) {
        if (!picture_frame(parts[q].box, max_period, &parts[q].picture)) return false;
        store_size += picture_store_size(parts[q].picture);
        widest = std::max(widest, parts[q].picture.stride);
    }
    uint64_t* store = store_of(scratch, store_size + static_cast<size_t>(widest));
    uint64_t* zeros = store + store_size;
    std::fill(zeros, zeros + widest, uint64_t{0});
    for (int q = 0; q < count; ++q) {
        Part& part = parts[q];
        part.first = picture_draw(&part.picture, store, zeros, scratch->cells.data() + part.begin,
                                  part.end - part.begin, part.box);
        store += picture_store_size(part.picture);
    }
    *out = parts_period(parts, count, max_period, box, static_cast<int32_t>(first.size()));
    return true;
}

// layer_period for a layer of exactly the live cells `first`, with bounds `box`.
bool period_of(const std::vector<LivePoint>& first, const CellBounds& box, int max_period, PeriodScratch* scratch,
               LayerPeriod* out) {
    if (first.empty()) {
        // Nothing is born of nothing: the first step matches, two empty layers.
        *out = LayerPeriod{1, 0, 0, 0};
        return true;
    }
    if (!picture_near(box, max_period)) return false;
    Picture p;
    const bool framed = picture_frame(box, max_period, &p);
    const int64_t words = framed ? static_cast<int64_t>(p.stride) * p.rows : PICTURE_MAX_WORDS;
    if ((!framed || (words >= SPLIT_MIN_WORDS &&
                     words >= SPLIT_MIN_WORDS_PER_CELL * static_cast<int64_t>(first.size()))) &&
        period_in_parts(first, box, max_period, scratch, out)) {
        return true;
    }
    if (!framed) return false;
    uint64_t* store = store_of(scratch, picture_store_size(p) + static_cast<size_t>(p.stride));
    uint64_t* zeros = store + picture_store_size(p);
    std::fill(zeros, zeros + p.stride, uint64_t{0});
    const FirstGeneration generation = picture_draw(&p, store, zeros, first.data(), first.size(), box);
    *out = picture_period(&p, generation, max_period, box, static_cast<int32_t>(first.size()));
    return true;
}

}  // namespace

bool layer_period(int32_t base, int max_period, Cell* const table[], int n, LayerPeriod* out) {
    if (max_period < 1) return false;
    std::vector<LivePoint> first;
    first.reserve(256);
    CellBounds box;
    // A dead cell stops the walk: such a layer is not pictured.
    const bool pictured = layer_gather(base, table, n, &box, [&](const Cell& c) {
        first.push_back({c.x, c.y});
        return c.value != 0;
    });
    if (!pictured) return false;
    PeriodScratch scratch;
    return period_of(first, box, max_period, &scratch, out);
}

bool points_period(const std::vector<LivePoint>& cells, int max_period, LayerPeriod* out, PeriodScratch* scratch) {
    if (max_period < 1) return false;
    CellBounds box = BOUNDS_EMPTY;
    for (const LivePoint& c : cells) bounds_take(&box, static_cast<int32_t>(c.x), static_cast<int32_t>(c.y));
    return period_of(cells, box, max_period, scratch, out);
}

bool points_period(const std::vector<LivePoint>& cells, int max_period, LayerPeriod* out) {
    PeriodScratch scratch;
    return points_period(cells, max_period, out, &scratch);
}
