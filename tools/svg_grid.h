// The grid of blocks drawn as one SVG document.
//
// Each block is a card: the collision as placed and, beside it on the right
// after a small arrow, what it leaves (the remainder of a report line, when
// the line has one as a pattern), both at `cell` pixels a cell, and under
// both a caption. Cards stand in the rows and columns of the "#P" grid (a
// new row wherever the layout starts one), each column as wide and each row
// as tall as its largest card, so a grid of small results stays small. Each
// drawing's box (its longest row by its rows, at least one cell each way) is
// framed and shows its dead cells with a light grid; its live cells are one
// <path> of one rectangle per horizontal run, so a large grid stays light.
// Every box's corner lies a whole number of cells from the page's margin, so
// one grid tile serves all of them.
//
// The caption: "#" and the input line number, then the line's caption units
// wrapped between units only (and inside a census only after a "+":
// caption_wrap_fields), to the width of the
// card's column; a unit longer than that widens its column, up to 80
// characters, and a longer one (no field of a report line) is cut. Past
// SVG_CAPTION_LINES lines it ends in "…" and the whole caption is the
// text's <title>, which browsers show on hover. Caption text is escaped, so
// no input can add markup to the document.
//
// Palette, all grey so that it reads the same with any colour vision, and
// printed in black and white: live cells #1a1a1a on dead cells #f7f7f7
// (contrast about 16:1), grid lines #dddddd, frames and arrows #555555,
// captions #000000 on a #ffffff page.
#pragma once

#include <cstdint>
#include <vector>

#include "grid_block.h"
#include "output_sink.h"

inline constexpr int32_t SVG_CELL_DEFAULT = 8;  // pixels: a glider is 24 px, a 30-cell remainder 240
inline constexpr int32_t SVG_CELL_MIN = 1;
inline constexpr int32_t SVG_CELL_MAX = 32;
inline constexpr int SVG_CAPTION_LINES = 6;

struct SvgSettings {
    int32_t cell;  // pixels per cell side, SVG_CELL_MIN to SVG_CELL_MAX
};

// Writes the document of `blocks` with `settings`: a complete, well-formed
// SVG document, with no block at all too. Blocks come in the layout's order.
void svg_write_grid(OutputSink* sink, const std::vector<GridBlock>& blocks, SvgSettings settings);
