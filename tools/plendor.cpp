// plendor: prints the first pattern of every file named on the command line as
// one pattern line, one line per file, in the order of the arguments. Its
// output, gathered in a file, is a pattern file of many patterns.
//
//   plendor [-h | --help] [-split] [-gap n] [-census] [-cgen n] [--] FILE...
//
// Options come before the file names: "-h" or "--help" prints a usage text
// and stops; "-split" prints every object of the pattern on a line of its own
// in place of the whole pattern (split_objects.h), and "-gap n" sets how far
// apart the cells of one object may be; "-census" prints the pattern's
// census in place of its line, run to settle for at most "-cgen n"
// generations; "--" ends the options. The first
// other argument, and every argument after it, is a file name, one that
// begins with "-" too. No file names print nothing. A file that cannot be
// opened or read stops the program after the lines already printed, with the
// cause on standard error. Every line is written whole, however long.
#include <cstdio>
#include <string>
#include <vector>

#include "cell_table.h"
#include "census.h"
#include "fatal.h"
#include "live_cells.h"
#include "output_sink.h"
#include "pattern_read.h"
#include "pattern_text.h"
#include "plendor_options.h"
#include "split_objects.h"
#include "thread_priority.h"

namespace {

// A refused command line, before any file is read: the message after the
// program's name, status 2.
[[noreturn]] void refuse_command_line(const PlendorOptionsError& error) {
    fail(2, "%s", error.message.c_str());
}

// Stops the program when a write to standard output has failed.
void check_output(const OutputSink& out) {
    if (sink_failed(out)) output_fail(out.error);
}

// Writes layer 1 of the table as one pattern line, in *text.
void print_pattern(OutputSink* out, Cell* table[], std::string* text) {
    pattern_format(1, text, table, CELL_BUCKETS);
    sink_write(out, text->data(), text->size());
    sink_putc(out, '\n');
    check_output(*out);
}

// Writes the census of layer 1.
void print_census(OutputSink* out, Cell* table[], int32_t limit) {
    std::vector<LivePoint> cells;
    live_cells_append(1, table, CELL_BUCKETS, &cells);
    CensusSettings settings;
    settings.settle_limit = limit;
    sink_puts(out, census_text(cells, settings).c_str());
    sink_putc(out, '\n');
    check_output(*out);
}

// Writes layer 1 as the options say: its line or its census.
void print_one(OutputSink* out, Cell* table[], const PlendorOptions& options, std::string* text) {
    if (options.census) {
        print_census(out, table, options.census_limit);
    } else {
        print_pattern(out, table, text);
    }
}

// Writes every object of layer 1 on a line of its own. `scratch` is empty
// before and after.
void print_objects(OutputSink* out, Cell* table[], Cell* scratch[], const PlendorOptions& options,
                   std::string* text) {
    for (const std::vector<LivePoint>& object : split_objects(table, CELL_BUCKETS, 1, options.gap)) {
        for (const LivePoint& c : object) cell_put(c.x, c.y, 1, 1, scratch, CELL_BUCKETS);
        print_one(out, scratch, options, text);
        cells_clear(LAYER_ALL, scratch, CELL_BUCKETS);
    }
}

}  // namespace

int main(int argc, char** argv) {
    fatal_install_handlers();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);

    PlendorOptions options;
    PlendorOptionsError error;
    if (!plendor_options_parse(argc, argv, &options, &error)) refuse_command_line(error);
    if (options.help) {
        fputs(plendor_usage(), stdout);
        output_finish();
        return 0;
    }

    PatternNotes notes;
    // One table for all files: the reader empties it before every pattern.
    CellTable table{};
    CellTable scratch{};  // the object being printed, with -split
    OutputSink out = sink_to_file(stdout);
    std::string text;  // the line being written, kept for its capacity
    for (int i = options.first_file; i < argc; ++i) {
        // Only the first pattern is wanted; the rest of the file is not read.
        PatternError read_error;
        if (!pattern_read_first(argv[i], table.bucket, CELL_BUCKETS, &read_error, &notes)) {
            // The lines of the earlier files are already out, and stay.
            pattern_error_exit(read_error);
        }
        if (options.split) {
            print_objects(&out, table.bucket, scratch.bucket, options, &text);
        } else {
            print_one(&out, table.bucket, options, &text);
        }
    }
    cells_clear(LAYER_ALL, table.bucket, CELL_BUCKETS);
    sink_flush(&out);
    check_output(out);
    output_finish();
    return 0;
}
