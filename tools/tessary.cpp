// tessary: lays the pattern lines (or report lines) read on standard input out
// as a grid of positioned picture blocks on standard output, one block per line.
//
//   tessary [-space N] [-maxcol N]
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
// Every line is read and printed whole, however long. Block positions stay in
// the 32-bit range: when a line's block would stand beyond it, the program
// stops with status 1 and "block position beyond the 32-bit range at input
// line N" on standard error, after the blocks before it. A failed read of
// standard input stops it with status 1 and the cause.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "decimal_scan.h"
#include "fatal.h"
#include "layout.h"
#include "thread_priority.h"

namespace {

struct LayoutOption {
    const char* name;                // the argument exactly, case counting
    int32_t LayoutSettings::*field;  // the setting its value goes to
};

constexpr LayoutOption LAYOUT_OPTIONS[] = {
    {"-space", &LayoutSettings::space},
    {"-maxcol", &LayoutSettings::maxcol},
};

const LayoutOption* find_option(const char* arg) {
    for (const LayoutOption& option : LAYOUT_OPTIONS) {
        if (strcmp(arg, option.name) == 0) return &option;
    }
    return nullptr;
}

bool is_help(const char* arg) { return strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0; }

// The defaults come from LAYOUT_DEFAULTS, so the text cannot fall behind them.
void print_usage(FILE* out) {
    fprintf(out,
            "Usage: tessary [-space N] [-maxcol N] < lines > picture\n"
            "\n"
            "Lays the pattern lines read on standard input (plendor's lines, or quarrix's\n"
            "report lines, whose first field is a pattern line) out as a grid of picture\n"
            "blocks on standard output, one block per line, each introduced by a \"#P x y\"\n"
            "position line. A line's pattern ends at its first space.\n"
            "\n"
            "  -space N    distance between neighbouring blocks, across and down (default %d)\n"
            "  -maxcol N   a row of blocks wraps once the next x would reach N (default %d)\n"
            "  -h, --help  print this text and stop\n"
            "\n"
            "N is a whole decimal integer from %d to %d.\n"
            "\n"
            "Example:\n"
            "  quarrix -pat still.txt glider.txt -gen 100 -filt g | tessary > found.life\n",
            LAYOUT_DEFAULTS.space, LAYOUT_DEFAULTS.maxcol, INT32_MIN, INT32_MAX);
}

LayoutSettings read_options(int argc, char** argv) {
    LayoutSettings settings = LAYOUT_DEFAULTS;
    for (int i = 1; i < argc; ++i) {
        // Arguments are taken in order, so "-h" after a bad argument still
        // reports the bad one.
        if (is_help(argv[i])) {
            print_usage(stdout);
            output_finish();
            exit(0);
        }
        const LayoutOption* option = find_option(argv[i]);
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
                settings.*option->field = number;
                break;
            case DECIMAL_NONE:
                fail(2, "option \"%s\": not an integer: \"%s\"", option->name, value);
            case DECIMAL_OUT_OF_RANGE:
                fail(2, "option \"%s\": number out of range: \"%s\"", option->name, value);
        }
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    fatal_install_handlers();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);

    LayoutSettings settings = read_options(argc, argv);
    LayoutPosition at{0, 0};
    bool at_fits = true;  // false once the position after the last block left the 32-bit range
    uint64_t line_number = 0;
    std::string line;
    while (layout_read_line(stdin, &line)) {
        ++line_number;
        // The position is found right after the block before, but refused only
        // here, when a line needs it: input that ends first is laid out whole.
        if (!at_fits) {
            output_finish();
            fail(1, "block position beyond the 32-bit range at input line %llu",
                 static_cast<unsigned long long>(line_number));
        }
        layout_print_block(stdout, line, at);
        at_fits = layout_advance(at, settings, &at);
        output_check();
    }
    // Without this a failed read would look like the end of the input: a
    // picture cut short with status 0.
    if (ferror(stdin)) {
        int err = errno;
        output_finish();
        fail(1, "error reading standard input: %s", strerror(err));
    }
    output_finish();
    return 0;
}
