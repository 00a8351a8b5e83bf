// Numbering of positions (x, y) in the order they are first met: a small
// open-addressing hash map from a position to its number 0, 1, 2, ...
//
// The table operations that visit many neighbour positions (the generation
// step, zone marking, contact recording) first gather them here, where a
// repeat costs one probe, and then touch the cell table once per distinct
// position, in order of first meeting, which leaves the cell table exactly
// as visiting it position by position would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct IndexedPosition {
    int32_t x, y;
};

struct PositionIndex {
    std::vector<int32_t> slots;              // number of the position in each slot, -1 when free
    std::vector<IndexedPosition> positions;  // positions by number
    uint64_t mask = 0;                       // slots.size() - 1
};

// Empties the index, ready for about `expected` positions.
void position_index_reset(PositionIndex* index, size_t expected);

// The number of (x, y), which is numbered next when it is new; *added says
// whether it was.
int32_t position_index_put(PositionIndex* index, int32_t x, int32_t y, bool* added);
