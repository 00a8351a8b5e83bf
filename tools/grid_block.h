// A block of the grid read as a picture: the live cells of a line's pattern,
// where the block stands, the caption its other fields give and, for a
// report line, the live cells of what the collision leaves.
//
// The plain "#P" output copies a line's text without reading it; pictures
// need the cells, so here the pattern is read: "*" is a live cell, "." a dead
// one and "!" ends a row; a last row without "!" still counts. Any other
// character before the line's first space is an error, not a guess.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout.h"

// Live cells (row, col) to (row, col + length - 1), row and col counted from
// a top-left corner that the holder of the run names. length >= 1.
struct CellRun {
    int64_t row, col, length;
};

// The live cells of one pattern line and its box.
struct PatternCells {
    int64_t width = 0;           // cells of the longest row, "!" not counted
    int64_t height = 0;          // rows
    std::vector<CellRun> runs;   // from the top-left; row by row, left to right, apart
};

struct GridBlock {
    LayoutPosition at;                 // the block's "#P" position: its top-left cell
    uint64_t index;                    // the input line it comes from, 1 for the first
    int64_t width;                     // cells of the longest row, "!" not counted
    int64_t height;                    // rows
    std::vector<CellRun> runs;         // from `at`; row by row, left to right, apart
    std::vector<std::string> caption;  // caption_units of the line's other fields
    bool has_remainder;                // a report line whose remainder is a pattern line
    PatternCells remainder;            // that pattern, empty without one
    std::string outcome;               // report_outcome of the line: census, else class; or empty
};

// Where a line's pattern is not a pattern.
struct BlockError {
    uint64_t column;         // the bad character's place in the line, 1 for the first
    unsigned char character; // the character itself
};

// Whether the part of `line` before its first space holds only "*", "." and
// "!"; when not, *error names the first other character.
bool grid_field_check(const std::string& line, BlockError* error);

// Reads `line` (one input line, as layout_read_line gives it) into *block at
// position `at` as input line `index`; the remainder and the outcome only
// `with_remainder` (without, has_remainder is false and outcome empty, for
// a writer that shows neither). False when the part before the first space
// holds a character other than "*", "." and "!": *error then names the
// first, and *block is left in an unspecified state.
bool grid_block_read(const std::string& line, LayoutPosition at, uint64_t index,
                     GridBlock* block, BlockError* error, bool with_remainder = true);

// The grid's top-left corner: the smallest x and the smallest y of the
// blocks' positions; (0, 0) without blocks. No cell of a block lies above or
// left of it.
LayoutPosition grid_origin(const std::vector<GridBlock>& blocks);
