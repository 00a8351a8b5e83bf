// -classify FILE: the class key of each collision of gliders in a file, so
// that a collision met elsewhere can be looked up in -gliders 3's output.
//
// The file is any pattern file quarrix reads (pattern_read.h), or a
// collection as collisions are often kept: RLE bodies one per line
// ("bo$2bo$3o!", without headers), or RLE documents one after another
// (each a header "x = ..." and its body, over as many lines as it takes).
// A file whose every line that is neither blank nor a "#" comment is an
// RLE body or header is read as such a collection. Each pattern gets one
// line, numbered from 1:
//
//     N key=<32 hex digits> gliders=K         a collision of K gliders
//     N refused: <why>                         anything else
//
// The pattern is taken as the gliders at generation 0. Its cells are split
// into 8-connected parts; why is "not gliders" when a part is not a glider
// or there are fewer than two, "a glider not from afar" when gliders flying side
// by side interact, or two gliders of different directions touched before
// generation 0 and, run on from there, do not give these cells (two that
// passed each other by without a trace came from afar all the same), "no contact" when no two gliders ever touch, and "fewer
// than K taking part" when a glider changes nothing by -depth + 9
// generations after the first contact (glider_take_part_horizon).
#pragma once

#include <string>
#include <vector>

#include "output_sink.h"
#include "pattern_read.h"
#include "plane_geometry.h"
#include "search_settings.h"

// The cells of one RLE body ("bo$2bo$3o!"), row 0 first; false when the
// line is no RLE body (a character other than digits, b, o, $, ! and
// blanks, no live cell, a cell beyond COORD_LIMIT, or over 2^20 cells).
bool rle_body_cells(const std::string& line, std::vector<LivePoint>* cells);

// The line for one pattern's live cells (distinct), without its number.
std::string glider_classify_cells(const std::vector<LivePoint>& cells, int32_t depth);

// Classifies every pattern of settings.classify_file, writing one line for
// each. False, with *error set, when the file cannot be opened or read.
bool glider_classify_file(const SearchSettings& settings, OutputSink* sink, PatternError* error);
