// Comparing and subtracting patterns across tables and layers, with a shift.
// Every lookup goes through the target table's own buckets; neither table is
// copied.
#pragma once

#include <cstdint>

#include "cell_table.h"

// True when every cell of `source` in source_layer (every cell for LAYER_ALL),
// moved by (dx, dy), is a cell of `target` in target_layer with a value other
// than 0. Source values are not looked at; an empty selection is covered.
bool cells_covered(int32_t dx, int32_t dy, int32_t source_layer, int32_t target_layer,
                   Cell* const source[], int source_n, Cell* const target[], int target_n);

// Unlinks from `target` the cell (x + dx, y + dy, target_layer) of every cell
// of `source`, whatever its layer or value; missing cells are passed over.
void cells_remove_shifted(int32_t dx, int32_t dy, int32_t target_layer, Cell* const source[],
                          int source_n, Cell* target[], int target_n);

// Whether layer2 is layer1 moved by (dx, dy), where dx and dy are the
// differences of the two layers' minimum x and minimum y; every cell of each
// layer must be a live cell of the other once moved. dx and dy are given back
// whatever the answer (two empty layers: true, 0, 0; one empty: false, and the
// shift means nothing).
bool cells_same_shifted(int32_t layer1, int32_t layer2, Cell* const table[], int n, int32_t* dx,
                        int32_t* dy);
