/*
 * Turns the front of a command line into a filled options struct, or into one refusal message. The
 * parser walks argv from index 1, looks each argument up in a static table and lets a switch store
 * the result; number-taking options go through a reader that checks the range first. Every refusal
 * is built in one helper that returns false, and that false passes straight up to the caller.
 * Nothing here prints or exits, and both output structs are reset at the start of a parse.
 */
#include "plendor_options.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "decimal_scan.h"
#include "format_text.h"
#include "split_objects.h"

namespace {

// The defaults and the gap limit are typed into this text by hand, so a change to
// SPLIT_GAP_DEFAULT, SPLIT_GAP_MAX or the default census_limit must be repeated here.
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

enum OptionKind { OPTION_HELP, OPTION_SPLIT, OPTION_GAP, OPTION_CENSUS, OPTION_CENSUS_LIMIT, OPTION_END };

struct OptionSpec {
    const char* name;
    OptionKind kind;
    // How many argv entries after the name belong to the option; the parser uses it both to check
    // that they exist and to step over them.
    int arguments;
};

// Names are compared whole, so the order of rows does not matter. A new option needs a row here
// and a case in the parser's switch.
const OptionSpec OPTIONS[] = {
    {"-h", OPTION_HELP, 0},
    {"--help", OPTION_HELP, 0},
    {"-split", OPTION_SPLIT, 0},
    {"-gap", OPTION_GAP, 1},
    {"-census", OPTION_CENSUS, 0},
    {"-cgen", OPTION_CENSUS_LIMIT, 1},
    {"--", OPTION_END, 0},
};

// Null means "not an option", which the parser takes as the first file name. A near miss such as
// "-gap3" or "-Split" therefore ends the options instead of being refused.
const OptionSpec* find_option(const char* arg) {
    for (const OptionSpec& option : OPTIONS) {
        if (strcmp(arg, option.name) == 0) return &option;
    }
    return nullptr;
}

// Sets *error to the refusal of an option, in the words that follow the
// program's name on plendor's standard error; false, for the caller to
// return. The parser only says what is wrong: plendor's main prints it and
// exits, so that a fuzz target or a test can read any command line in one
// process.
bool refuse(PlendorOptionsError* error, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool refuse(PlendorOptionsError* error, const char* format, ...) {
    va_list args;
    va_start(args, format);
    error->failure = PLENDOR_BAD_OPTION;
    error->message = format_text(format, args);
    va_end(args);
    return false;
}

// A split distance: a whole decimal integer, 1..SPLIT_GAP_MAX. Beyond the
// 32-bit range is outside that range too, and said the same way.
bool read_gap(const char* name, const char* argument, int32_t* gap, PlendorOptionsError* error) {
    int32_t value = 0;
    const DecimalStatus status = parse_int32(argument, &value);
    if (status == DECIMAL_NONE) return refuse(error, "option \"%s\": not an integer: \"%s\"", name, argument);
    // The status is tested before the value, so a number beyond 32 bits is refused without relying
    // on what `value` holds. With a maximum of 16, "17" parses well and is refused here.
    if (status != DECIMAL_OK || value < 1 || value > SPLIT_GAP_MAX) {
        return refuse(error, "option \"%s\" must lie between 1 and %d: \"%s\"", name, SPLIT_GAP_MAX,
                      argument);
    }
    *gap = value;
    return true;
}

// A census limit: a whole decimal integer, not negative.
bool read_count(const char* name, const char* argument, int32_t* count, PlendorOptionsError* error) {
    int32_t value = 0;
    const DecimalStatus status = parse_int32(argument, &value);
    if (status == DECIMAL_NONE) return refuse(error, "option \"%s\": not an integer: \"%s\"", name, argument);
    if (status == DECIMAL_OUT_OF_RANGE) {
        return refuse(error, "option \"%s\": number out of range: \"%s\"", name, argument);
    }
    // Zero passes. *count is written only after every check, so a refused argument leaves it as it
    // was.
    if (value < 0) return refuse(error, "option \"%s\" must not be negative: \"%s\"", name, argument);
    *count = value;
    return true;
}

}  // namespace

bool plendor_options_parse(int argc, char** argv, PlendorOptions* options, PlendorOptionsError* error) {
    *options = PlendorOptions{};
    *error = PlendorOptionsError{};
    int i = 1;
    while (i < argc) {
        const OptionSpec* option = find_option(argv[i]);
        if (option == nullptr) break;
        // For "plendor -gap", argc is 2 and i is 1, so 1 + 1 >= 2 refuses. An option without a
        // value can never fail this, since i < argc.
        if (i + option->arguments >= argc) {
            return refuse(error, "option \"%s\" needs %d argument%s", option->name, option->arguments,
                          option->arguments == 1 ? "" : "s");
        }
        switch (option->kind) {
            case OPTION_HELP:
                options->help = true;
                // Later arguments are not looked at, so a bad option after -h goes unreported,
                // while one before it has already been refused.
                options->first_file = i + 1;
                return true;
            case OPTION_SPLIT:
                options->split = true;
                break;
            case OPTION_GAP:
                // The check above guarantees that argv[i + 1] exists.
                if (!read_gap(option->name, argv[i + 1], &options->gap, error)) return false;
                break;
            case OPTION_CENSUS:
                options->census = true;
                break;
            case OPTION_CENSUS_LIMIT:
                if (!read_count(option->name, argv[i + 1], &options->census_limit, error)) return false;
                break;
            case OPTION_END:
                options->first_file = i + 1;
                return true;
        }
        // Steps over the name and its value: "-gap 3" at index 1 continues at 3.
        i += 1 + option->arguments;
    }
    // Either the index of the first non-option, or argc when the arguments ran out, which leaves
    // no file names.
    options->first_file = i;
    return true;
}

const char* plendor_usage() {
    return USAGE;
}
