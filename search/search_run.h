// The collision searcher's nested loop.
//
// For every pattern A of file_a, every pattern B of file_b (the file re-opened
// for every A) and every phase of B: the contact run collects the offsets at
// which the two first touch, generations 1 to contact_last; then for every
// contact generation of the window, the collisions first touching then are
// built and printed, or evaluated and reported, in the contact table's order.
#pragma once

#include "output_sink.h"
#include "search_settings.h"

// Runs the whole search with settings whose eval_gen is already adjusted for
// base0, writing the collision or report lines to the sink. Returns false
// when a write to the sink failed (the search stops there); a pattern file
// that cannot be opened ends the program (see pattern_read).
bool search_run(const SearchSettings& settings, OutputSink* sink);
