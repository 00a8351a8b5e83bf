// Long evolutions of a layer: the system's one entry point for running a
// pattern many generations on.
//
// What runs. The layer's live cells go to the board engine (life_board.h): a
// dense board of 64-bit words over the live part only, which takes ships
// that fly off (gliders, spaceships, ships flying side by side) out of the
// run, moves them by their cycle and jumps to the end once the rest repeats.
// Its result is written back in the order the block engine (tile_table.h,
// tile_step.h: 32 x 32 bit blocks in a hashed block table) would have
// written it. The block engine itself runs, from the start, when
// - a live cell of the run, or its place in the block engine's frame (the
//   cell moved by the centring offsets below), comes within 256 of the ends
//   of the 32-bit range, where that engine's frame arithmetic is the
//   definition;
// - the board gives up: the live part spreads over more than
//   BOARD_MAX_WINDOW words (things flying apart that are not ships, or a
//   very large pattern);
// - two blocks of the result share a bucket of the block table and the run
//   is short (generations times result blocks at most 2^20): their order
//   then depends on when the block engine created each, which the result
//   alone does not tell. After a longer run the blocks of one bucket are
//   written in order of block row, then block column, which is the only
//   place where the table can differ from the block engine's.
// The engines' records are private to evolve/; the rest of the system sees
// only this call.
//
// The order of the result. Cells written back enter their chains as
// tiles_to_cells puts them: the result in the block engine's frame (every
// cell moved by the centring offsets of the layer's bounding box, dead cells
// included, and cut into 32 x 32 blocks), blocks in the walk order of the
// block table (by bucket, within a bucket in creation order, or as above
// after a long run), and within a
// block column by column from the right, each column from the top. A cell
// already in the target layer keeps its place.
//
// Why the order is kept: so that the table is left chain for chain as the
// block engine leaves it, and which engine ran never shows (the order tests
// compare the two). Nothing the searcher prints depends on it today. After
// tiles_evolve the result layer is only counted (cells_count), compared and
// subtracted by position (cells_covered, cells_remove_shifted,
// cells_same_shifted), pictured (layer_period, pattern_format) or run on:
// by tiles_evolve, whose board reads positions only, or by life_step, which
// creates the next layer in the order positions are first counted in a walk
// of this one, so the order carries over, into the same order-free uses. A
// write-back in another order leaves every end-to-end output unchanged; a
// caller that walks the table, or copies it with cells_copy, would see it.
#pragma once

#include <cstdint>
#include <vector>

#include "cell_table.h"
#include "plane_geometry.h"

// Replaces layer `layer` of the table by layer `layer + generations`, which
// holds, each with value 1 and in the order above, the live cells of the
// pattern `generations` generations on from the cells of `layer` whose value
// is not 0 (none run when generations is 0 or less). Layer `layer` holds no
// cells afterwards unless generations is 0. A cell already in the target
// layer gets value 1 where the result is live and is left as it was
// elsewhere; other layers are untouched. An empty layer changes nothing.
void tiles_evolve(int32_t layer, int32_t generations, Cell* table[], int n);

// The live cells `generations` generations on from `cells` (distinct cells,
// any order, each within the 32-bit range of the cell table), which replace
// them in no particular order: the cells that tiles_evolve writes for a layer
// of these live cells, for a caller to whom the order means nothing. False,
// with `cells` unspecified, wherever tiles_evolve would run the block engine
// for its arithmetic far out or because the board engine gave up; the caller
// then puts the cells in a table and calls tiles_evolve.
//
// With a memo, runs learn from earlier runs given the same memo: a run that
// meets the cells (moved as a whole, or mirrored in a diagonal) of
// one of the first generations of an earlier run takes that run's state
// from further on instead of stepping there. The cells are the same as without. A memo belongs to one caller
// at a time; cleared, it forgets what it learnt.
//
// When period is given, *period is the least period of the resulting cells
// as a pattern where the run found it: they come back to themselves,
// unmoved, every *period generations and at no shorter interval, moved or
// not. It is TILES_NEVER_BACK where the run found that they never come
// back, moved or not (cells repeating in place, ships flying away from them
// for ever); 0 when it is not known.
//
// With `ahead` (1 to TILES_MAX_AHEAD) as well, a run that found no period
// looks for one in up to `ahead` generations past the result, as a period
// search would: *period is then the least period where the cells come back
// unmoved within them (never moved before), TILES_NOT_WITHIN where they come
// back neither moved nor unmoved within them, and 0 where the run cannot
// tell, which is mostly where they might come back moved. The cells are the
// same as without.
inline constexpr int TILES_NEVER_BACK = -1;
inline constexpr int TILES_NOT_WITHIN = -2;
inline constexpr int TILES_MAX_AHEAD = 64;
struct RunMemo;
bool tiles_evolve_points(std::vector<LivePoint>* cells, int32_t generations, RunMemo* memo = nullptr,
                         int* period = nullptr, int ahead = 0);

// Whether tiles_evolve_points on `cells` with `memo` would start from a state
// an earlier run of the memo noted (moved as a whole): it then takes that
// run's state from further on, mostly without stepping. A caller that has
// run these cells before with the memo, and wants them further on, runs them
// again instead of running on from where the first run ended.
bool tiles_memo_knows(const std::vector<LivePoint>& cells, const RunMemo& memo);

RunMemo* run_memo_new();
void run_memo_free(RunMemo* memo);
void run_memo_clear(RunMemo* memo);
// How many runs took an earlier run's state.
int64_t run_memo_hits(const RunMemo& memo);
