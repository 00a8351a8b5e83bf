#include "cell_shape.h"

#include <algorithm>
#include <cstddef>
#include <bit>

namespace {

const uint64_t* shape_row(const CellShape& s, int64_t r) {
    return &s.bits[static_cast<size_t>(r) * static_cast<size_t>(s.row_words)];
}

// 64 cells of row r of the shape from column c on (c may lie outside the
// box; cells there are dead), bit 0 being column c.
uint64_t shape_window(const CellShape& s, int64_t r, int64_t c) {
    // A window wholly outside the box ends here, so below this line c is at least -63 and r is a
    // valid row.
    if (r < 0 || r >= s.height || c >= s.width || c <= -64) return 0;
    const uint64_t* row = shape_row(s, r);
    // Floor division, so that a negative c finds the word left of the box.
    const int64_t w = c >= 0 ? c / 64 : -((-c + 63) / 64);
    // For c = -2, w is -1 and shift is 62: lo is 0 and hi, moved left by 2, puts the box's column
    // 0 at bit 2.
    const int shift = static_cast<int>(c - 64 * w);
    const uint64_t lo = w >= 0 ? row[w] : 0;
    const uint64_t hi = w + 1 < s.row_words && w + 1 >= 0 ? row[w + 1] : 0;
    // A shift by 64 is undefined in C++, so the aligned case must take lo alone.
    return shift == 0 ? lo : (lo >> shift) | (hi << (64 - shift));
}

void shape_size(CellShape* shape, int64_t width, int64_t height) {
    shape->width = static_cast<int32_t>(width);
    shape->height = static_cast<int32_t>(height);
    shape->row_words = static_cast<int32_t>((width + 63) / 64);
    shape->bits.assign(static_cast<size_t>(shape->row_words) * static_cast<size_t>(height), 0);
    shape->tile_words = 0;
    shape->tiles.clear();
}

// One bit per byte of the word that holds a live cell, gathered into 8
// bits: the tiles of a word's 64 columns.
uint64_t tile_bits(uint64_t any) {
    any |= any >> 4;
    any |= any >> 2;
    any |= any >> 1;
    any &= 0x0101010101010101;
    return (any * 0x0102040810204080) >> 56;
}

// Sets the tiles of a large shape from its bits.
void shape_tile(CellShape* shape) {
    const int32_t tile_columns = (shape->width + 7) / 8;
    const int32_t tile_rows = (shape->height + 7) / 8;
    shape->tile_words = (tile_columns + 63) / 64;
    shape->tiles.assign(static_cast<size_t>(tile_rows) * static_cast<size_t>(shape->tile_words), 0);
    for (int32_t tr = 0; tr < tile_rows; ++tr) {
        uint64_t* tiles = &shape->tiles[static_cast<size_t>(tr) * static_cast<size_t>(shape->tile_words)];
        const int32_t r_end = std::min(shape->height, 8 * tr + 8);
        for (int32_t w = 0; w < shape->row_words; ++w) {
            uint64_t any = 0;
            for (int32_t r = 8 * tr; r < r_end; ++r) any |= shape_row(*shape, r)[w];
            if (any == 0) continue;
            tiles[w / 8] |= tile_bits(any) << (8 * (w % 8));
        }
    }
}

// Whether the tiles of the large shape s (box sbox) show no live cell
// within `margin` cells of the box `other`.
bool tiles_clear(const CellShape& s, const CellBox& sbox, const CellBox& other, int64_t margin = 2) {
    const int64_t c0 = std::max<int64_t>(0, other.min_x - margin - sbox.min_x);
    const int64_t c1 = std::min<int64_t>(s.width - 1, other.max_x + margin - sbox.min_x);
    const int64_t r0 = std::max<int64_t>(0, other.min_y - margin - sbox.min_y);
    const int64_t r1 = std::min<int64_t>(s.height - 1, other.max_y + margin - sbox.min_y);
    if (c0 > c1 || r0 > r1) return true;
    const int64_t t0 = c0 / 8, t1 = c1 / 8;
    for (int64_t tr = r0 / 8; tr <= r1 / 8; ++tr) {
        const uint64_t* tiles = &s.tiles[static_cast<size_t>(tr) * static_cast<size_t>(s.tile_words)];
        for (int64_t w = t0 / 64; w <= t1 / 64; ++w) {
            // Tile columns lo..hi of this word.
            const int64_t lo = std::max<int64_t>(t0, 64 * w) - 64 * w;
            const int64_t hi = std::min<int64_t>(t1, 64 * w + 63) - 64 * w;
            const uint64_t upto = hi == 63 ? ~uint64_t{0} : (uint64_t{1} << (hi + 1)) - 1;
            const uint64_t mask = upto & ~((uint64_t{1} << lo) - 1);
            if ((tiles[w] & mask) != 0) return false;
        }
    }
    return true;
}

void shape_clear(CellShape* shape) {
    shape->x = shape->y = 0;
    shape->width = shape->height = shape->row_words = 0;
    shape->population = 0;
    shape->bits.clear();
    shape->tile_words = 0;
    shape->tiles.clear();
}

// Sets the cells of src moved by (dx, dy) in dst, which covers them; the
// population is left as it was.
void or_bits(CellShape* dst, const CellShape& src, int64_t dx, int64_t dy) {
    const int64_t c0 = src.x + dx - dst->x;
    const int64_t r0 = src.y + dy - dst->y;
    for (int32_t r = 0; r < src.height; ++r) {
        uint64_t* row = &dst->bits[static_cast<size_t>(r0 + r) * static_cast<size_t>(dst->row_words)];
        const uint64_t* from = shape_row(src, r);
        for (int32_t w = 0; w < src.row_words; ++w) {
            const uint64_t bits = from[w];
            if (bits == 0) continue;
            const int64_t c = c0 + 64 * int64_t{w};
            const int shift = static_cast<int>(c % 64);
            row[c / 64] |= bits << shift;
            if (shift != 0 && c / 64 + 1 < dst->row_words) row[c / 64 + 1] |= bits >> (64 - shift);
        }
    }
}

}  // namespace

void shape_blank(const CellBox& box, CellShape* shape) {
    shape->x = box.min_x;
    shape->y = box.min_y;
    shape->population = 0;
    shape_size(shape, box.max_x - box.min_x + 1, box.max_y - box.min_y + 1);
}

void shape_of_grid(const LifeGrid& grid, CellShape* shape) {
    if (grid.population == 0) {
        shape_clear(shape);
        return;
    }
    shape_blank(grid.live, shape);
    shape->population = grid.population;
    const bool tiled = shape->row_words > 1 || shape->height > 64;
    if (tiled) {
        shape->tile_words = ((shape->width + 7) / 8 + 63) / 64;
        shape->tiles.assign(static_cast<size_t>((shape->height + 7) / 8) * static_cast<size_t>(shape->tile_words), 0);
    }
    const int64_t offset = grid.live.min_x - grid.x0;
    const int64_t w0 = offset / 64;
    const int shift = static_cast<int>(offset % 64);
    const uint64_t last_mask = shape->width % 64 == 0 ? ~uint64_t{0} : (uint64_t{1} << (shape->width % 64)) - 1;
    const bool spans = grid.words > 1;
    for (int32_t r = 0; r < shape->height; ++r) {
        const size_t row = static_cast<size_t>(grid.live.min_y - grid.y0 + r);
        // Shape word k is made of board words w0 + k and w0 + k + 1: only
        // those next to the row's live words can hold a cell.
        int64_t k0 = 0, k1 = shape->row_words - 1;
        if (spans) {
            if (grid.first_word[row] > grid.last_word[row]) continue;
            k0 = std::max<int64_t>(k0, grid.first_word[row] - w0 - 1);
            k1 = std::min<int64_t>(k1, grid.last_word[row] - w0);
        }
        const uint64_t* src = &grid.cells[row * static_cast<size_t>(grid.words)];
        uint64_t* dst = &shape->bits[static_cast<size_t>(r) * static_cast<size_t>(shape->row_words)];
        uint64_t* tiles = tiled ? &shape->tiles[static_cast<size_t>(r / 8) * static_cast<size_t>(shape->tile_words)]
                                : nullptr;
        for (int64_t k = k0; k <= k1; ++k) {
            const int64_t w = w0 + k;
            const uint64_t lo = src[w];
            const uint64_t hi = w + 1 < grid.words ? src[w + 1] : 0;
            uint64_t v = shift == 0 ? lo : (lo >> shift) | (hi << (64 - shift));
            if (k == shape->row_words - 1) v &= last_mask;
            if (v == 0) continue;
            dst[k] = v;
            if (tiled) tiles[k / 8] |= tile_bits(v) << (8 * (k % 8));
        }
    }
}

void shape_of_points(const std::vector<LivePoint>& points, CellShape* shape) {
    if (points.empty()) {
        shape_clear(shape);
        return;
    }
    CellBox box = EMPTY_BOX;
    for (const LivePoint& p : points) box = box_union(box, {p.x, p.y, p.x, p.y});
    shape_blank(box, shape);
    for (const LivePoint& p : points) {
        const int64_t c = p.x - box.min_x;
        uint64_t& word = shape->bits[static_cast<size_t>(p.y - box.min_y) * static_cast<size_t>(shape->row_words) +
                                     static_cast<size_t>(c / 64)];
        const uint64_t bit = uint64_t{1} << (c % 64);
        if ((word & bit) == 0) ++shape->population;
        word |= bit;
    }
}

bool shape_live(const CellShape& shape, int64_t x, int64_t y) {
    const int64_t c = x - shape.x, r = y - shape.y;
    if (c < 0 || r < 0 || c >= shape.width || r >= shape.height) return false;
    return ((shape_row(shape, r)[c / 64] >> (c % 64)) & 1) != 0;
}

void shape_points(const CellShape& shape, int64_t dx, int64_t dy, std::vector<LivePoint>* out) {
    for (int32_t r = 0; r < shape.height; ++r) {
        const uint64_t* row = shape_row(shape, r);
        for (int32_t w = 0; w < shape.row_words; ++w) {
            for (uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
                out->push_back({shape.x + dx + 64 * int64_t{w} + std::countr_zero(bits), shape.y + dy + r});
            }
        }
    }
}

bool shapes_same_form(const CellShape& a, const CellShape& b) {
    // Position is left out on purpose; the cheap size checks come before the word-by-word
    // comparison.
    return a.population == b.population && a.width == b.width && a.height == b.height && a.bits == b.bits;
}

bool shapes_within_reach(const CellShape& a, int64_t adx, int64_t ady, const CellShape& b, int64_t bdx,
                         int64_t bdy) {
    const CellBox abox = shape_box(a, adx, ady);
    const CellBox bbox = shape_box(b, bdx, bdy);
    if (boxes_apart(abox, bbox, 2)) return false;
    if (!a.tiles.empty() && tiles_clear(a, abox, bbox)) return false;
    if (!b.tiles.empty() && tiles_clear(b, bbox, abox)) return false;
    const int64_t r_lo0 = std::max(bbox.min_y, abox.min_y - 2), r_hi0 = std::min(bbox.max_y, abox.max_y + 2);
    if (a.row_words == 1 && b.row_words == 1) {
        // Both at most 64 wide: each row of b widened by two cells each way,
        // in 128 bits (bit k: column bbox.min_x + k - 2), against the five
        // rows of a around it, shifted to match.
        const int64_t shift = 2 - (bbox.min_x - abox.min_x);  // a's column i goes to bit i + shift
        for (int64_t y = r_lo0; y <= r_hi0; ++y) {
            const uint64_t row = b.bits[static_cast<size_t>(y - bbox.min_y)];
            if (row == 0) continue;
            const unsigned __int128 base = static_cast<unsigned __int128>(row) << 2;
            const unsigned __int128 wide = base | base << 1 | base << 2 | base >> 1 | base >> 2;
            uint64_t around = 0;
            for (int64_t ay = std::max(y - 2, abox.min_y); ay <= std::min(y + 2, abox.max_y); ++ay) {
                around |= a.bits[static_cast<size_t>(ay - abox.min_y)];
            }
            if (around == 0) continue;
            // |shift| <= 66, since the boxes are within two cells.
            const unsigned __int128 moved = shift >= 0 ? static_cast<unsigned __int128>(around) << shift
                                                       : static_cast<unsigned __int128>(around) >> -shift;
            if ((moved & wide) != 0) return true;
        }
        return false;
    }
    // Every row of b near a's box, 64 cells at a time, against the cells of
    // a in the 5 x 5 square around each of them: 68 cells of each of a's
    // rows, five rows together, widened by two cells each way.
    const int64_t r_lo = std::max(bbox.min_y, abox.min_y - 2), r_hi = std::min(bbox.max_y, abox.max_y + 2);
    const int64_t x_lo = std::max(bbox.min_x, abox.min_x - 2), x_hi = std::min(bbox.max_x, abox.max_x + 2);
    typedef unsigned __int128 Cells128;
    for (int64_t x = x_lo; x <= x_hi; x += 64) {
        // Bit k of cells(ay): the cell of row ay of a at column x - 2 + k.
        auto cells = [&](int64_t ay) -> Cells128 {
            if (ay < abox.min_y || ay > abox.max_y) return 0;
            const int64_t c = x - 2 - abox.min_x;
            return static_cast<Cells128>(shape_window(a, ay - abox.min_y, c + 64)) << 64 |
                   shape_window(a, ay - abox.min_y, c);
        };
        // ring[k % 5] is cells(k) for rows y - 2 .. y + 2.
        Cells128 ring[5];
        for (int64_t k = r_lo - 2; k < r_lo + 2; ++k) ring[((k % 5) + 5) % 5] = cells(k);
        const uint64_t keep = x_hi - x < 63 ? (uint64_t{1} << (x_hi - x + 1)) - 1 : ~uint64_t{0};
        for (int64_t y = r_lo; y <= r_hi; ++y) {
            ring[(((y + 2) % 5) + 5) % 5] = cells(y + 2);
            const uint64_t bits = shape_window(b, y - bbox.min_y, x - bbox.min_x) & keep;
            if (bits == 0) continue;
            // Bit i: a live cell of a within two rows and two columns of
            // column x + i.
            const Cells128 near = ring[0] | ring[1] | ring[2] | ring[3] | ring[4];
            const uint64_t wide = static_cast<uint64_t>(near | near >> 1 | near >> 2 | near >> 3 | near >> 4);
            if ((wide & bits) != 0) return true;
        }
    }
    return false;
}

int64_t shape_clearance(const CellShape& shape, int64_t dx, int64_t dy, const CellBox& box, int64_t most) {
    const CellBox sbox = shape_box(shape, dx, dy);
    if (box_empty(sbox)) return most;
    const int64_t gap = std::max<int64_t>(0, box_gap(sbox, box));
    if (gap >= most) return most;
    if (shape.tiles.empty()) return gap;
    // No live tile within m cells of the box: the nearest cell is further.
    // Margins double, so the tiles looked at cost about what the last look
    // costs.
    int64_t clear = gap;
    for (int64_t m = std::max<int64_t>(gap, 2); m < most && tiles_clear(shape, sbox, box, m); m = 2 * m + 2) {
        clear = m + 1;
    }
    return std::min(clear, most);
}

void shape_of_parts(const std::vector<PlacedShape>& parts, CellShape* shape) {
    CellBox box = EMPTY_BOX;
    int64_t population = 0;
    for (const PlacedShape& p : parts) {
        box = box_union(box, shape_box(*p.shape, p.dx, p.dy));
        population += p.shape->population;
    }
    if (population == 0) {
        shape_clear(shape);
        return;
    }
    shape_blank(box, shape);
    for (const PlacedShape& p : parts) or_bits(shape, *p.shape, p.dx, p.dy);
    shape->population = population;
    if (shape->row_words > 1 || shape->height > 64) shape_tile(shape);
}

void shape_points_within(const CellShape& shape, const CellBox& box, std::vector<LivePoint>* out) {
    if (shape.population == 0 || box_empty(box)) return;
    const int64_t r0 = std::max<int64_t>(0, box.min_y - shape.y), r1 = std::min<int64_t>(shape.height - 1, box.max_y - shape.y);
    const int64_t c0 = std::max<int64_t>(0, box.min_x - shape.x), c1 = std::min<int64_t>(shape.width - 1, box.max_x - shape.x);
    for (int64_t r = r0; r <= r1; ++r) {
        for (int64_t c = c0; c <= c1; c += 64) {
            uint64_t bits = shape_window(shape, r, c);
            if (c1 - c < 63) bits &= (uint64_t{1} << (c1 - c + 1)) - 1;
            for (; bits != 0; bits &= bits - 1) out->push_back({shape.x + c + std::countr_zero(bits), shape.y + r});
        }
    }
}

namespace {

// Whether the live cells of the shape reach every side of its box.
bool shape_box_exact(const CellShape& s) {
    if (s.population == 0) return s.width == 0;
    uint64_t top = 0, bottom = 0;
    for (int32_t w = 0; w < s.row_words; ++w) top |= shape_row(s, 0)[w], bottom |= shape_row(s, s.height - 1)[w];
    if (top == 0 || bottom == 0) return false;
    const int32_t last = (s.width - 1) / 64;
    const uint64_t right = uint64_t{1} << ((s.width - 1) % 64);
    bool left_seen = false, right_seen = false;
    for (int32_t r = 0; r < s.height && !(left_seen && right_seen); ++r) {
        left_seen = left_seen || (shape_row(s, r)[0] & 1) != 0;
        right_seen = right_seen || (shape_row(s, r)[last] & right) != 0;
    }
    return left_seen && right_seen;
}

}  // namespace

CellBox shape_of_parts_patched(const std::vector<PlacedShape>& parts, const CellShape& patch, const CellBox& window,
                               CellShape* shape) {
    CellBox box = EMPTY_BOX;
    int64_t population = 0;
    for (const PlacedShape& p : parts) {
        box = box_union(box, shape_box(*p.shape, p.dx, p.dy));
        population += p.shape->population;
    }
    const CellBox pbox = shape_box(patch, 0, 0);
    if (!box_empty(pbox)) {
        const CellBox inside{std::max(pbox.min_x, window.min_x), std::max(pbox.min_y, window.min_y),
                             std::min(pbox.max_x, window.max_x), std::min(pbox.max_y, window.max_y)};
        box = box_union(box, inside);
    }
    if (box_empty(box)) {
        shape_clear(shape);
        return EMPTY_BOX;
    }
    shape_blank(box, shape);
    for (const PlacedShape& p : parts) or_bits(shape, *p.shape, p.dx, p.dy);
    // The window's cells from the patch, word by word of the shape's rows.
    CellBox differ = EMPTY_BOX;
    const int64_t r0 = std::max(window.min_y, box.min_y), r1 = std::min(window.max_y, box.max_y);
    const int64_t c0 = std::max(window.min_x, box.min_x), c1 = std::min(window.max_x, box.max_x);
    for (int64_t y = r0; y <= r1 && c0 <= c1; ++y) {
        uint64_t* row = &shape->bits[static_cast<size_t>(y - box.min_y) * static_cast<size_t>(shape->row_words)];
        for (int64_t k = (c0 - box.min_x) / 64; k <= (c1 - box.min_x) / 64; ++k) {
            const int64_t x = box.min_x + 64 * k;  // column of bit 0 of this word
            const int64_t lo = std::max(c0, x) - x, hi = std::min(c1, x + 63) - x;
            const uint64_t mask = (hi == 63 ? ~uint64_t{0} : (uint64_t{1} << (hi + 1)) - 1) & ~((uint64_t{1} << lo) - 1);
            const uint64_t from = box_empty(pbox) ? 0 : shape_window(patch, y - patch.y, x - patch.x);
            const uint64_t was = row[k];
            const uint64_t now = (was & ~mask) | (from & mask);
            const uint64_t changed = was ^ now;
            if (changed != 0) {
                differ = box_union(differ, {x + std::countr_zero(changed), y, x + 63 - std::countl_zero(changed), y});
                population += std::popcount(now) - std::popcount(was);
                row[k] = now;
            }
        }
    }
    shape->population = population;
    if (!shape_box_exact(*shape)) {
        // Cells at an edge of the box died inside the window: the box shrinks.
        std::vector<LivePoint> points;
        shape_points(*shape, 0, 0, &points);
        shape_of_points(points, shape);
        if (population == 0) return differ;
    }
    if (shape->row_words > 1 || shape->height > 64) shape_tile(shape);
    return differ;
}

void shape_or(CellShape* dst, const CellShape& src, int64_t dx, int64_t dy) {
    or_bits(dst, src, dx, dy);
    int64_t population = 0;
    for (uint64_t word : dst->bits) population += std::popcount(word);
    dst->population = population;
}
