// Patterns as text: a layer written as one pattern line.
//
// A pattern line is the one-line form of a pattern: its rows from top to
// bottom, each a run of "*" (live) and "." (dead) from the pattern's leftmost
// column to the row's last live cell, closed by "!". The line ends at its first
// space, so a report line can carry further fields after it. ".*!..*!***!" is
// a glider. A line is written whole however long it is: every reader reads
// lines whole.
//
// Pattern files, which hold such lines among others, are read by
// pattern_read.h.
#pragma once

#include <cstdint>
#include <string>

#include "cell_table.h"

// Writes the pattern line of `layer` into *text, replacing what it held (its
// capacity is kept, so a caller that keeps the string allocates only for a
// longer line than any before), and returns text->c_str(). An empty layer is
// "!". The table does not change.
const char* pattern_format(int32_t layer, std::string* text, Cell* const table[], int n);

// The same from a bit picture of a layer's bounding box: `rows` rows of
// `words` 64-bit words each, bit j of word w of a row the column 64 w + j
// from the box's left edge.
const char* pattern_format_picture(const uint64_t* picture, int64_t rows, int64_t words, std::string* text);
