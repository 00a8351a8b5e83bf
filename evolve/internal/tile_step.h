// One generation of Conway's Life (B3/S23) on 32 x 32 blocks, a whole row of
// 32 cells at a time in word-wide logic.
//
// Private to the tile engine (see tile_table.h for the block layout). The rule
// is built into the logic: the step does not read LIFE_RULE.
#pragma once

#include <cstdint>

#include "tile_table.h"

// Replaces the block's rows by their next generation, reading the neighbours'
// cells from the halo, which must hold the current generation (every block of
// the table propagated). Works in place, then clears every halo word and
// corners. Returns the OR of the 32 new rows: 0 exactly when the block is empty.
uint32_t tile_step(Tile& tile);

// Advances every block of the table by one generation: first propagates every
// block's edges (creating the neighbours that receive live cells), then steps
// every block once, in walk order, unlinking and freeing each block that came
// out empty. Afterwards every block has a live cell and every halo is zero.
void tiles_generation(TileEntry* table[], int n);

// tiles_evolve done the straightforward way: the layer converted to blocks,
// every generation over the whole block table, the blocks converted back.
// Same contract as tiles_evolve, which falls back on it where its own result
// order could differ.
void tiles_evolve_blocks(int32_t layer, int32_t generations, Cell* table[], int n);
