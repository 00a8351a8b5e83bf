// Comparing and subtracting patterns across tables and layers, with a shift.
// Every lookup goes through the target table's own buckets; neither table is
// copied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell_table.h"
#include "tiles_evolve.h"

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

// The same tests on live cells held off the cell table, for a collision that
// is evaluated as a set of points: the cells' positions as sorted keys, and
// which of them were taken out.
struct CellSet {
    std::vector<uint64_t> keys;   // sorted, one per cell
    std::vector<uint8_t> taken;   // per key: removed
    int64_t left = 0;             // the cells not taken
};

// Makes `set` hold the distinct cells `cells` (32-bit coordinates).
void cell_set_fill(const std::vector<LivePoint>& cells, CellSet* set);

// cells_covered for the cells of `source` (their layers already chosen),
// moved by (dx, dy) with the cell table's wrap-around, against the cells of
// `set` not taken.
bool cell_set_covers(const CellSet& set, const std::vector<LivePoint>& source, int32_t dx, int32_t dy);

// cells_remove_shifted: takes the cells of `source` moved by (dx, dy) out of
// `set`; missing ones are passed over.
void cell_set_remove(CellSet* set, const std::vector<LivePoint>& source, int32_t dx, int32_t dy);

// The cells of `set` not taken, into *out (replacing its contents).
void cell_set_points(const CellSet& set, std::vector<LivePoint>* out);

// The pattern line that pattern_format writes for a layer of exactly the
// live cells `cells` (duplicates allowed), drawn from a picture in *scratch,
// into *text.
// With `distinct` set, *cells is replaced by its distinct cells, row by row.
// False, with nothing changed, when the picture would exceed both
// POINTS_PICTURE_MAX words and a word for each of `cells` (cells spread far
// apart): the caller then renders from a table. So a dense pattern of
// millions of cells is drawn from a picture no larger than its cells.
inline constexpr int64_t POINTS_PICTURE_MAX = int64_t{1} << 16;
bool points_format(std::vector<LivePoint>* cells, bool distinct, std::string* text,
                   std::vector<uint64_t>* scratch);
