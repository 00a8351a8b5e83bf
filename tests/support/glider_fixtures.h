// Test helpers for glider sets: cells compared as sets, the plain
// cell-table step, a glider's cells.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cell_table.h"
#include "glider_set.h"
#include "life_step.h"
#include "live_cells.h"

namespace glider_fixtures {

using Cells = std::vector<LivePoint>;

// The parameter is a copy, so the caller's vector keeps its order.
inline Cells sorted(Cells cells) {
    std::sort(cells.begin(), cells.end(), [](const LivePoint& a, const LivePoint& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    // std::unique drops only neighbouring duplicates, so it relies on the sort above.
    cells.erase(std::unique(cells.begin(), cells.end(),
                            [](const LivePoint& a, const LivePoint& b) { return a.x == b.x && a.y == b.y; }),
                cells.end());
    return cells;
}

// Order and repeats do not count: {p, q, p} is the same as {q, p}. The four-iterator std::equal
// also returns false when the lengths differ.
inline bool same(const Cells& a, const Cells& b) {
    const Cells x = sorted(a), y = sorted(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const LivePoint& p, const LivePoint& q) { return p.x == q.x && p.y == q.y; });
}

// `generations` generations by the plain cell-table step.
inline Cells stepped(const Cells& cells, int generations = 1) {
    CellTable* table = new CellTable{};
    for (const LivePoint& c : cells) {
        cell_put(static_cast<int32_t>(c.x), static_cast<int32_t>(c.y), 1, 1, table->bucket, CELL_BUCKETS);
    }
    // Step g is followed by clearing g, so the result is read under generations + 1. With 0
    // generations the loop is skipped and the cells put in above come back.
    for (int32_t g = 1; g <= generations; ++g) {
        life_step(g, table->bucket, CELL_BUCKETS);
        cells_clear(g, table->bucket, CELL_BUCKETS);
    }
    Cells out;
    live_cells_append(generations + 1, table->bucket, CELL_BUCKETS, &out);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return out;
}

inline Cells at(const Glider& g, int64_t t) {
    Cells cells;
    glider_cells(g, t, &cells);
    return cells;
}

// Gliders that overlap can add a cell twice; same() ignores that.
inline Cells at(const GliderSet& set, int64_t t) {
    Cells cells;
    for (const Glider& g : set) glider_cells(g, t, &cells);
    return cells;
}

// Within 2 on both axes, two cells are equal, adjacent or share a neighbour: (0,0) and (2,2) share
// (1,1), while (0,0) and (3,0) share none. An empty side touches nothing.
inline bool touch(const Cells& a, const Cells& b) {
    for (const LivePoint& p : a) {
        for (const LivePoint& q : b) {
            if (std::llabs(p.x - q.x) <= 2 && std::llabs(p.y - q.y) <= 2) return true;
        }
    }
    return false;
}

}  // namespace glider_fixtures
