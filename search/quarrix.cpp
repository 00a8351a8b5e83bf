// quarrix: the collision searcher.
//
//   quarrix -pat FILE_A FILE_B [options]
//
// For every pattern A of FILE_A, every pattern B of FILE_B and every phase of
// B, every placement at which the two first touch within the window of contact
// generations is printed as a pattern line, or evaluated and reported.
#include <cstdint>

#include "fatal.h"
#include "search_run.h"
#include "search_settings.h"
#include "thread_priority.h"

int main(int argc, char** argv) {
    fatal_install_handlers();
    SearchSettings settings;
    search_settings_parse(argc, argv, &settings);
    SetThreadPriority(GetCurrentThread(), settings.priority);
    // Contact generations stay counted from 1 (the patterns as read); only
    // the evaluation generation moves, and 0 stays 0.
    if (settings.base0 && settings.eval_gen >= 1 && settings.eval_gen < INT32_MAX) {
        ++settings.eval_gen;
    }
    search_run(settings);
    output_finish();
    return 0;
}
