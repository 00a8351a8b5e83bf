// Checks of the bit board against the cell table's own step, shared by the
// tests of the board's files: conversions between the board's points and
// the table's cells, the cell table run generation after generation, and
// whether a board holds a generation of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bit_board.h"
#include "cell_fixtures.h"
#include "life_step.h"

inline std::vector<LivePoint> points_of(const std::vector<Pos>& cells) {
    std::vector<LivePoint> points;
    for (const Pos& p : cells) points.push_back({p.x, p.y});
    return points;
}

inline std::vector<Pos> cells_of(const std::vector<LivePoint>& points) {
    std::vector<Pos> cells;
    for (const LivePoint& p : points) {
        cells.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
    }
    return cells;
}

// The bounding box of cells, EMPTY_BOX for none.
inline CellBox box_of(const std::vector<Pos>& cells) {
    CellBox box = EMPTY_BOX;
    for (const Pos& p : cells) box = box_union(box, point_box({p.x, p.y}));
    return box;
}

inline bool same_box(const CellBox& a, const CellBox& b) {
    if (box_empty(a) || box_empty(b)) return box_empty(a) && box_empty(b);
    return a.min_x == b.min_x && a.min_y == b.min_y && a.max_x == b.max_x && a.max_y == b.max_y;
}


// How a failure is reproduced: the soup as a pattern line and its corner.
inline std::string shown(const std::vector<Pos>& start) {
    if (start.empty()) return "empty soup";
    const Pos corner = top_left(start);
    return "soup " + pattern_line(start) + " at (" + std::to_string(corner.x) + ", " +
           std::to_string(corner.y) + ")";
}

// Generation after generation of the cell table, from layer 1 on.
struct Reference {
    TestTable table;
    int32_t generation = 0;

    explicit Reference(const std::vector<Pos>& start) {
        put_cells(table.b(), CELL_BUCKETS, 1, start);
    }
    // The cells of generation g (not before the current one), sorted.
    std::vector<Pos> at(int32_t g) {
        for (; generation < g; ++generation) {
            life_step(1 + generation, table.b(), CELL_BUCKETS);
            cells_clear(1 + generation, table.b(), CELL_BUCKETS);
        }
        return layer_cells(table.b(), CELL_BUCKETS, 1 + generation);
    }
};

// Whether the board holds generation g of the reference's run: its cells
// and their box.
inline testing::AssertionResult holds_generation(const BitBoard& board, Reference* reference, int32_t g) {
    std::vector<LivePoint> points;
    board_points(board, &points);
    const std::vector<Pos> cells = reference->at(g);
    const std::vector<Pos> held = sorted(cells_of(points));
    if (held != cells) {
        return testing::AssertionFailure() << "the board holds " << held.size() << " cells, the cell table "
                                           << cells.size() << (held.size() == cells.size() ? ", not the same" : "");
    }
    if (!same_box(board_box(board), box_of(cells))) {
        return testing::AssertionFailure() << "the board's box is not its cells'";
    }
    return testing::AssertionSuccess();
}

