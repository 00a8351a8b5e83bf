// quarrix: the collision searcher.
//
//   quarrix -pat FILE_A FILE_B [options]
//
// For every pattern A of FILE_A, every pattern B of FILE_B and every phase of
// B, every placement at which the two first touch within the window of contact
// generations is printed as a pattern line, or evaluated and reported.
#include <cstdio>

#include "fatal.h"
#include "pattern_text.h"
#include "search_run.h"
#include "search_settings.h"
#include "thread_priority.h"

int main(int argc, char** argv) {
    fatal_install_handlers();
    SearchSettings settings;
    search_settings_parse(argc, argv, &settings);
    if (settings.help) {
        fputs(search_usage(), stdout);
        output_finish();
        return 0;
    }
    if (settings.file_a == nullptr) {
        fputs("No files given\nTry 'quarrix -h' for the options.\n", stderr);
        return 2;
    }
    SetThreadPriority(GetCurrentThread(), settings.priority);
    search_settings_finish(&settings);
    OutputSink out = sink_to_file(stdout);
    PatternError error;
    CutNote cuts;
    const SearchEnd end = search_run(settings, &out, &error, &cuts);
    if (cuts.seen) {
        // Said once, on standard error: the results themselves stay as written.
        const Collision& c = cuts.first;
        fflush(stdout);
        fprintf(stderr,
                "quarrix: a pattern line was cut at the limit of %d characters, first in the line "
                "of a=%lld b=%lld phase=%d tc=%d bx=%lld by=%lld; later cuts are not reported\n",
                PATTERN_LINE_LIMIT, static_cast<long long>(c.a_index),
                static_cast<long long>(c.b_index), c.phase, c.contact_gen,
                -static_cast<long long>(c.ox), -static_cast<long long>(c.oy));
    }
    if (end == SEARCH_WRITE_FAILED) output_fail(out.error);
    if (end == SEARCH_READ_FAILED) pattern_error_exit(error);
    output_finish();
    return 0;
}
