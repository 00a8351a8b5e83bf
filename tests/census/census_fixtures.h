// Patterns for the census tests: pictures, their orientations and later
// generations, the later ones computed by the project's tile engine so that
// the census's own stepper is not checked against itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "cell_table.h"
#include "census.h"
#include "live_cells.h"
#include "pattern_read.h"
#include "tiles_evolve.h"

#ifndef EXAMPLES_DIR
#error "EXAMPLES_DIR must name the examples folder"
#endif

using Points = std::vector<LivePoint>;

// The live cells of a picture: rows of '*' (live) and '.' separated by '/',
// the top-left character at (0, 0).
inline Points picture(const std::string& rows) {
    Points cells;
    int32_t x = 0, y = 0;
    for (char c : rows) {
        if (c == '/') {
            x = 0;
            ++y;
            continue;
        }
        if (c == '*') cells.push_back({x, y});
        ++x;
    }
    return cells;
}

inline Points moved(Points cells, int32_t dx, int32_t dy) {
    for (LivePoint& c : cells) c.x += dx, c.y += dy;
    return cells;
}

inline Points joined(Points a, const Points& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Orientation o (0..7) of the cells: bit 2 swaps the axes, then bit 0
// mirrors x and bit 1 mirrors y, about the origin.
inline Points oriented(Points cells, int o) {
    for (LivePoint& c : cells) {
        if (o & 4) std::swap(c.x, c.y);
        if (o & 1) c.x = -c.x;
        if (o & 2) c.y = -c.y;
    }
    return cells;
}

// The cells `generations` generations on, by tiles_evolve.
inline Points evolved(const Points& cells, int32_t generations) {
    CellTable* table = new CellTable{};
    for (const LivePoint& c : cells) cell_put(c.x, c.y, 1, 1, table->bucket, CELL_BUCKETS);
    tiles_evolve(1, generations, table->bucket, CELL_BUCKETS);
    Points out;
    live_cells_append(1 + generations, table->bucket, CELL_BUCKETS, &out);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    std::sort(out.begin(), out.end(), [](const LivePoint& a, const LivePoint& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return out;
}

// Whether some cell of a is within two cells of some cell of b, cell by
// cell: the two can then affect each other's next generation.
inline bool within_two(const Points& a, const Points& b) {
    for (const LivePoint& p : a) {
        for (const LivePoint& q : b) {
            if (std::abs(p.x - q.x) <= 2 && std::abs(p.y - q.y) <= 2) return true;
        }
    }
    return false;
}

// The pattern as a picture text, for failure messages.
inline std::string picture_text(const Points& cells) {
    if (cells.empty()) return "(empty)";
    int64_t x0 = cells[0].x, y0 = cells[0].y, x1 = x0, y1 = y0;
    for (const LivePoint& c : cells) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    std::string text;
    for (int64_t y = y0; y <= y1; ++y) {
        if (y > y0) text += '/';
        for (int64_t x = x0; x <= x1; ++x) {
            const bool live = std::any_of(cells.begin(), cells.end(),
                                          [&](const LivePoint& c) { return c.x == x && c.y == y; });
            text += live ? '*' : '.';
        }
    }
    return text + " at (" + std::to_string(x0) + ", " + std::to_string(y0) + ")";
}

// The first pattern of a file of examples/.
inline Points example(const std::string& file) {
    CellTable* table = new CellTable{};
    PatternError error;
    const std::string path = std::string(EXAMPLES_DIR) + "/" + file;
    EXPECT_TRUE(pattern_read_first(path.c_str(), table->bucket, CELL_BUCKETS, &error)) << file;
    Points cells;
    live_cells_append(1, table->bucket, CELL_BUCKETS, &cells);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return cells;
}
