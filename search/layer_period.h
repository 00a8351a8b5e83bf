// The evaluation's period search on a dense picture of the layer.
//
// The search steps the layer one generation at a time with life_step and
// compares each generation with the first (cells_same_shifted). For the small
// remainders the searcher meets, a picture of 64-cell words stepped in place
// gives the same answer without making a cell of the later generations.
#pragma once

#include <cstdint>

#include <vector>

#include "cell_table.h"
#include "tiles_evolve.h"

struct LayerPeriod {
    int32_t period;  // 1..max_period, or 0 when none matched
    int32_t dx, dy;  // the move of the generation that matched, else of the last one compared
    int32_t population;  // the live cells of layer base
};

// What this loop finds for layer `base` of a table that holds no layer
// base + 1 .. base + max_period:
//
//     for j = 1 .. max_period:
//         life_step(base + j - 1); if cells_same_shifted(base, base + j, &dx, &dy) stop
//
// the first j that matched, or 0, with that comparison's dx and dy, and the
// layer's live cells (cells_count). The table
// is not changed. Returns false, with *out unspecified, for a layer this does
// not picture (a dead cell in it, too large a box, coordinates near the ends
// of the range): the loop then decides.
bool layer_period(int32_t base, int max_period, Cell* const table[], int n, LayerPeriod* out);

// Storage the period search reuses from one call to the next: owned by the
// caller, one per thread. What it holds between calls means nothing.
struct PeriodScratch {
    std::vector<uint64_t> words;  // pictures
    // While a layer is cut into parts: a table of its occupied tiles, the
    // tiles, each cell's tile, per tile the tile it joins, and the cells part
    // by part.
    std::vector<uint64_t> slots, tiles;
    std::vector<int32_t> cell_tiles, links;
    std::vector<LivePoint> cells;
};

// layer_period for a layer of exactly the live cells `cells` (distinct, in
// 32-bit coordinates, any order), held off the table. False for a layer it
// does not picture: the caller then puts the cells in a table. The first
// form keeps its storage in *scratch.
bool points_period(const std::vector<LivePoint>& cells, int max_period, LayerPeriod* out,
                   PeriodScratch* scratch);
bool points_period(const std::vector<LivePoint>& cells, int max_period, LayerPeriod* out);
