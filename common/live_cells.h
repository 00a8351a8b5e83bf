// The live cells of a layer as points of the plane: the gather with which
// every pass that takes a pattern out of its table begins (the engine behind
// tiles_evolve, the census of a table's layer, the tools' object splitter).
//
// A cell of a pattern layer is live when its value is not 0; dead cells
// stay in a table after a removal or a step, so a gather skips them. The
// points come in walk order (cell_table.h) and are appended, never sorted:
// a caller that needs another order sorts them itself, and one that keeps the
// table's order gets exactly that order.
#pragma once

#include <cstdint>
#include <vector>

#include "cell_table.h"
#include "plane_geometry.h"

// Appends to *out, in walk order, the live cells of `layer`, or of every
// layer for LAYER_ALL. The table is not changed.
void live_cells_append(int32_t layer, Cell* const table[], int n, std::vector<LivePoint>* out);

// Appends to *out, in walk order, every cell of `layer` (of every layer for
// LAYER_ALL), dead ones too: for a caller that must see a pattern exactly as
// its table holds it, a removal's cells or a copy about to be compared. The
// table is not changed.
void layer_cells_append(int32_t layer, Cell* const table[], int n, std::vector<LivePoint>* out);

// live_cells_append, and in the same walk the bounding box of every cell of
// the layer (every cell for LAYER_ALL), dead ones too, to *bounds;
// BOUNDS_EMPTY when there is none.
void live_cells_bounded(int32_t layer, Cell* const table[], int n, CellBounds* bounds,
                        std::vector<LivePoint>* out);
