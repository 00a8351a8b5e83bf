// Patterns as text: a layer written as one pattern line.
//
// A pattern line is the one-line form of a pattern: its rows from top to
// bottom, each a run of "*" (live) and "." (dead) from the pattern's leftmost
// column to the row's last live cell, closed by "!". The line ends at its first
// space, so a report line can carry further fields after it. ".*!..*!***!" is
// a glider.
//
// Pattern files, which hold such lines among others, are read by
// pattern_read.h.
#pragma once

#include <cstdint>

#include "cell_table.h"

inline constexpr int PATTERN_LINE_LIMIT = 8190;  // cell characters stop at this count
inline constexpr int PATTERN_TEXT_SIZE = 8192;   // the writer's buffer, NUL included

// Writes the pattern line of `layer` into text (PATTERN_TEXT_SIZE bytes), NUL
// terminated, and returns text. An empty layer is "!". Cell characters stop
// after PATTERN_LINE_LIMIT characters; the row in progress is still closed by
// its "!" and later rows are dropped. *cut, when cut is not null, tells
// whether anything was dropped so. The table does not change.
char* pattern_format(int32_t layer, char* text, Cell* const table[], int n, bool* cut = nullptr);

// The same from a bit picture of a layer's bounding box: `rows` rows of
// `words` 64-bit words each, bit j of word w of a row the column 64 w + j
// from the box's left edge. The box is `height` rows high; rows past `rows`
// are taken as dropped. Writes text as pattern_format does, cut included.
char* pattern_format_picture(const uint64_t* picture, int rows, int words, int64_t height, char* text,
                             bool* cut);
