// Points and boxes of the plane, in 64-bit coordinates: the one point and box
// type of the system, beside the cell table (cell_table.h), which stores its
// cells at 32-bit positions. A LivePoint is one live cell wherever the cells
// of a pattern travel without their table: the board engines behind
// tiles_evolve, the census's boards and objects, the collision key, the
// objects a collection is cut into. 64 bits, so that sums and differences of
// table positions, and patterns that drift far over a long run, never
// overflow; every 32-bit table position is one exactly. As in the table, x
// grows to the right and y downwards.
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

// Whether no cell of a is within Chebyshev distance `reach` of a cell of b;
// true when either is empty. Boxes further apart than two cells cannot
// affect each other's next generation.
inline bool boxes_apart(const CellBox& a, const CellBox& b, int64_t reach) {
    return box_empty(a) || box_empty(b) || a.max_x + reach < b.min_x || b.max_x + reach < a.min_x ||
           a.max_y + reach < b.min_y || b.max_y + reach < a.min_y;
}
