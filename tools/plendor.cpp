// plendor: prints the first pattern of every file named on the command line as
// one pattern line, one line per file, in the order of the arguments. Its
// output, gathered in a file, is a pattern file of many patterns.
//
//   plendor [-h | --help] [-split] [-gap n] [--] FILE...
//
// Options come before the file names: "-h" or "--help" prints a usage text
// and stops; "-split" prints every object of the pattern on a line of its own
// in place of the whole pattern (split_objects.h), and "-gap n" sets how far
// apart the cells of one object may be; "--" ends the options. The first
// other argument, and every argument after it, is a file name, one that
// begins with "-" too. No file names print nothing. A file that cannot be
// opened or read stops the program after the lines already printed, with the
// cause on standard error. A line cut at the writer's limit is said once on
// standard error, naming its file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cell_table.h"
#include "census.h"
#include "decimal_scan.h"
#include "fatal.h"
#include "pattern_read.h"
#include "pattern_text.h"
#include "split_objects.h"
#include "thread_priority.h"

namespace {

const char USAGE[] =
    "Usage: plendor [-split] [-gap n] [-census [-cgen n]] [--] FILE... > list.txt\n"
    "\n"
    "Prints the first pattern of each file as one pattern line (rows of \"*\" live\n"
    "and \".\" dead, each closed by \"!\"), one line per file in the order given, so\n"
    "that many patterns can be gathered in one pattern file for quarrix. Files may\n"
    "be pattern files of quarrix, RLE, plaintext (.cells), Life 1.05 or Life 1.06.\n"
    "\n"
    "  -h, --help  print this text and stop\n"
    "  -split      cut each pattern into its objects and print one line per object,\n"
    "              top to bottom, then left to right, by each object's first cell\n"
    "  -gap n      cells at most n apart across and down are one object (default 2,\n"
    "              at most 16)\n"
    "  -census     print, in place of the pattern line, the census of the pattern:\n"
    "              what it settles into, object by object, as apgcodes joined by\n"
    "              \"+\" (xs4_33 block, xq4_153 glider, ...), \"empty\" for nothing\n"
    "  -cgen n     generations the census runs the pattern to settle it (default\n"
    "              1000); what has not settled by then is unsettled_<population>\n"
    "  --          end of options: every later argument is a file name\n"
    "\n"
    "Examples:\n"
    "  plendor examples/still_lifes/*.txt > still.txt\n"
    "  plendor -split still-lifes.rle > objects.txt\n"
    "  plendor -census examples/methuselahs/r_pentomino.txt\n";

struct PlendorOptions {
    bool help = false;
    bool split = false;
    int32_t gap = SPLIT_GAP_DEFAULT;
    bool census = false;
    int32_t census_limit = 1000;
};

enum OptionKind { OPTION_HELP, OPTION_SPLIT, OPTION_GAP, OPTION_CENSUS, OPTION_CENSUS_LIMIT, OPTION_END };

struct OptionSpec {
    const char* name;
    OptionKind kind;
    int arguments;
};

const OptionSpec OPTIONS[] = {
    {"-h", OPTION_HELP, 0},
    {"--help", OPTION_HELP, 0},
    {"-split", OPTION_SPLIT, 0},
    {"-gap", OPTION_GAP, 1},
    {"-census", OPTION_CENSUS, 0},
    {"-cgen", OPTION_CENSUS_LIMIT, 1},
    {"--", OPTION_END, 0},
};

const OptionSpec* find_option(const char* arg) {
    for (const OptionSpec& option : OPTIONS) {
        if (strcmp(arg, option.name) == 0) return &option;
    }
    return nullptr;
}

int32_t gap_argument(const char* name, const char* argument) {
    int32_t gap = 0;
    const DecimalStatus status = parse_int32(argument, &gap);
    if (status == DECIMAL_NONE) fail(2, "option \"%s\": not an integer: \"%s\"", name, argument);
    if (status != DECIMAL_OK || gap < 1 || gap > SPLIT_GAP_MAX) {
        fail(2, "option \"%s\" must lie between 1 and %d: \"%s\"", name, SPLIT_GAP_MAX, argument);
    }
    return gap;
}

// A census limit: a whole decimal integer, not negative.
int32_t count_argument(const char* name, const char* argument) {
    int32_t value = 0;
    const DecimalStatus status = parse_int32(argument, &value);
    if (status == DECIMAL_NONE) fail(2, "option \"%s\": not an integer: \"%s\"", name, argument);
    if (status == DECIMAL_OUT_OF_RANGE) fail(2, "option \"%s\": number out of range: \"%s\"", name, argument);
    if (value < 0) fail(2, "option \"%s\" must not be negative: \"%s\"", name, argument);
    return value;
}

// Reads the options at the front of argv into *options; returns the index of
// the first file name. Stops at "-h" (options->help), at "--" and at the
// first argument that is no option.
int read_options(int argc, char** argv, PlendorOptions* options) {
    int i = 1;
    while (i < argc) {
        const OptionSpec* option = find_option(argv[i]);
        if (option == nullptr) break;
        if (i + option->arguments >= argc) {
            fail(2, "option \"%s\" needs %d argument%s", option->name, option->arguments,
                 option->arguments == 1 ? "" : "s");
        }
        switch (option->kind) {
            case OPTION_HELP:
                options->help = true;
                return i + 1;
            case OPTION_SPLIT:
                options->split = true;
                break;
            case OPTION_GAP:
                options->gap = gap_argument(option->name, argv[i + 1]);
                break;
            case OPTION_CENSUS:
                options->census = true;
                break;
            case OPTION_CENSUS_LIMIT:
                options->census_limit = count_argument(option->name, argv[i + 1]);
                break;
            case OPTION_END:
                return i + 1;
        }
        i += 1 + option->arguments;
    }
    return i;
}

// Prints layer 1 of the table as one pattern line; true when the writer cut it.
bool print_pattern(Cell* table[]) {
    char text[PATTERN_TEXT_SIZE];
    bool cut = false;
    printf("%s\n", pattern_format(1, text, table, CELL_BUCKETS, &cut));
    output_check();
    return cut;
}

// Prints the census of layer 1; never cut.
bool print_census(Cell* table[], int32_t limit) {
    std::vector<CensusPoint> cells;
    cells_each(table, CELL_BUCKETS, [&](const Cell& c) {
        if (c.layer == 1 && c.value != 0) cells.push_back({c.x, c.y});
        return true;
    });
    CensusSettings settings;
    settings.settle_limit = limit;
    printf("%s\n", census_text(cells, settings).c_str());
    output_check();
    return false;
}

// Prints layer 1 as the options say: its line or its census.
bool print_one(Cell* table[], const PlendorOptions& options) {
    return options.census ? print_census(table, options.census_limit) : print_pattern(table);
}

// Prints every object of layer 1 on a line of its own; true when the writer
// cut any of them. `scratch` is empty before and after.
bool print_objects(Cell* table[], Cell* scratch[], const PlendorOptions& options) {
    bool cut = false;
    for (const std::vector<SplitCell>& object : split_objects(table, CELL_BUCKETS, 1, options.gap)) {
        for (const SplitCell& c : object) cell_put(c.x, c.y, 1, 1, scratch, CELL_BUCKETS);
        cut = print_one(scratch, options) || cut;
        cells_clear(LAYER_ALL, scratch, CELL_BUCKETS);
    }
    return cut;
}

}  // namespace

int main(int argc, char** argv) {
    fatal_install_handlers();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);

    PlendorOptions options;
    const int first = read_options(argc, argv, &options);
    if (options.help) {
        fputs(USAGE, stdout);
        output_finish();
        return 0;
    }

    // One table for all files: the reader empties it before every pattern.
    CellTable table{};
    CellTable scratch{};  // the object being printed, with -split
    bool cut_said = false;
    for (int i = first; i < argc; ++i) {
        // Only the first pattern is wanted; the rest of the file is not read.
        PatternError error;
        if (!pattern_read_first(argv[i], table.bucket, CELL_BUCKETS, &error)) {
            // The lines of the earlier files are already out, and stay.
            pattern_error_exit(error);
        }
        const bool cut = options.split ? print_objects(table.bucket, scratch.bucket, options)
                                       : print_one(table.bucket, options);
        if (cut && !cut_said) {
            fflush(stdout);
            fprintf(stderr,
                    "plendor: %s: pattern line cut at the limit of %d characters; later cuts are "
                    "not reported\n",
                    argv[i], PATTERN_LINE_LIMIT);
            cut_said = true;
        }
    }
    cells_clear(LAYER_ALL, table.bucket, CELL_BUCKETS);
    output_finish();
    return 0;
}
