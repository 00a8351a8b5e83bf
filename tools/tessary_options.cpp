#include "tessary_options.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "decimal_scan.h"
#include "format_text.h"
#include "layout.h"
#include "svg_grid.h"

namespace {

struct ValueOption {
    const char* name;                // the argument exactly, case counting
    int32_t TessaryOptions::*field;  // the setting its value goes to
    int32_t min, max;                // the values allowed
};

constexpr ValueOption VALUE_OPTIONS[] = {
    {"-space", &TessaryOptions::space, INT32_MIN, INT32_MAX},
    {"-maxcol", &TessaryOptions::maxcol, INT32_MIN, INT32_MAX},
    {"-cell", &TessaryOptions::cell, SVG_CELL_MIN, SVG_CELL_MAX},
};

struct FlagOption {
    const char* name;
    bool TessaryOptions::*field;
};

constexpr FlagOption FLAG_OPTIONS[] = {
    {"-svg", &TessaryOptions::svg},
    {"-rle", &TessaryOptions::rle},
    {"-header", &TessaryOptions::header},
};

const ValueOption* find_value_option(const char* arg) {
    for (const ValueOption& option : VALUE_OPTIONS) {
        if (strcmp(arg, option.name) == 0) return &option;
    }
    return nullptr;
}

const FlagOption* find_flag_option(const char* arg) {
    for (const FlagOption& option : FLAG_OPTIONS) {
        if (strcmp(arg, option.name) == 0) return &option;
    }
    return nullptr;
}

bool is_help(const char* arg) { return strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0; }

// Sets *error to the refusal of a known option, in the words that follow the
// program's name on tessary's standard error; false, for the caller to
// return. The parser only says what is wrong: tessary's main prints it and
// exits, so that a fuzz target or a test can read any command line in one
// process.
bool refuse(TessaryOptionsError* error, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool refuse(TessaryOptionsError* error, const char* format, ...) {
    va_list args;
    va_start(args, format);
    error->failure = TESSARY_BAD_OPTION;
    error->message = format_text(format, args);
    va_end(args);
    return false;
}

// Refuses options that do not go together; the message names the options,
// so the user knows which one to drop.
bool check_combination(const TessaryOptions& options, TessaryOptionsError* error) {
    if (options.svg && options.rle) {
        return refuse(error, "options \"-svg\" and \"-rle\" cannot be combined: choose one picture format");
    }
    if (options.header && (options.svg || options.rle)) {
        return refuse(error, "option \"-header\" is for the \"#P\" output, not with \"%s\"",
                      options.svg ? "-svg" : "-rle");
    }
    if (options.cell != 0 && !options.svg) return refuse(error, "option \"-cell\" needs \"-svg\"");
    return true;
}

}  // namespace

bool tessary_options_parse(int argc, char** argv, TessaryOptions* options, TessaryOptionsError* error) {
    *options = TessaryOptions{};
    *error = TessaryOptionsError{};
    for (int i = 1; i < argc; ++i) {
        // Arguments are taken in order, so "-h" after a bad argument still
        // reports the bad one.
        if (is_help(argv[i])) {
            options->help = true;
            return true;
        }
        if (const FlagOption* flag = find_flag_option(argv[i])) {
            options->*flag->field = true;
            continue;
        }
        const ValueOption* option = find_value_option(argv[i]);
        // Input comes only from standard input, so a file name is as wrong
        // here as a misspelt option: both would otherwise go unnoticed.
        if (option == nullptr) {
            error->failure = TESSARY_UNKNOWN_OPTION;
            error->message = std::string("Unknown option: \"") + argv[i] + "\"";
            return false;
        }
        if (i + 1 >= argc) return refuse(error, "option \"%s\" needs 1 argument", option->name);
        const char* value = argv[++i];
        // A value that is not wholly a number is refused rather than read in
        // part: "-space 1e3" meaning 1 would be a silent wrong layout.
        int32_t number = 0;
        switch (parse_int32(value, &number)) {
            case DECIMAL_OK:
                if (number < option->min || number > option->max) {
                    return refuse(error, "option \"%s\": number out of range: \"%s\"", option->name, value);
                }
                options->*option->field = number;
                break;
            case DECIMAL_NONE:
                return refuse(error, "option \"%s\": not an integer: \"%s\"", option->name, value);
            case DECIMAL_OUT_OF_RANGE:
                return refuse(error, "option \"%s\": number out of range: \"%s\"", option->name, value);
        }
    }
    return check_combination(*options, error);
}

// The defaults and ranges come from the headers, so the text cannot fall
// behind them.
void tessary_print_usage(FILE* out) {
    fprintf(out,
            "Usage: tessary [-space N] [-maxcol N] [-header] < lines > picture.life\n"
            "       tessary -svg [-cell N] [-space N] [-maxcol N] < lines > picture.svg\n"
            "       tessary -rle [-space N] [-maxcol N] < lines > picture.rle\n"
            "\n"
            "Lays the pattern lines read on standard input (plendor's lines, or quarrix's\n"
            "report lines, whose first field is a pattern line) out as a grid of picture\n"
            "blocks on standard output, one block per line, each introduced by a \"#P x y\"\n"
            "position line. A line's pattern ends at its first space.\n"
            "\n"
            "  -space N    distance between neighbouring blocks, across and down (default %d)\n"
            "  -maxcol N   a row of blocks wraps once the next x would reach N (default %d)\n"
            "  -header     start the output with a \"#Life 1.05\" line\n"
            "  -svg        draw the grid as one SVG document, each block framed and captioned\n"
            "              with its line's fields (population, class, census, ...)\n"
            "  -cell N     with -svg: cell size in pixels, from %d to %d (default %d)\n"
            "  -rle        write the grid as one RLE document, its blocks named in comments\n"
            "  -h, --help  print this text and stop\n"
            "\n"
            "N is a whole decimal integer from %d to %d.\n"
            "-svg and -rle read the patterns as cells: \"*\" live, \".\" dead, \"!\" a row's\n"
            "end, and nothing else.\n"
            "\n"
            "Example:\n"
            "  quarrix -pat still.txt glider.txt -gen 100 -filt g | tessary > found.life\n"
            "  quarrix -pat still.txt glider.txt -gen 100 -filt g | tessary -svg > found.svg\n",
            LAYOUT_DEFAULTS.space, LAYOUT_DEFAULTS.maxcol, SVG_CELL_MIN, SVG_CELL_MAX,
            SVG_CELL_DEFAULT, INT32_MIN, INT32_MAX);
}
