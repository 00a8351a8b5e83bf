// The grid of blocks as one self-contained HTML report, for a browser.
//
// The page holds, in this order:
//   - a summary of outcomes (outcome_summary.h): each outcome with its count
//     and share, most frequent first, as a table whose last column is a bar
//     chart; each outcome a link ("#outcome-N", N its row from 0) that
//     filters the grid to its results;
//   - the grid of results: each one the collision and, beside it, what it
//     leaves (a report line's remainder, when it is a pattern line), with its
//     caption, as -svg draws it; a list of outcomes filters it;
//   - a stepper: each result's "Run" opens the collision in a Life player
//     (play, pause, step, reset; the generation shown as quarrix counts it,
//     the collision as placed being generation 1) that stops by itself once
//     the whole pattern repeats within four generations.
// The results go in as JSON inside the page, its behaviour and look as inline
// script and style (report_page.h): the file needs nothing beside it and
// loads nothing. Cards are made a page at a time as the grid is scrolled and
// drawn only when they come into view, so 10,000 results open at once.
//
// All text from the input is clean (caption_clean) and escaped for where it
// stands: HTML text, or JSON in which "<", ">" and "&" are written as
// \u escapes, so no input line can end the data's element or add markup.
#pragma once

#include <vector>

#include "grid_block.h"
#include "output_sink.h"

// Writes the report of `blocks`, in input order: a complete HTML document,
// with no block at all too.
void html_write_report(OutputSink* sink, const std::vector<GridBlock>& blocks);
