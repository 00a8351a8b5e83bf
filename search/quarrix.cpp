// quarrix: the collision searcher.
//
//   quarrix -pat FILE_A FILE_B [options]
//
// For every pattern A of FILE_A, every pattern B of FILE_B and every phase of
// B, every placement at which the two first touch within the window of contact
// generations is printed as a pattern line, or evaluated and reported. With
// -afar only the placements that A and B, coming from a distance, can make;
// with -orient, B in each of its turns and mirror images in turn.
//
// SIGINT and SIGTERM stop the search cleanly: the units written stay whole,
// standard error says how to go on, and the status is 130 or 143.
//
//   quarrix -join [-key] < PARTS
//
// joins the lines of the parts of a split run made with -key (join_lines.h).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "afar_patterns.h"
#include "fatal.h"
#include "glider_classify.h"
#include "glider_run.h"
#include "held_files.h"
#include "join_lines.h"
#include "pattern_text.h"
#include "search_run.h"
#include "search_settings.h"
#include "thread_priority.h"

namespace {

// The one process-wide stop request: set by the signal handler, read by
// the search. A lock-free atomic may be stored from a handler.
std::atomic<bool> stop_requested{false};
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void on_stop_signal(int signal) {
    stop_signal = signal;
    stop_requested.store(true);
}

// SA_RESTART: a write to a slow pipe that the signal lands in goes on
// where it was instead of failing with EINTR; stdio would drop the bytes
// of a failed write, and the stop would look like an output error.
void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// After a stop: which units are written and how to go on.
int say_stopped(const SearchSettings& settings, const SearchReport& report) {
    output_finish();
    const int signal = stop_signal != 0 ? static_cast<int>(stop_signal) : SIGINT;
    int64_t last = report.last_unit;
    PatternError error;
    if (last == 0 && !search_count_units(settings, &last, &error)) last = 0;
    fprintf(stderr, "quarrix: stopped by %s", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    if (settings.summary) {
        // Nothing is out: the summary waits for the last unit.
        fputs("; -summary writes at the end only, and nothing is written: to split the run, run its parts "
              "with -census -key in place of -summary and join their lines with quarrix -join -summary\n",
              stderr);
        return 128 + signal;
    }
    if (report.next_unit > report.first_unit) {
        fprintf(stderr, "; units %lld to %lld are written", static_cast<long long>(report.first_unit),
                static_cast<long long>(report.next_unit - 1));
    } else {
        fputs("; no unit is written", stderr);
    }
    const long long k = static_cast<long long>(report.next_unit);
    const long long lines = static_cast<long long>(report.next_unit_lines_out);
    const bool distinct = settings.format.distinct;
    if (lines > 0) {
        // A long unit passes its lines on as they come; those are out.
        if (distinct) {
            fprintf(stderr, ", and part of unit %lld", k);
        } else {
            fprintf(stderr, ", and the first %lld lines of unit %lld", lines, k);
        }
    }
    if (last != 0 && report.next_unit > last) {
        fputc('\n', stderr);
    } else if (distinct && !settings.format.key) {
        // Lines without their keys cannot be joined to a later run's: the
        // run again gives the same lines, of which these are the first.
        const long long out = static_cast<long long>(report.distinct_lines);
        fprintf(stderr,
                "; -distinct lines without -key cannot be joined to another run's: to go on, run the "
                "same command again and append its output from its line %lld on (tail -n +%lld)\n",
                out + 1, out + 1);
    } else {
        fprintf(stderr, "; to go on, run the same command with -units %lld %lld", k, static_cast<long long>(last));
        // -units and -shard do not go together: the range takes the shard's place.
        if (settings.shards != 0) fprintf(stderr, " in place of -shard %d/%d", settings.shard, settings.shards);
        if (distinct) {
            // The part of unit k already out is written again, and the join drops it.
            fputs(" and join the two outputs, this one first: cat THIS NEXT | quarrix -join -key\n", stderr);
        } else {
            fputs(" and append its output", stderr);
            if (lines > 0) fprintf(stderr, " from its line %lld on (tail -n +%lld)", lines + 1, lines + 1);
            fputc('\n', stderr);
        }
    }
    return 128 + signal;
}

// -join: the split run's lines on standard input, joined on standard output.
int run_join(const SearchSettings& settings) {
    if (settings.file_a != nullptr) {
        fail(2, "option \"-join\" reads report lines on standard input and takes no \"-pat\"");
    }
    OutputSink out = sink_to_file(stdout);
    JoinReport report;
    const JoinOutput output = settings.summary ? JOIN_SUMMARY : settings.format.key ? JOIN_LINES_AND_KEYS : JOIN_LINES;
    switch (join_lines(stdin, &out, output, &report)) {
        case JOIN_NO_KEY:
            output_finish();
            fail(1, "standard input line %llu has no key field: join the lines of runs made with -key",
                 static_cast<unsigned long long>(report.line));
        case JOIN_NO_CENSUS:
            output_finish();
            fail(1, "standard input line %llu has no census field: join for a summary the lines of runs made "
                 "with -census -key", static_cast<unsigned long long>(report.line));
        case JOIN_READ_FAILED:
            output_finish();
            fail(1, "error reading standard input: %s", strerror(report.error));
        case JOIN_WRITE_FAILED:
            output_fail(out.error);
        case JOIN_DONE:
            break;
    }
    output_finish();
    return 0;
}

// A refused command line, before anything is read: the message alone for
// an unknown argument, after the program's name otherwise; status 2.
[[noreturn]] void refuse_command_line(const SettingsError& error) {
    if (error.failure == SETTINGS_UNKNOWN_OPTION) {
        fprintf(stderr, "%s\n", error.message.c_str());
        exit(2);
    }
    fail(2, "%s", error.message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    fatal_install_handlers();
    SearchSettings settings;
    SettingsError error;
    if (!search_settings_parse(argc, argv, &settings, &error)) refuse_command_line(error);
    if (settings.help) {
        fputs(search_usage(), stdout);
        output_finish();
        return 0;
    }
    if (settings.join) return run_join(settings);
    if (settings.file_a == nullptr && settings.gliders == 0 && settings.classify_file == nullptr) {
        fputs("No files given\nTry 'quarrix -h' for the options.\n", stderr);
        return 2;
    }
    SetThreadPriority(GetCurrentThread(), settings.priority);
    if (!search_settings_finish(&settings, &error)) refuse_command_line(error);
    PatternNotes notes;
    settings.notes = &notes;
    // Pipes and /dev/stdin read once, here: the run reads its files more
    // than once.
    HeldFiles held;
    {
        PatternError read_error;
        if (!held_files_read({settings.file_a, settings.file_b, settings.test1_file, settings.test2_file,
                              settings.classify_file},
                             &held, &read_error)) {
            pattern_error_exit(read_error);
        }
    }
    settings.held = &held;
    if (settings.unit_last != 0 && settings.gliders == 0) {
        // -units past the last unit is refused: the run needs its unit count.
        int64_t units = 0;
        PatternError read_error;
        if (!search_count_units(settings, &units, &read_error)) pattern_error_exit(read_error);
        if (!search_settings_check_units(settings, units, &error)) refuse_command_line(error);
    }
    if (settings.afar) {
        std::string refusal;
        PatternError read_error;
        const AfarCheck check = afar_patterns_check(settings, &refusal, &read_error);
        if (check == AFAR_READ_FAILED) pattern_error_exit(read_error);
        if (check == AFAR_PATTERN_REFUSED) fail(2, "%s", refusal.c_str());
    }
    if (settings.classify_file != nullptr) {
        OutputSink out = sink_to_file(stdout);
        PatternError read_error;
        if (!glider_classify_file(settings, &out, &read_error)) pattern_error_exit(read_error);
        if (sink_failed(out)) output_fail(out.error);
        output_finish();
        return 0;
    }
    catch_stop_signals();
    OutputSink out = sink_to_file(stdout);
    SearchReport report;
    const SearchEnd end = settings.gliders != 0 ? glider_run(settings, &out, &stop_requested, &report)
                                                : search_run(settings, &out, &stop_requested, &report);
    switch (end) {
        case SEARCH_WRITE_FAILED:
            output_fail(out.error);
        case SEARCH_READ_FAILED:
            pattern_error_exit(report.error);
        case SEARCH_STOPPED:
            // Workers still inside a collision are not waited for.
            _Exit(say_stopped(settings, report));
        case SEARCH_DONE:
            break;
    }
    output_finish();
    return 0;
}
