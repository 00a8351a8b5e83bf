// The grid of blocks as one RLE document, the run-length form that Golly and
// LifeViewer open:
//
//   #C block 1 at 0 0: pop 5 (4,1,1)
//   #C block 2 at 50 0
//   #CXRLE Pos=0,0
//   x = 52, y = 3, rule = B3/S23
//   bo48b2o$2bo47b2o$3o!
//
// One or more "#C" lines per block name its "#P" position and its caption;
// "#CXRLE Pos" puts the document's top-left, which is the grid's top-left
// (grid_origin), at the same place as the "#P" output, so a viewer shows the
// same cells at the same coordinates. Then the header with the size of the
// box from that corner to the far edges of the blocks, and the cells: "o"
// live, "b" dead, "$" a row's end, each after its count when that is more
// than 1, "!" at the end. Dead cells ending a row and empty rows ending the
// grid are not written. No line is longer than RLE_LINE_LIMIT characters, and
// as every caption is clean text no comment can hold a line break.
#pragma once

#include <vector>

#include "grid_block.h"
#include "output_sink.h"

inline constexpr size_t RLE_LINE_LIMIT = 70;

// Writes the live cells of `runs` (row and col from the top-left of the
// picture, both >= 0; in any order, overlapping or touching allowed: a cell
// is live when any run covers it) as RLE cell text from the first row's
// start, then "!" and a newline. Without runs that is "!\n".
void rle_write_cells(OutputSink* sink, std::vector<CellRun> runs);

// Writes the whole document of `blocks` as shown above.
void rle_write_grid(OutputSink* sink, const std::vector<GridBlock>& blocks);
