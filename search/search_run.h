// The collision searcher's nested loop.
//
// For every pattern A of file_a, every pattern B of file_b (the file re-opened
// for every A) and every phase of B: the contact run collects the offsets at
// which the two first touch, generations 1 to contact_last; then for every
// contact generation of the window, the collisions first touching then are
// built and printed, or evaluated and reported, in the contact table's order.
#pragma once

#include "output_sink.h"
#include "pattern_read.h"
#include "search_settings.h"

enum SearchEnd {
    SEARCH_DONE,          // every pattern was searched
    SEARCH_READ_FAILED,   // a pattern file could not be opened or read: see the error
    SEARCH_WRITE_FAILED,  // a write to the sink failed: see sink->error
};

// Runs the whole search with settings whose eval_gen is already adjusted for
// base0, writing the collision or report lines to the sink. The search stops
// at the first file that cannot be opened or read, with *error saying why,
// or at the first failed write; the lines written before stay written. The
// first line written with a pattern line cut at the writer's limit is noted
// in *cuts.
SearchEnd search_run(const SearchSettings& settings, OutputSink* sink, PatternError* error,
                     CutNote* cuts);
