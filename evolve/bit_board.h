// A dense board of live cells, 64 to a word, that covers the live part of a
// pattern plus a margin. Private to evolve/ (the engine behind tiles_evolve).
//
// Layout: row r, word w, bit i is the cell (x0 + 64 w + i, y0 + r); bit 0 is
// the leftmost of its word. x0 is always a multiple of 64, so a word keeps its
// place in the plane (x0 / 64 + w) when the board grows.
//
// The live bounds (rows live_r0..live_r1, words live_w0..live_w1) are exact:
// the first and last row and word that hold a live cell. Every word outside
// them is zero in `cells`.
#pragma once

#include <cstdint>
#include <vector>

#include "life_board.h"

struct BitBoard {
    int64_t x0 = 0, y0 = 0;      // plane position of row 0, word 0, bit 0
    int words = 0, rows = 0;     // size of each buffer, words per row and rows
    std::vector<uint64_t> cells; // current generation, rows * words
    std::vector<uint64_t> spare; // the other buffer; zero outside spare_* bounds
    int live_r0 = 0, live_r1 = -1, live_w0 = 0, live_w1 = -1;  // empty: r0 > r1
    int spare_r0 = 0, spare_r1 = -1, spare_w0 = 0, spare_w1 = -1;
    // A hash of the live cells and their places in the plane: equal boards
    // have equal hashes. It is the sum of the rows' hashes.
    uint64_t hash = 0;
    // For each row of each buffer: its hash, its first and last live word
    // (first > last when empty), and whether it differs from the generation
    // two before it. A row whose three rows around it did not change over two
    // generations comes out as it was two generations before, which is what
    // the spare buffer already holds there: it is neither computed nor written.
    std::vector<uint64_t> row_hash, spare_row_hash;
    std::vector<int32_t> row_first, row_last, spare_row_first, spare_row_last;
    std::vector<uint8_t> changed, spare_changed;
    // Generations still to run before the flags can be trusted again, after
    // the board was made, regrown or changed by hand.
    int fresh = 2;
};

struct CellBox {
    int64_t min_x, min_y, max_x, max_y;  // empty: min > max
};

inline bool board_empty(const BitBoard& b) {
    return b.live_r0 > b.live_r1;
}

// Words of the live part: its rows times its words.
inline int64_t board_window(const BitBoard& b) {
    return board_empty(b) ? 0
                          : static_cast<int64_t>(b.live_r1 - b.live_r0 + 1) * (b.live_w1 - b.live_w0 + 1);
}

// Whether the cell (x, y) is live.
bool board_live(const BitBoard& board, int64_t x, int64_t y);

// Sets the live cells of `points` (duplicates allowed), growing the board as
// needed.
void board_add(BitBoard* board, const std::vector<LivePoint>& points);

// Clears the cells of `points`; cells that are not live are passed over.
void board_remove(BitBoard* board, const std::vector<LivePoint>& points);

// One generation of B3/S23.
void board_step(BitBoard* board);

// Appends every live cell to `out`, row by row.
void board_points(const BitBoard& board, std::vector<LivePoint>* out);

// The exact bounding box of the live cells.
CellBox board_box(const BitBoard& board);

// Whether two boards hold the same live cells at the same places.
bool boards_equal(const BitBoard& a, const BitBoard& b);
