// The RLE reader: the run-length encoded files that Golly and most Life
// programs write.
//
//   #N Glider
//   #C Any number of "#" lines come first.
//   x = 3, y = 3, rule = B3/S23
//   bo$2bo$3o!
//
// Before the header: blank lines, and "#" lines, which are comments except
// Golly's "#CXRLE ... Pos=x,y ...": the top-left corner of the pattern's
// box, where its cell (0, 0) goes (a Pos that does not read as two integers is
// passed over, as Golly passes over it). The header starts with "x" in the
// first column; its parts are split at commas, blanks are free around "=" and
// the commas, and only "rule = ..." is looked at: its rule must be Life
// (life_rule_name.h). The sizes it gives are not checked against the cells,
// as Golly checks them not.
//
// After the header, the cells, over as many lines as the file likes: a run
// count (absent or 0: one) then "b" or "." for dead cells, "o" or "A" for live
// ones, "$" for the ends of rows; "!" ends the pattern and whatever follows it
// is not read. "B" to "X", and "p" to "y" followed by one of them, name states
// that Life does not have: an error. "p" to "y" not followed by one of them
// are live cells, as Golly reads them. Any other character, blanks included,
// is passed over and takes the run count before it along: "2 o" is one live
// cell. A line end is not a character: a count may go on on the next line. A
// line of cells that starts with "#" is a comment. A file that ends before its
// "!" holds the cells read so far. Characters passed over other than blanks
// and tabs (a "*" picture under a header, say) are counted and noted once the
// pattern is read:
//   "<path>:<line>: 5 characters that are not RLE were passed over", then
//   " (lines 2 to 4)" when they stand on more lines than the first, the one
//   named ("1 character that is not RLE was passed over" for one).
//
// A run that would place a cell beyond COORD_LIMIT, or make the pattern hold
// more than RLE_CELL_LIMIT live cells, is refused before any of its cells is
// placed: a count costs a few bytes of the file, and nothing else bounds it.
#pragma once

#include "cell_table.h"
#include "pattern_read.h"

inline constexpr int64_t RLE_CELL_LIMIT = 16777216;

// Whether the line is an RLE header: "x", blanks or none, then "=".
bool rle_is_header(const char* text);

// The reader of FORMAT_RLE, into a table already empty: the file's one
// pattern. Failures, each naming the file and line:
//   "no RLE header \"x = m, y = n\" before the cells", or "... before the end
//   of the file" (at its last line) for a file without one,
//   the rule messages of life_rule_name.h,
//   "cell state \"B\" is not one of Life's two states",
//   the coordinate message of pattern_next,
//   "more than 16777216 live cells".
PatternRead read_rle(PatternStream* s, Cell* table[], int n, PatternError* error);
