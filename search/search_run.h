// The collision searcher's nested loop.
//
// For every pattern A of file_a, every pattern B of file_b (the file re-opened
// for every A) and every phase of B: the contact run collects the offsets at
// which the two first touch, generations 1 to contact_last; then for every
// contact generation of the window, the collisions first touching then are
// built and printed, or evaluated and reported, in the contact table's order.
#pragma once

#include "search_settings.h"

// Runs the whole search with settings whose eval_gen is already adjusted for
// base0. Prints the collision or report lines on standard output; a pattern
// file that cannot be opened or read ends the program (see
// pattern_error_exit).
void search_run(const SearchSettings& settings);
