// The run of -gliders k: every class of k gliders from afar, one report
// line each, in a fixed order whatever the threads or shards.
//
// A unit is one class of two gliders (glider_collisions.h: the pair classes
// in the order of their forms, numbered from 1). With -gliders 2 it writes
// that class; with -gliders 3 the classes of three it owns, in the order of
// their forms. Units run on threads and are written in unit order, so
// -threads, -units and -shard slices run one after the other give the bytes
// of one run.
//
// A line is a report line in quarrix's form. Its pattern line is the gliders
// at generation 1, GLIDER_LEAD generations before the first contact (no two
// gliders of different directions touch there); -gen evaluates it as for
// other runs (what is left, its population, "none" when the gliders pass as
// if alone, else its period or "other"), and -filt, -geq, -leq, -census and
// -key act as there. -where adds, for each glider in the form's order,
//
//     gI=DIR,LANE,TIME
//
// DIR one of se, sw, nw, ne (where it flies), LANE its track's place across
// its direction (y sx - x sy for a move of (sx, sy), at its phase-0 cells'
// offset from the pattern line's top left corner) and TIME the generation at
// which that offset, along the direction (x sx + y sy), would be 0.
//
// With -summary the lines are not written: once every unit asked for is
// done, one line "COUNT CENSUS" for each outcome (the census of what is
// left at -gen), most classes first, then by census, and "TOTAL total".
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "census.h"
#include "glider_collisions.h"
#include "search_run.h"
#include "search_settings.h"

// The generation of the first contact less the generation of the pattern
// line, 1.
inline constexpr int64_t GLIDER_LEAD = 4;

// The report line of one class, ended by a newline; empty when the filter
// does not admit it. With -gen, *census (when not null) gets the census of
// what is left, found with -census or -summary, through `cache` (the
// caller's, null for none).
std::string glider_line(const SearchSettings& settings, const GliderClass& c, std::string* census,
                        CensusCache* cache);

// Runs -gliders with finished settings, writing every unit asked for.
// Ends as search_run does: done, a failed write, or stopped with the units
// before report->next_unit written.
SearchEnd glider_run(const SearchSettings& settings, OutputSink* sink, const std::atomic<bool>* stop,
                     SearchReport* report);
