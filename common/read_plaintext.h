// The plaintext reader: the ".cells" files of the LifeWiki.
//
//   !Name: Glider
//   !Lines that start with "!" are comments.
//   .O
//   ..O
//   OOO
//
// Every other line is one row of the picture, from the top: "O" is a live
// cell, "." a dead one, and an empty line is a row of dead cells. Blanks, tabs
// and carriage returns at the end of a row are passed over; any other
// character is an error, for a file that holds one is not what it claims to
// be (Golly reads such rows in ways no writer means).
#pragma once

#include "cell_table.h"
#include "pattern_read.h"

// The reader of FORMAT_PLAINTEXT, into a table already empty: the file's one
// pattern. Failures, each naming the file and line:
//   "\"x\" in a plaintext row, which holds \"O\" (live) and \".\" (dead) only"
//   (a character that does not print is named as "byte 0x01"),
//   the coordinate and picture-height messages of pattern_next.
PatternRead read_plaintext(PatternStream* s, Cell* table[], int n, PatternError* error);
