// The grid of blocks drawn as one SVG document.
//
// Every cell of the "#P" output is a square of `cell` pixels at the same
// place, counted from the grid's top-left (grid_origin) plus a margin. Each
// block's box (its longest row by its rows, at least one cell each way) is
// framed and shows its dead cells with a light grid; its live cells are one
// <path> of one rectangle per horizontal run, so a large grid stays light.
// Under the frame goes the caption: "#" and the input line number, then the
// line's caption units and BLOCK_CUT_NOTE for a cut block, wrapped to the
// column the block stands in; past SVG_CAPTION_LINES lines it ends in "…" and
// the whole caption is the text's <title>, which browsers show on hover.
// Caption text is escaped, so no input can add markup to the document.
//
// Palette, all grey so that it reads the same with any colour vision, and
// printed in black and white: live cells #1a1a1a on dead cells #f7f7f7
// (contrast about 16:1), grid lines #dddddd, frames #555555, captions #000000
// on a #ffffff page.
#pragma once

#include <cstdint>
#include <vector>

#include "grid_block.h"
#include "output_sink.h"

inline constexpr int32_t SVG_CELL_DEFAULT = 4;  // pixels: a 50-cell block is 200 px on a screen
inline constexpr int32_t SVG_CELL_MIN = 1;
inline constexpr int32_t SVG_CELL_MAX = 32;
inline constexpr int SVG_CAPTION_LINES = 4;

struct SvgSettings {
    int32_t cell;   // pixels per cell side, SVG_CELL_MIN to SVG_CELL_MAX
    int32_t space;  // the layout's spacing: a caption wraps to the column it makes
};

// Writes the document of `blocks` with `settings`: a complete, well-formed
// SVG document, with no block at all too.
void svg_write_grid(OutputSink* sink, const std::vector<GridBlock>& blocks, SvgSettings settings);
