// tessary: lays the pattern lines (or report lines) read on standard input out
// as a grid of positioned picture blocks on standard output, one block per line.
//
//   tessary [-space N] [-maxcol N] [-header]
//   tessary -svg [-cell N] [-space N] [-maxcol N]
//   tessary -rle [-space N] [-maxcol N]
//   tessary -h | --help
//
// "-space" (default 50) is the distance between neighbouring blocks, across
// and down; "-maxcol" (default 500) is the x at which a row of blocks wraps.
// Each value is the next argument and must be wholly a decimal integer in the
// 32-bit range (an optional sign, then digits, nothing else); anything else,
// and an option given last with no value, ends the program with status 2 and
// one line on standard error naming the option and the value, before any
// input is read. Options may be repeated; the last one counts. Any other
// argument, a file name too, is refused the way quarrix refuses one:
// "Unknown option: "<argument>"" on standard error, status 2. "-h" or "--help"
// prints a short usage text on standard output and ends with status 0.
//
// The output is the "#P" blocks, as text copied from the lines; with
// "-header" they follow a "#Life 1.05" line, for viewers that want one.
// "-svg" draws the same grid as one SVG document instead (svg_grid.h), its
// cells "-cell" pixels wide (default 4, from 1 to 32, an error otherwise, in
// the same words as a value outside the 32-bit range); "-rle" writes it as one
// RLE document (rle_grid.h). Both read the patterns as cells, so a character
// other than "*", "." and "!" before a line's first space stops the program
// with status 1 and a line naming the input line, the character and where it
// stands. "-svg" with "-rle", "-header" with either, and "-cell" without
// "-svg" are refused with status 2 and a line saying why, before any input is
// read.
//
// Every line is read whole, however long. Block positions stay in the 32-bit
// range: when a line's block would stand beyond it, the program stops with
// status 1 and "block position beyond the 32-bit range at input line N" on
// standard error, after the "#P" blocks before it; a picture, which needs the
// whole input before its first byte, is then not written at all. A failed
// read of standard input stops it with status 1 and the cause.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decimal_scan.h"
#include "fatal.h"
#include "grid_block.h"
#include "layout.h"
#include "output_sink.h"
#include "rle_grid.h"
#include "svg_grid.h"
#include "thread_priority.h"

namespace {

// What the command line asks for. cell is 0 until "-cell" gives it, so that
// "-cell" without "-svg" can be told from the default.
struct TessaryOptions {
    int32_t space;
    int32_t maxcol;
    int32_t cell;
    bool svg;
    bool rle;
    bool header;
};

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

// The defaults and ranges come from the headers, so the text cannot fall
// behind them.
void print_usage(FILE* out) {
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

// Stops with status 2 when the options asked for do not go together; the
// message names the options, so the user knows which one to drop.
void check_combination(const TessaryOptions& options) {
    if (options.svg && options.rle) {
        fail(2, "options \"-svg\" and \"-rle\" cannot be combined: choose one picture format");
    }
    if (options.header && (options.svg || options.rle)) {
        fail(2, "option \"-header\" is for the \"#P\" output, not with \"%s\"",
             options.svg ? "-svg" : "-rle");
    }
    if (options.cell != 0 && !options.svg) fail(2, "option \"-cell\" needs \"-svg\"");
}

TessaryOptions read_options(int argc, char** argv) {
    TessaryOptions options{LAYOUT_DEFAULTS.space, LAYOUT_DEFAULTS.maxcol, 0, false, false, false};
    for (int i = 1; i < argc; ++i) {
        // Arguments are taken in order, so "-h" after a bad argument still
        // reports the bad one.
        if (is_help(argv[i])) {
            print_usage(stdout);
            output_finish();
            exit(0);
        }
        if (const FlagOption* flag = find_flag_option(argv[i])) {
            options.*flag->field = true;
            continue;
        }
        const ValueOption* option = find_value_option(argv[i]);
        // Input comes only from standard input, so a file name is as wrong
        // here as a misspelt option: both would otherwise go unnoticed.
        if (option == nullptr) {
            fprintf(stderr, "Unknown option: \"%s\"\n", argv[i]);
            exit(2);
        }
        if (i + 1 >= argc) fail(2, "option \"%s\" needs 1 argument", option->name);
        const char* value = argv[++i];
        // A value that is not wholly a number is refused rather than read in
        // part: "-space 1e3" meaning 1 would be a silent wrong layout.
        int32_t number = 0;
        switch (parse_int32(value, &number)) {
            case DECIMAL_OK:
                if (number < option->min || number > option->max) {
                    fail(2, "option \"%s\": number out of range: \"%s\"", option->name, value);
                }
                options.*option->field = number;
                break;
            case DECIMAL_NONE:
                fail(2, "option \"%s\": not an integer: \"%s\"", option->name, value);
            case DECIMAL_OUT_OF_RANGE:
                fail(2, "option \"%s\": number out of range: \"%s\"", option->name, value);
        }
    }
    check_combination(options);
    return options;
}

[[noreturn]] void fail_position(uint64_t line_number) {
    output_finish();
    fail(1, "block position beyond the 32-bit range at input line %llu",
         static_cast<unsigned long long>(line_number));
}

// Without this a failed read would look like the end of the input: a
// picture cut short with status 0.
void check_input() {
    if (ferror(stdin)) {
        int err = errno;
        output_finish();
        fail(1, "error reading standard input: %s", strerror(err));
    }
}

// The "#P" blocks go out as each line is read: the program needs no more
// memory than the longest line.
void print_blocks(LayoutSettings settings, bool header) {
    if (header) fputs("#Life 1.05\n", stdout);
    LayoutPosition at{0, 0};
    bool at_fits = true;  // false once the position after the last block left the 32-bit range
    uint64_t line_number = 0;
    std::string line;
    while (layout_read_line(stdin, &line)) {
        ++line_number;
        // The position is found right after the block before, but refused only
        // here, when a line needs it: input that ends first is laid out whole.
        if (!at_fits) fail_position(line_number);
        layout_print_block(stdout, line, at);
        at_fits = layout_advance(at, settings, &at);
        output_check();
    }
    check_input();
}

// A picture's size is known only at the end of the input, and its header
// comes first: the whole grid is read before anything is written.
std::vector<GridBlock> read_grid(LayoutSettings settings) {
    std::vector<GridBlock> blocks;
    LayoutPosition at{0, 0};
    bool at_fits = true;
    uint64_t line_number = 0;
    std::string line;
    while (layout_read_line(stdin, &line)) {
        ++line_number;
        if (!at_fits) fail_position(line_number);
        GridBlock block;
        BlockError error{};
        if (!grid_block_read(line, at, line_number, &block, &error)) {
            // The character is shown as it is only when that is safe on a
            // terminal.
            char shown[8];
            if (error.character >= 0x21 && error.character <= 0x7E && error.character != '"') {
                snprintf(shown, sizeof shown, "\"%c\"", error.character);
            } else {
                snprintf(shown, sizeof shown, "\\x%02X", error.character);
            }
            fail(1, "input line %llu, character %llu: %s is not a cell (\"*\", \".\" or \"!\")",
                 static_cast<unsigned long long>(line_number),
                 static_cast<unsigned long long>(error.column), shown);
        }
        blocks.push_back(std::move(block));
        at_fits = layout_advance(at, settings, &at);
    }
    check_input();
    return blocks;
}

}  // namespace

int main(int argc, char** argv) {
    fatal_install_handlers();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);

    const TessaryOptions options = read_options(argc, argv);
    const LayoutSettings settings{options.space, options.maxcol};
    if (!options.svg && !options.rle) {
        print_blocks(settings, options.header);
        output_finish();
        return 0;
    }
    const std::vector<GridBlock> blocks = read_grid(settings);
    OutputSink sink = sink_to_file(stdout);
    if (options.svg) {
        int32_t cell = options.cell != 0 ? options.cell : SVG_CELL_DEFAULT;
        svg_write_grid(&sink, blocks, SvgSettings{cell, options.space});
    } else {
        rle_write_grid(&sink, blocks);
    }
    sink_flush(&sink);
    if (sink_failed(sink)) output_fail(sink.error);
    output_finish();
    return 0;
}
