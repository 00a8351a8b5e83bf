// Spacing blocks so that they evolve apart: the layout of "-spread N".
//
// A Life cell at generation N depends only on the cells within N of it
// (across, down or diagonally) at generation 0, so two patterns with at
// least 2N + 1 dead cells between their boxes run for N generations exactly
// as each would alone, whatever they do: no cell of one can be reached from
// both. After that, only what travels or grows (gliders and other ships,
// puffers, debris that spreads) can reach another block; still lifes and
// oscillators never do.
//
// The layout is the same grid scaled: the spacing and the wrap column are
// multiplied by one whole factor, so each row of blocks holds as many blocks
// as before and every position is the old one times that factor.
#pragma once

#include <cstdint>
#include <string>

#include "layout.h"

// The box a line's pattern covers in the "#P" output: `width` the most
// characters of a row before its "!" (or before the first space or the end,
// for a last row without one), `height` its rows. The text is not checked.
struct BlockExtent {
    int64_t width, height;
};

// The extent of `line`, read up to its first space as the layout does.
BlockExtent spread_extent(const std::string& line);

// Why a spread layout could not be made.
enum SpreadFailure {
    SPREAD_OK,
    SPREAD_NO_SPACE,      // settings.space is 0: every block stands at one place
    SPREAD_BEYOND_32_BITS // the scaled spacing or wrap column does not fit in 32 bits
};

// The settings that keep at least 2 * generations + 1 dead cells between
// any two blocks whose sides are at most `largest_side` cells: `settings`
// with space and maxcol multiplied by the smallest whole factor (1 or more)
// that makes |space| at least largest_side + 2 * generations + 1.
// generations >= 0, largest_side >= 0. *out is set only with SPREAD_OK.
SpreadFailure spread_settings(LayoutSettings settings, int64_t largest_side, int32_t generations,
                              LayoutSettings* out);
