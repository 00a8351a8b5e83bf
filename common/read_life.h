// The readers of the Life 1.05 and Life 1.06 files, the formats of the old
// DOS program Life and of XLife's descendants.
//
// Life 1.06: the header, then one live cell per line as two integers, x then
// y, apart by blanks (y grows downwards):
//   #Life 1.06
//   1 0
//   2 1
//   0 2
//   1 2
//   2 2
// Blank lines and "#" lines after the header are passed over; any other line
// that is not two integers and blanks alone is an error (Golly passes over
// it, and a pattern with a cell lost is not the pattern).
//
// Life 1.05: the header, "#D" description lines, "#N" (Life's rule) or
// "#R" with a rule in survival/birth order ("#R 23/3"), which must be Life
// (life_rule_name.h), then blocks: "#P x y" places the rows after it with
// their top-left corner at (x, y) ("#P" alone: at (0, 0)), and each row is a
// line of "*" (live) and "." (dead), every other character dead as well:
//   #Life 1.05
//   #D Glider
//   #N
//   #P -1 -1
//   .*
//   ..*
//   ***
// Rows before the first "#P" stand at (0, 0). Blank lines are no rows, and
// other "#" lines are passed over, both as Golly reads them.
#pragma once

#include "cell_table.h"
#include "pattern_read.h"

// Whether the line is the header of each format: "#Life 1.05" or "#Life 1.06",
// then nothing but blanks.
bool life_105_is_header(const char* text);
bool life_106_is_header(const char* text);

// The readers of FORMAT_LIFE_105 and FORMAT_LIFE_106, into a table already
// empty: the file's one pattern, from its header on. Failures, each naming the
// file and line:
//   "expected a cell \"x y\", two integers" (1.06),
//   "\"#P\" takes two integers, x and y" (1.05),
//   the rule messages of life_rule_name.h (1.05),
//   the coordinate message of pattern_next.
PatternRead read_life_105(PatternStream* s, Cell* table[], int n, PatternError* error);
PatternRead read_life_106(PatternStream* s, Cell* table[], int n, PatternError* error);
