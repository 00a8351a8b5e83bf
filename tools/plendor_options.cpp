/*
 * Parses the front of a command line by describing the options in a table and handing that table
 * to option_table_parse, which works through the arguments. Rows that yield something carry a
 * pointer into the caller's PlendorOptions, so results land there directly and no copying step
 * follows. The struct is reset to its defaults before the table is built, so an option that is not
 * given keeps its default and nothing stays from an earlier call.
 */
#include "plendor_options.h"

#include "option_table.h"
#include "split_objects.h"

namespace {

// The numbers in this text are typed out, not derived: 2 and 16 repeat SPLIT_GAP_DEFAULT and
// SPLIT_GAP_MAX, and 1000 repeats the initial census_limit, so they must change together.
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

}  // namespace

bool plendor_options_parse(int argc, char** argv, PlendorOptions* options, PlendorOptionsError* error) {
    *options = PlendorOptions{};
    PlendorOptions* o = options;
    // Built anew on each call because its rows point into this call's *options. -h and -split both
    // raise a flag, but OPTION_HELP also stops the reading.
    const OptionSpec table[] = {
        {.name = "-h", .kind = OPTION_HELP, .arguments = 0, .flag = &o->help},
        {.name = "--help", .kind = OPTION_HELP, .arguments = 0, .flag = &o->help},
        {.name = "-split", .kind = OPTION_SET, .arguments = 0, .flag = &o->split},
        {.name = "-gap", .kind = OPTION_INT, .arguments = 1, .number = &o->gap, .min = 1,
         .max = SPLIT_GAP_MAX, .bounds = OPTION_BOUNDS_BETWEEN},
        {.name = "-census", .kind = OPTION_SET, .arguments = 0, .flag = &o->census},
        {.name = "-cgen", .kind = OPTION_INT, .arguments = 1, .number = &o->census_limit, .min = 0,
         .bounds = OPTION_BOUNDS_NEGATIVE},
        {.name = "--", .kind = OPTION_END, .arguments = 0},
    };
    // The first argument that is no option is the first file name.
    return option_table_parse(table, OPTION_STRAY_ENDS, argc, argv, &options->first_file, error);
}

const char* plendor_usage() {
    return USAGE;
}
