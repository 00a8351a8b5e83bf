// Laying text lines out as a grid of positioned picture blocks.
//
// Every input line becomes one block: a position line "#P <x> <y>", then the
// line's characters up to its first space, each "!" turned into ".\n" (a row's
// end shows as one more dead cell and a newline), then an empty line. The
// text is not interpreted here: report lines and bare pattern lines are
// copied the same way, and the caller refuses what is neither.
// Blocks go from left to right `space` cells apart and a row of blocks wraps
// to x = 0, `space` further down, once the next x would reach `maxcol`.
// Positions stay in the 32-bit range that Life viewers read: the layout
// reports where it would leave it, and places no block there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "output_sink.h"

struct LayoutSettings {
    int32_t space;   // distance between neighbouring block positions, across and down
    int32_t maxcol;  // a row of blocks wraps once x reaches this
};

inline constexpr LayoutSettings LAYOUT_DEFAULTS = {50, 500};

// Where a block goes: the x and y of its position line.
struct LayoutPosition {
    int32_t x, y;
};

// Reads the next line of `in` into `line`, whole, as long as memory allows: its
// characters without the newline, and without a carriage return just before
// that newline. A NUL read from the input is kept as a character like any
// other. A last line without a newline still counts. False at the end of
// input, and on a read error (ferror(in) tells the two apart); a line cut
// short by a read error is not returned.
bool layout_read_line(FILE* in, std::string* line);

// Writes the block of `line` at position `at`, its closing empty line included.
void layout_write_block(OutputSink* sink, const std::string& line, LayoutPosition at);

// Finds the position after `at`: `space` further across, or the start of the
// next row of blocks (x = 0, y + space) when at.x + space reaches `maxcol`,
// compared exactly as signed numbers even where the sum itself would not fit
// in 32 bits. Stores it in *next and returns true when it fits in 32 bits;
// otherwise returns false and leaves *next alone.
bool layout_advance(LayoutPosition at, LayoutSettings settings, LayoutPosition* next);
