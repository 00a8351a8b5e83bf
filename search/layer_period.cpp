#include "layer_period.h"

#include <algorithm>
#include <vector>

#include "life_words.h"

namespace {

// Pictures up to this many words; larger layers are left to the cell table.
constexpr int64_t PICTURE_MAX_WORDS = int64_t{1} << 14;

// Coordinates within this of the origin keep every picture position and
// every move well inside 32 bits.
constexpr int64_t NEAR = int64_t{1} << 30;

struct Point {
    int32_t x, y;
};

// A picture of `rows` rows of `stride` words, the first and last word of
// every row and the first and last row always zero, so that a step reads its
// neighbours without bounds checks. Bit j of word w of a row is the column
// 64 (w - 1) + j, counted from `left`.
struct Picture {
    int64_t left, top;
    int stride, rows;
    uint64_t* now;
    uint64_t* next;
    uint64_t* now_rows;   // per row of now, the OR of its words
    uint64_t* next_rows;  // the same for next
    int r0, r1;           // the live rows of now (r0 > r1: none)
    int next_r0, next_r1; // the live rows of next
};

// Pictures up to this many words, with their rows' ORs, are kept on the stack.
constexpr int64_t STACK_WORDS = 3072;

void clear_row(Picture* p, int r) {
    if (p->next_rows[r] == 0) return;
    std::fill(p->next + static_cast<size_t>(r) * p->stride, p->next + static_cast<size_t>(r + 1) * p->stride,
              uint64_t{0});
    p->next_rows[r] = 0;
}

// The next state of 64 cells from their row (b) and the rows above (a) and
// below (c), each row given with its west and east words.
inline uint64_t next_word(uint64_t aw, uint64_t a, uint64_t ae, uint64_t bw, uint64_t b, uint64_t be,
                          uint64_t cw, uint64_t c, uint64_t ce) {
    uint64_t next = 0;
    life_next(&next, aw, a, ae, bw, b, be, cw, c, ce);
    return next;
}

// One generation: only rows next to a live row can hold a live cell, and
// only words next to a live word.
inline __attribute__((always_inline)) void step(Picture* p) {
    const int s = p->stride;
    const uint64_t* a = p->now;
    const uint64_t* occupied = p->now_rows;
    uint64_t* out = p->next;
    const int lo = std::max(1, p->r0 - 1), hi = std::min(p->rows - 2, p->r1 + 1);
    for (int r = p->next_r0; r <= p->next_r1; ++r) {
        if (r < lo || r > hi) clear_row(p, r);
    }
    int r0 = p->rows, r1 = -1;
    if (s == 3) {
        // Rows of one word: each row's OR is the row itself.
        for (int r = lo; r <= hi; ++r) {
            const uint64_t up = occupied[r - 1], b = occupied[r], down = occupied[r + 1];
            const uint64_t v = (up | b | down) == 0 ? 0
                                                    : next_word(up << 1, up, up >> 1, b << 1, b, b >> 1,
                                                                down << 1, down, down >> 1);
            out[static_cast<size_t>(r) * 3 + 1] = v;
            p->next_rows[r] = v;
            if (v != 0) r0 = std::min(r0, r), r1 = r;
        }
    } else {
        for (int r = lo; r <= hi; ++r) {
            if ((occupied[r - 1] | occupied[r] | occupied[r + 1]) == 0) {
                clear_row(p, r);
                continue;
            }
            uint64_t any = 0;
            for (int w = 1; w + 1 < s; ++w) {
                const uint64_t* up = a + static_cast<size_t>(r - 1) * s + w;
                const uint64_t* mid = a + static_cast<size_t>(r) * s + w;
                const uint64_t* down = a + static_cast<size_t>(r + 1) * s + w;
                if ((up[-1] | up[0] | up[1] | mid[-1] | mid[0] | mid[1] | down[-1] | down[0] | down[1]) == 0) {
                    out[mid - a] = 0;
                    continue;
                }
                const uint64_t v = next_word((up[0] << 1) | (up[-1] >> 63), up[0], (up[0] >> 1) | (up[1] << 63),
                                             (mid[0] << 1) | (mid[-1] >> 63), mid[0], (mid[0] >> 1) | (mid[1] << 63),
                                             (down[0] << 1) | (down[-1] >> 63), down[0],
                                             (down[0] >> 1) | (down[1] << 63));
                out[mid - a] = v;
                any |= v;
            }
            p->next_rows[r] = any;
            if (any != 0) r0 = std::min(r0, r), r1 = r;
        }
    }
    p->next_r0 = p->r0, p->next_r1 = p->r1;
    p->r0 = r0, p->r1 = r1;
    std::swap(p->now, p->next);
    std::swap(p->now_rows, p->next_rows);
}

// The smallest column of the live cells of rows r0..r1, counted from the
// picture's left; the rows hold at least one.
int64_t min_column(const Picture& p, const uint64_t* words, const uint64_t* rows, int r0, int r1) {
    int64_t least = INT64_MAX;
    for (int r = r0; r <= r1; ++r) {
        if (rows[r] == 0) continue;
        const uint64_t* row = words + static_cast<size_t>(r) * p.stride;
        int w = 1;
        while (row[w] == 0) ++w;
        least = std::min<int64_t>(least, 64 * (w - 1) + __builtin_ctzll(row[w]));
    }
    return least;
}

// Whether rows r0..r1 of `base`, moved by (dx, dy) with |dx| < 64, are the
// rows r0 + dy .. r1 + dy of the picture's current generation.
bool rows_match(const Picture& p, const uint64_t* base, int r0, int r1, int dx, int dy) {
    const int s = p.stride;
    for (int r = r0; r <= r1; ++r) {
        const uint64_t* from = base + static_cast<size_t>(r) * s;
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

// Frames the picture of a layer with bounds `box` for max_period steps: a
// pattern grows by at most one cell a side each generation. False when the
// picture would be too large or lie too far out.
bool picture_frame(const CellBounds& box, int max_period, Picture* p) {
    if (-static_cast<int64_t>(box.min_x) > NEAR || box.max_x > NEAR ||
        -static_cast<int64_t>(box.min_y) > NEAR || box.max_y > NEAR || max_period >= 64) {
        return false;
    }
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

// Words of store a framed picture needs: two generations stepped in turn and
// the first kept, with their rows' ORs.
size_t picture_store_size(const Picture& p) {
    return 3 * static_cast<size_t>(p.stride) * p.rows + 3 * static_cast<size_t>(p.rows);
}

// The generation every later one is compared with.
struct FirstGeneration {
    const uint64_t* words;
    const uint64_t* rows;  // per row, the OR of its words
    int r0, r1;            // its live rows
    int64_t column;        // its leftmost live column
};

// Lays the framed picture out in `store` (picture_store_size words), draws
// the cells of the first generation and keeps a copy of it.
FirstGeneration picture_draw(Picture* p, uint64_t* store, const Point* cells, size_t count,
                             const CellBounds& box) {
    const size_t words = static_cast<size_t>(p->stride) * p->rows;
    const size_t rows = static_cast<size_t>(p->rows);
    std::fill(store, store + picture_store_size(*p), uint64_t{0});
    p->now = store;
    p->next = store + words;
    uint64_t* first_words = store + 2 * words;
    p->now_rows = store + 3 * words;
    p->next_rows = p->now_rows + rows;
    uint64_t* first_rows = p->next_rows + rows;
    for (size_t i = 0; i < count; ++i) {
        const Point& c = cells[i];
        const int64_t x = c.x - p->left, r = c.y - p->top + 1;
        const uint64_t bit = uint64_t{1} << (x % 64);
        p->now[static_cast<size_t>(r) * p->stride + x / 64 + 1] |= bit;
        p->now_rows[r] |= bit;
    }
    p->r0 = static_cast<int>(box.min_y - p->top + 1);
    p->r1 = static_cast<int>(box.max_y - p->top + 1);
    p->next_r0 = 1, p->next_r1 = 0;
    std::copy(p->now, p->now + words, first_words);
    std::copy(p->now_rows, p->now_rows + rows, first_rows);
    return FirstGeneration{first_words, first_rows, p->r0, p->r1,
                           min_column(*p, first_words, first_rows, p->r0, p->r1)};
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
                          dy <= j &&
                          rows_match(*p, first.words, first.r0, first.r1, static_cast<int>(dx),
                                     static_cast<int>(dy));
        found = LayerPeriod{same ? j : 0, static_cast<int32_t>(dx), static_cast<int32_t>(dy), population};
        if (same) break;
    }
    return found;
}

}  // namespace

namespace {

// A part of the layer far enough from the rest to evolve alone for the
// period search's generations: cells[begin, end) of the sorted copy, its
// bounds and its picture.
struct Part {
    size_t begin, end;
    CellBounds box;
    Picture picture;
    FirstGeneration first;
};

// Splitting is tried only for layers whose picture is at least this many
// words, and this many words a cell: a small or crowded picture steps faster
// than the parts would be found.
constexpr int64_t SPLIT_MIN_WORDS = 192;
constexpr int64_t SPLIT_MIN_WORDS_PER_CELL = 4;

// At most this many parts; a layer that falls into more is pictured whole.
constexpr int SPLIT_MAX_PARTS = 8;

// Splits cells[begin, end) into parts whose cells lie at least `gap` apart
// along x or y, cutting along one axis and then the other until no cut is
// left, into *parts. False when they would be more than SPLIT_MAX_PARTS.
bool split_parts(std::vector<Point>* cells, size_t begin, size_t end, int64_t gap, bool along_y, bool other_tried,
                 std::vector<Part>* parts) {
    auto key = [along_y](const Point& c) { return along_y ? c.y : c.x; };
    std::sort(cells->begin() + static_cast<std::ptrdiff_t>(begin), cells->begin() + static_cast<std::ptrdiff_t>(end),
              [&](const Point& a, const Point& b) { return key(a) < key(b); });
    size_t from = begin;
    bool cut = false;
    for (size_t i = begin + 1; i <= end; ++i) {
        if (i < end && static_cast<int64_t>(key((*cells)[i])) - key((*cells)[i - 1]) < gap) continue;
        if (i == end && !cut) break;
        cut = true;
        // Each piece has no such gap along this axis left.
        if (!split_parts(cells, from, i, gap, !along_y, true, parts)) return false;
        from = i;
    }
    if (cut) return true;
    if (!other_tried) return split_parts(cells, begin, end, gap, !along_y, true, parts);
    if (static_cast<int>(parts->size()) == SPLIT_MAX_PARTS) return false;
    Part part{begin, end, BOUNDS_EMPTY, {}, {}};
    for (size_t i = begin; i < end; ++i) bounds_take(&part.box, (*cells)[i].x, (*cells)[i].y);
    parts->push_back(part);
    return true;
}

// picture_period for a layer in parts that evolve apart: each part is
// stepped in its own picture, and the whole matches its first generation
// exactly when every part matches its own with one and the same move.
LayerPeriod parts_period(std::vector<Part>* parts, int max_period, const CellBounds& box, int32_t population) {
    int64_t first_column = INT64_MAX, first_row = INT64_MAX;
    for (const Part& part : *parts) {
        first_column = std::min(first_column, part.picture.left + part.first.column);
        first_row = std::min<int64_t>(first_row, part.picture.top - 1 + part.first.r0);
    }
    LayerPeriod found{0, 0, 0, population};
    for (int j = 1; j <= max_period; ++j) {
        int64_t column = INT64_MAX, row = INT64_MAX;
        bool all_same = true;
        int64_t move_x = 0, move_y = 0;
        bool moved = false;
        for (Part& part : *parts) {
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
                       dy <= j &&
                       rows_match(*p, part.first.words, part.first.r0, part.first.r1, static_cast<int>(dx),
                                  static_cast<int>(dy));
        }
        if (column == INT64_MAX) {
            found = LayerPeriod{0, coord_sub(INT32_MAX, box.min_x), coord_sub(INT32_MAX, box.min_y), population};
            continue;
        }
        found = LayerPeriod{all_same ? j : 0, static_cast<int32_t>(column - first_column),
                            static_cast<int32_t>(row - first_row), population};
        if (all_same) break;
    }
    return found;
}

// The number of runs of the positions marked in `marks` (bits 0..count - 1)
// when marks less than `gap` apart join a run, counted up to limit + 1.
int runs_of(const uint64_t* marks, int64_t count, int64_t gap, int limit) {
    int runs = 0;
    int64_t last = -gap;
    for (int64_t i = 0; i < (count + 63) / 64; ++i) {
        for (uint64_t m = marks[i]; m != 0; m &= m - 1) {
            const int64_t at = 64 * i + __builtin_ctzll(m);
            if (at - last >= gap && ++runs > limit) return runs;
            last = at;
        }
    }
    return runs;
}

// Whether the rows or the columns of the cells in `box` leave a gap of at
// least `gap` with at most SPLIT_MAX_PARTS runs on either axis between
// them: a layer that has no such gap, or falls into more runs than that,
// is not split. Boxes of a framed picture are at most PICTURE_MAX_WORDS
// rows high and as many times 64 columns wide.
bool may_split(const std::vector<Point>& cells, const CellBounds& box, int64_t gap) {
    const int64_t height = static_cast<int64_t>(box.max_y) - box.min_y + 1;
    const int64_t width = static_cast<int64_t>(box.max_x) - box.min_x + 1;
    std::vector<uint64_t> rows(static_cast<size_t>((height + 63) / 64)), columns(static_cast<size_t>((width + 63) / 64));
    for (const Point& c : cells) {
        const int64_t y = c.y - static_cast<int64_t>(box.min_y), x = c.x - static_cast<int64_t>(box.min_x);
        rows[static_cast<size_t>(y / 64)] |= uint64_t{1} << (y % 64);
        columns[static_cast<size_t>(x / 64)] |= uint64_t{1} << (x % 64);
    }
    const int across = runs_of(rows.data(), height, gap, SPLIT_MAX_PARTS);
    const int along = runs_of(columns.data(), width, gap, SPLIT_MAX_PARTS);
    return (across > 1 || along > 1) && across <= SPLIT_MAX_PARTS && along <= SPLIT_MAX_PARTS;
}

// period_of for a layer that falls into parts far enough apart: false, with
// *out untouched, when it does not or a part is not pictured.
bool period_in_parts(const std::vector<Point>& first, const CellBounds& box, int max_period, LayerPeriod* out) {
    // After t generations a part's cells lie within t of where they were,
    // and a cell is born or survives from its neighbours within 1: parts
    // more than 2 max_period apart never meet in max_period generations, nor
    // can one part's later generation match another's cells.
    const int64_t gap = 2 * static_cast<int64_t>(max_period) + 2;
    if (!may_split(first, box, gap)) return false;
    std::vector<Point> cells(first);
    std::vector<Part> parts;
    parts.reserve(SPLIT_MAX_PARTS);
    if (!split_parts(&cells, 0, cells.size(), gap, true, false, &parts) || parts.size() < 2) return false;
    size_t store_size = 0;
    for (Part& part : parts) {
        if (!picture_frame(part.box, max_period, &part.picture)) return false;
        store_size += picture_store_size(part.picture);
    }
    uint64_t stack[STACK_WORDS];
    std::vector<uint64_t> heap;
    uint64_t* store = stack;
    if (store_size > static_cast<size_t>(STACK_WORDS)) {
        heap.resize(store_size);
        store = heap.data();
    }
    for (Part& part : parts) {
        part.first = picture_draw(&part.picture, store, cells.data() + part.begin, part.end - part.begin, part.box);
        store += picture_store_size(part.picture);
    }
    *out = parts_period(&parts, max_period, box, static_cast<int32_t>(first.size()));
    return true;
}

// layer_period for a layer of exactly the live cells `first`, with bounds `box`.
bool period_of(const std::vector<Point>& first, const CellBounds& box, int max_period, LayerPeriod* out) {
    if (first.empty()) {
        // Nothing is born of nothing: the first step matches, two empty layers.
        *out = LayerPeriod{1, 0, 0, 0};
        return true;
    }
    Picture p;
    if (!picture_frame(box, max_period, &p)) return false;
    const int64_t words = static_cast<int64_t>(p.stride) * p.rows;
    if (words >= SPLIT_MIN_WORDS && words >= SPLIT_MIN_WORDS_PER_CELL * static_cast<int64_t>(first.size()) &&
        period_in_parts(first, box, max_period, out)) {
        return true;
    }
    uint64_t stack[STACK_WORDS];
    std::vector<uint64_t> heap;
    uint64_t* store = stack;
    if (picture_store_size(p) > static_cast<size_t>(STACK_WORDS)) {
        heap.resize(picture_store_size(p));
        store = heap.data();
    }
    const FirstGeneration generation = picture_draw(&p, store, first.data(), first.size(), box);
    *out = picture_period(&p, generation, max_period, box, static_cast<int32_t>(first.size()));
    return true;
}

}  // namespace

bool layer_period(int32_t base, int max_period, Cell* const table[], int n, LayerPeriod* out) {
    if (max_period < 1) return false;
    std::vector<Point> first;
    first.reserve(256);
    CellBounds box;
    // A dead cell stops the walk: such a layer is not pictured.
    const bool pictured = layer_gather(base, table, n, &box, [&](const Cell& c) {
        first.push_back({c.x, c.y});
        return c.value != 0;
    });
    if (!pictured) return false;
    return period_of(first, box, max_period, out);
}

bool points_period(const std::vector<LivePoint>& cells, int max_period, LayerPeriod* out) {
    if (max_period < 1) return false;
    std::vector<Point> first;
    first.reserve(cells.size());
    CellBounds box = BOUNDS_EMPTY;
    for (const LivePoint& c : cells) {
        const int32_t x = static_cast<int32_t>(c.x), y = static_cast<int32_t>(c.y);
        first.push_back({x, y});
        bounds_take(&box, x, y);
    }
    return period_of(first, box, max_period, out);
}
