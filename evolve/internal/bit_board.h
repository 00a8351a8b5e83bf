// A dense board of live cells, 64 to a word, that covers the live part of a
// pattern plus a margin. Private to evolve/ (the engine behind tiles_evolve).
//
// Layout: the board is a row of columns, each 64 cells wide; column w, row r
// is the word at w * rows + r, and its bit i is the cell (x0 + 64 w + i,
// y0 + r); bit 0 is the leftmost. A column's rows lie next to each other, so
// a generation runs down a column several rows at a time. x0 - xphase is
// always a multiple of 64, xphase fixed when the board is first filled, so a
// column keeps its place in the plane ((x0 - xphase) / 64 + w) when the
// board grows.
//
// For every column the board keeps its first and last live row and the OR of
// its words; the live bounds (rows live_r0..live_r1, columns live_w0..live_w1)
// are exact. Every word outside a column's first..last rows is zero.
//
// Filling and reading a board is bit_board.cpp, its generation board_step.cpp
// (the column kernels), moving its columns under the cells board_layout.cpp;
// the helpers they share are bit_board_columns.h.
#pragma once

#include <cstdint>
#include <vector>

#include "plane_geometry.h"

struct BitBoard {
    BitBoard() = default;
    // Moving keeps the blocks, and so the pointers into them; a copy would not.
    BitBoard(BitBoard&&) = default;
    BitBoard& operator=(BitBoard&&) = default;
    BitBoard(const BitBoard&) = delete;
    BitBoard& operator=(const BitBoard&) = delete;

    int64_t x0 = 0, y0 = 0;       // plane position of column 0, row 0, bit 0
    int64_t xphase = 0;           // x0 modulo 64 (0..63)
    int words = 0, rows = 0;      // columns and rows of each buffer
    // The arrays below, in two blocks: a board is made and regrown with two
    // allocations, and a generation swaps pointers.
    std::vector<uint64_t> word_store;
    std::vector<int32_t> row_store;
    uint64_t* cells = nullptr;  // current generation, words * rows
    uint64_t* spare = nullptr;  // the other buffer: zero outside spare_first..spare_last
    // Per column of each buffer: first and last live row (first > last when
    // the column is empty) and the OR of its words.
    int32_t *first = nullptr, *last = nullptr, *spare_first = nullptr, *spare_last = nullptr;
    uint64_t *bits = nullptr, *spare_bits = nullptr;
    int spare_w0 = 0, spare_w1 = -1;  // the columns of spare that may hold live cells
    int live_r0 = 0, live_r1 = -1, live_w0 = 0, live_w1 = -1;  // empty: r0 > r1
    CellBox box = EMPTY_BOX;  // the live cells' exact bounding box in the plane, kept up to date
};

// A copy of a board's live cells, to tell later whether the board is back to
// exactly this generation.
struct BoardSnapshot {
    // The cells' bounding box and the board's column phase: with both, they
    // fix the live rows and the plane columns that `words` holds.
    CellBox box = EMPTY_BOX;
    int64_t xphase = 0;
    int height = 0, width = 0;      // live rows and columns; empty: height 0
    std::vector<uint64_t> words;    // width columns of height rows each
    std::vector<uint64_t> bits;     // the OR of each column's words
};

inline bool board_empty(const BitBoard& b) {
    return b.live_r0 > b.live_r1;
}

// Words of the live part: its rows times its columns.
inline int64_t board_window(const BitBoard& b) {
    return board_empty(b) ? 0
                          : static_cast<int64_t>(b.live_r1 - b.live_r0 + 1) * (b.live_w1 - b.live_w0 + 1);
}

// Whether row y, or column x, holds no live cell.
bool board_row_empty(const BitBoard& board, int64_t y);
bool board_column_empty(const BitBoard& board, int64_t x);

// The number of live cells in `box` (inclusive corners), counted up to
// limit + 1; the first `limit` of them, column by column, go to out.
int board_points_in(const BitBoard& board, const CellBox& box, LivePoint* out, int limit);

// Sets the live cells of `points` (duplicates allowed), growing the board as
// needed.
void board_add(BitBoard* board, const std::vector<LivePoint>& points);

// Clears the cells of `points`; cells that are not live are passed over.
void board_remove(BitBoard* board, const std::vector<LivePoint>& points);

// One generation of B3/S23.
void board_step(BitBoard* board);

// The live cells as rows of bits from the corner of their box, bit x of row
// y the cell (box.min_x + x, box.min_y + y), into rows[0 ..]: their count, or
// -1 when the box is empty, wider than 64 or higher than max_rows.
int board_corner_rows(const BitBoard& board, uint64_t* rows, int max_rows);

// Makes the board empty, keeping its storage and layout for cells added
// next.
void board_clear(BitBoard* board);

// Appends every live cell to `out`, row by row, each row from the left.
void board_points(const BitBoard& board, std::vector<LivePoint>* out);

// The number of live cells.
int64_t board_population(const BitBoard& board);

// The exact bounding box of the live cells.
inline CellBox board_box(const BitBoard& b) {
    return b.box;
}

// Moves the board's columns under its cells when the cells would lie in
// fewer columns than a generation steps now (its live columns and those
// beside them that their edge cells reach), with at least two empty cells
// at each side: a pattern that drifted across a column border, or was laid
// out before it shrank, costs its columns' worth of words every generation.
// Returns whether it did. The cells stay where they are in the plane; a
// snapshot taken before no longer matches them.
bool board_recentre(BitBoard* board);

// Moves the columns of a board whose cells lie in several under them so
// that no column border has a live cell beside it on either side, in any
// row, when some layout does that in as many columns or fewer within the
// board: every column then steps alone, reading none beside it, until cells
// come next to a border again. Returns whether it did. As for
// board_recentre, the cells stay where they are in the plane and a snapshot
// taken before no longer matches them.
bool board_rephase(BitBoard* board);

// Records the board's live cells in `snapshot`, reusing its storage.
void board_snapshot(const BitBoard& board, BoardSnapshot* snapshot);

// Whether the board holds exactly the cells of `snapshot`, at the same places.
bool board_matches(const BitBoard& board, const BoardSnapshot& snapshot);

// Whether the cells' bounding box is that of `snapshot`: false rules out
// board_matches at once, and a board still changing mostly moves its box
// too.
inline bool board_same_box(const BitBoard& b, const BoardSnapshot& s) {
    // One branch, not one per side: which side differs is hard to foresee.
    return ((b.box.min_x ^ s.box.min_x) | (b.box.max_x ^ s.box.max_x) | (b.box.min_y ^ s.box.min_y) |
            (b.box.max_y ^ s.box.max_y)) == 0;
}
