#include "tile_step.h"

namespace {

// One row of the extended block as the step needs it: the row word and the
// same row moved one column either way, so that bit 31 - c of `east` holds
// column c + 1 and bit 31 - c of `west` holds column c - 1. The halo cells at
// columns 32 and -1 shift in from the ends.
struct RowWords {
    uint32_t mid;
    uint32_t east;
    uint32_t west;
};

// left_cell and right_cell are 0 or 1: the cells at columns -1 and 32.
RowWords row_words(uint32_t row, uint32_t left_cell, uint32_t right_cell) {
    return {row, row << 1 | right_cell, row >> 1 | left_cell << 31};
}

// Sum and carry of three one-bit addends, in every bit position at once.
struct Adder {
    uint32_t sum;
    uint32_t carry;
};

Adder full_add(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t ab = a ^ b;
    return {ab ^ c, (a & b) | (c & ab)};
}

// The centre row's next generation from the rows above and below. Each bit
// position adds up its own eight neighbours with a carry-save adder tree:
// nothing crosses from one column into another.
//
// Let count = ones + 2 k, where ones is the parity of the eight neighbours and
// k (0 to 4) the number of carries into the twos column. The count is 2 or 3
// exactly when k = 1. The four carries are added as three (parity t, at least
// two u) plus the fourth, d: k = t + 2 u + d, which is 1 exactly when u is 0
// and one of t and d is set.
uint32_t next_row(const RowWords& above, const RowWords& centre, const RowWords& below) {
    Adder top = full_add(above.west, above.mid, above.east);
    Adder side = full_add(centre.west, centre.east, below.west);
    Adder bottom = {below.mid ^ below.east, below.mid & below.east};
    Adder ones = full_add(top.sum, side.sum, bottom.sum);
    Adder twos = full_add(top.carry, side.carry, bottom.carry);
    uint32_t odd = ones.sum;
    uint32_t two_or_three = (twos.sum ^ ones.carry) & ~twos.carry;
    // Count 3: born or stays. Count 2: stays only if live.
    return two_or_three & (centre.mid | odd);
}

// The halo cell of one corner flag as 0 or 1.
uint32_t corner_cell(uint8_t corners, uint8_t flag) {
    return static_cast<uint32_t>((corners & flag) != 0);
}

}  // namespace

uint32_t tile_step(Tile& tile) {
    // The window holds the old rows r - 1, r and r + 1; new row r is stored
    // only after row r + 1 has entered it, so the block can be overwritten in
    // place without ever taking a new row for an old one. Each row's shifted
    // words are formed once, when it enters as the row below.
    RowWords above = row_words(tile.halo_top, corner_cell(tile.corners, CORNER_TOP_LEFT),
                               corner_cell(tile.corners, CORNER_TOP_RIGHT));
    RowWords centre = row_words(tile.rows[0], tile.halo_left & 1u, tile.halo_right & 1u);
    uint32_t any = 0;
    for (int r = 0; r < 31; ++r) {
        RowWords below = row_words(tile.rows[r + 1], tile.halo_left >> (r + 1) & 1u,
                                   tile.halo_right >> (r + 1) & 1u);
        uint32_t row = next_row(above, centre, below);
        tile.rows[r] = row;
        any |= row;
        above = centre;
        centre = below;
    }
    // Row 31 takes its row below from the halo.
    RowWords below = row_words(tile.halo_bottom, corner_cell(tile.corners, CORNER_BOTTOM_LEFT),
                               corner_cell(tile.corners, CORNER_BOTTOM_RIGHT));
    uint32_t last = next_row(above, centre, below);
    tile.rows[31] = last;
    any |= last;

    tile.halo_left = 0;
    tile.halo_right = 0;
    tile.halo_top = 0;
    tile.halo_bottom = 0;
    tile.corners = 0;
    return any;
}

void tiles_generation(TileEntry* table[], int n) {
    // Every halo must be complete before any block is stepped: a step
    // overwrites the rows its neighbours copy from. Blocks that this pass
    // appends are visited or not depending on where they land, but their rows
    // are empty and propagate nothing, so the outcome is the same.
    for (int i = 0; i < n; ++i) {
        for (const TileEntry* e = table[i]; e != nullptr; e = e->next) {
            tile_propagate(*e, table, n);
        }
    }
    // Walk by link slots so that an emptied block can be unlinked in place,
    // keeping the rest of its chain in order.
    for (int i = 0; i < n; ++i) {
        TileEntry** slot = &table[i];
        while (*slot != nullptr) {
            TileEntry* e = *slot;
            if (tile_step(*e->tile) != 0) {
                slot = &e->next;
                continue;
            }
            *slot = e->next;
            delete e->tile;
            delete e;
        }
    }
}
