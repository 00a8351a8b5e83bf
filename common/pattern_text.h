// Patterns as text: pattern files in, pattern lines out.
//
// A pattern line is the one-line form of a pattern: its rows from top to
// bottom, each a run of "*" (live) and "." (dead) from the pattern's leftmost
// column to the row's last live cell, closed by "!". The line ends at its first
// space, so a report line can carry further fields after it. ".*!..*!***!" is
// a glider.
//
// A pattern file is read line by line, in pieces of at most READ_LINE_SIZE - 1
// characters, newline included; each piece is one of, in this order:
//   1. a pattern line, when it contains "!" anywhere: placed at (0, 0), it ends
//      the pattern;
//   2. a coordinate line, when it starts with two integers as "%d %d" reads
//      them (x, then y): that one cell is live;
//   3. a picture row, anything else (headings and empty lines included): every
//      "*" at character position j is the live cell (j, r), where r counts the
//      picture rows read before it in the same pattern.
// Cells named twice are simply live. The lines after the last pattern line form
// one more pattern if there is at least one.
#pragma once

#include <cstdint>
#include <cstdio>

#include "cell_table.h"

inline constexpr int READ_LINE_SIZE = 512;      // one piece is at most 511 characters
inline constexpr int PATTERN_LINE_LIMIT = 8190;  // cell characters stop at this count
inline constexpr int PATTERN_TEXT_SIZE = 8192;   // the writer's buffer, NUL included

// Coordinates read from a pattern file must lie within -COORD_LIMIT..COORD_LIMIT.
// No real pattern comes near; the margin to the 32-bit range leaves room for
// every offset, shift and tile coordinate the system derives from them.
inline constexpr int32_t COORD_LIMIT = 100000000;

// An open pattern file between two calls of pattern_read.
struct PatternStream {
    FILE* file;
    const char* path;  // the caller's name of the file, for messages; outlives the stream
    int64_t line;      // number of the last line started, counting from 1
    bool mid_line;     // the last piece read did not end its line
};

// Reads the next pattern into layer 1 of the table, every cell with value 1,
// after emptying the whole table (every layer).
// With stream null the file `path` is opened: a null path prints
// "No files given\n" on standard output and exits with status 2; a file that
// cannot be opened prints "Can't open <path>\n" on standard output and exits
// with status 1. With a stream, reading goes on where it stands.
// Returns the stream, still open, for the next call; or null when the file held
// no further pattern, in which case the stream is closed and the table empty.
// A coordinate beyond COORD_LIMIT stops the program with a message naming the
// file and line, and status 1.
PatternStream* pattern_read(const char* path, PatternStream* stream, Cell* table[], int n);

// Closes a stream that pattern_read returned, for a caller that stops early.
void pattern_close(PatternStream* stream);

// Writes the pattern line of `layer` into text (PATTERN_TEXT_SIZE bytes), NUL
// terminated, and returns text. An empty layer is "!". Cell characters stop
// after PATTERN_LINE_LIMIT characters; the row in progress is still closed by
// its "!" and later rows are dropped. The table does not change.
char* pattern_format(int32_t layer, char* text, Cell* const table[], int n);
