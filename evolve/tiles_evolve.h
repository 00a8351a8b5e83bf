// Long evolutions of a layer through 32 x 32 bit tiles.
//
// The tile engine's only entry point. Its blocks, halos and block table are
// private to evolve/; the rest of the system sees only this call.
#pragma once

#include <cstdint>

#include "cell_table.h"

// Replaces layer `layer` of the table by layer `layer + generations`, which
// holds, each with value 1, the live cells of the pattern `generations`
// generations on from the cells of `layer` whose value is not 0 (none run when
// generations is 0 or less). Layer `layer` holds no cells afterwards unless
// generations is 0. A cell already in the target layer gets value 1 where the
// result is live and is left as it was elsewhere; other layers are untouched.
void tiles_evolve(int32_t layer, int32_t generations, Cell* table[], int n);
