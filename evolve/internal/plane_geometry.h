// Points and boxes of the plane in 64-bit coordinates, as the board engine
// behind tiles_evolve (bit_board.h, life_board.h) passes them around. Private
// to evolve/: the rest of the system works in the cell table's 32-bit
// coordinates. As there, x grows to the right and y downwards.
#pragma once

#include <algorithm>
#include <cstdint>

// One live cell.
struct LivePoint {
    int64_t x, y;
};

// A rectangle of cells, corners included; empty when min_x > max_x.
struct CellBox {
    int64_t min_x, min_y, max_x, max_y;
};

inline constexpr CellBox EMPTY_BOX{1, 1, 0, 0};

inline bool box_empty(const CellBox& b) {
    return b.min_x > b.max_x;
}

// The box of one cell.
inline CellBox point_box(const LivePoint& p) {
    return CellBox{p.x, p.y, p.x, p.y};
}

// The smallest box holding both; an empty box adds nothing. Always inlined:
// a run takes it every generation.
inline __attribute__((always_inline)) CellBox box_union(const CellBox& a, const CellBox& b) {
    if (box_empty(a)) return b;
    if (box_empty(b)) return a;
    return CellBox{std::min(a.min_x, b.min_x), std::min(a.min_y, b.min_y),
                   std::max(a.max_x, b.max_x), std::max(a.max_y, b.max_y)};
}

// The larger of the x and y gaps between two non-empty boxes: every cell of
// one is at least this far from every cell of the other (in the larger of
// the x and y distances). Negative when they overlap.
inline int64_t box_gap(const CellBox& a, const CellBox& b) {
    return std::max({a.min_x - b.max_x, b.min_x - a.max_x, a.min_y - b.max_y, b.min_y - a.max_y});
}
