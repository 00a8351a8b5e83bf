// How a BitBoard's columns are addressed and its records of live rows,
// columns and box kept exact: the helpers shared by the files of the board
// (bit_board.cpp: filling and reading it; board_step.cpp: the generation;
// board_layout.cpp: moving its columns under the cells). Private to them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bit_board.h"

// a / b rounded down, b > 0.
inline int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The plane column (x - xphase) / 64 of the board's column 0.
inline int64_t column0(const BitBoard& b) {
    return floor_div(b.x0 - b.xphase, 64);
}

// Column w of `buffer` (the board's cells or its spare).
inline uint64_t* column_of(uint64_t* buffer, const BitBoard& b, int w) {
    return buffer + static_cast<size_t>(w) * b.rows;
}

// Zero rows kept above and below the live ones: a generation reads one row
// beyond its rim, and the rows beside a column's own are stepped in whole
// fours that may reach three rows further.
inline constexpr int ROW_MARGIN = 5;

// A region of the plane in rows and plane columns (x / 64).
struct PlaneRegion {
    int64_t r0, r1, w0, w1;
};

// Makes the board cover `need` with at least ROW_MARGIN zero rows and two
// zero columns around it, so that a generation can read what it needs
// beyond its rim without leaving the buffers. Regrows (keeping the live
// cells) when the current layout does not.
void board_reserve(BitBoard* b, PlaneRegion need);

// The box from the live bounds and the edge columns' bits.
inline void rebox(BitBoard* b) {
    if (board_empty(*b)) {
        b->box = EMPTY_BOX;
        return;
    }
    b->box = CellBox{b->x0 + 64 * static_cast<int64_t>(b->live_w0) + __builtin_ctzll(b->bits[b->live_w0]),
                     b->y0 + b->live_r0,
                     b->x0 + 64 * static_cast<int64_t>(b->live_w1) + 63 - __builtin_clzll(b->bits[b->live_w1]),
                     b->y0 + b->live_r1};
}

// Live rows and columns gathered column by column; empty: r0 > r1.
struct LiveBounds {
    int r0, r1, w0, w1;

    void take(int w, int first, int last) {
        r0 = std::min(r0, first);
        r1 = std::max(r1, last);
        w0 = std::min(w0, w);
        w1 = std::max(w1, w);
    }
};

// Nothing gathered yet, over columns w0..w1 of the board.
inline LiveBounds live_bounds_none(const BitBoard& b, int w0, int w1) {
    return LiveBounds{b.rows, -1, w1 + 1, w0 - 1};
}

// Makes `live` the board's live bounds, and its box follow them.
inline void set_live(BitBoard* b, const LiveBounds& live) {
    if (live.r0 > live.r1) {
        b->live_r0 = 0, b->live_r1 = -1, b->live_w0 = 0, b->live_w1 = -1;
    } else {
        b->live_r0 = live.r0, b->live_r1 = live.r1, b->live_w0 = live.w0, b->live_w1 = live.w1;
    }
    rebox(b);
}

// The live bounds from the columns' records, within columns w0..w1.
void rebound(BitBoard* b, int w0, int w1);
