// A dense board of live cells on which the census evolves one object, or a
// few objects near one another, generation by generation.
//
// The census looks at every generation of every object on its own (to find
// its period, and where it comes within reach of the others), so it steps
// small boards thousands of times and reads them after each step. A board of
// 64-bit words over the live part plus a margin does that without the
// round trip through a cell table that tiles_evolve would cost per
// generation.
//
// Layout: row r, word w, bit i is the cell (x0 + 64 w + i, y0 + r); bit 0 is
// the leftmost. Invariants kept by every operation:
// - the live cells lie at least one cell inside the board on every side, so
//   a generation never needs a cell outside it;
// - min_x..max_x, min_y..max_y is the exact box of the live cells and
//   population their number (empty: min > max, population 0);
// - spare is all zero;
// - boards more than one word wide: row r has no live word before
//   first_word[r] or after last_word[r] (first > last: none at all), so a
//   step of a sparse board looks only at the words around its live ones.
#pragma once

#include <cstdint>
#include <vector>

#include "plane_geometry.h"

struct LifeGrid {
    int64_t x0 = 0, y0 = 0;       // plane position of row 0, word 0, bit 0
    int32_t words = 0, rows = 0;  // words per row, rows
    std::vector<uint64_t> cells;  // rows * words, row after row
    std::vector<uint64_t> spare;  // the next generation is built here; all zero between steps
    CellBox live = EMPTY_BOX;
    int64_t population = 0;
    std::vector<int32_t> first_word, last_word;  // rows each, when words > 1
    std::vector<int32_t> next_first, next_last;  // the next generation's, built by a step
};

// Makes the board hold exactly `points` (duplicates allowed).
void grid_fill(LifeGrid* grid, const std::vector<LivePoint>& points);

// One generation of B3/S23.
void grid_step(LifeGrid* grid);

// Appends the live cells to out, row by row, each row from the left.
void grid_points(const LifeGrid& grid, std::vector<LivePoint>* out);
