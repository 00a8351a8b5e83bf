// tessary: lays the pattern lines (or report lines) read on standard input out
// as a grid of positioned picture blocks on standard output, one block per line.
//
//   tessary [-space N] [-maxcol N]
//
// "-space" (default 50) is the distance between neighbouring blocks, across
// and down; "-maxcol" (default 500) is the x at which a row of blocks wraps.
// A value is read as "%d" reads it: leading blanks and a sign allowed, text
// after the number ignored; a value that is no number leaves the setting as it
// was, and so does an option given last, with no value. The value argument is
// used up either way. Any other argument is skipped without a word.
// A number outside the 32-bit range is refused: status 2.
//
// Every line is read and printed whole, however long.
#include <cstdio>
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

LayoutSettings read_options(int argc, char** argv) {
    LayoutSettings settings = LAYOUT_DEFAULTS;
    for (int i = 1; i < argc; ++i) {
        const LayoutOption* option = find_option(argv[i]);
        if (option == nullptr || i + 1 >= argc) continue;
        const char* value = argv[++i];
        DecimalScan scan = scan_decimal(value);
        if (scan.status == DECIMAL_OUT_OF_RANGE) {
            fail(2, "option %s: value \"%s\" is out of range (%d to %d)", option->name, value,
                 INT32_MIN, INT32_MAX);
        }
        if (scan.status == DECIMAL_OK) settings.*option->field = scan.value;
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    fatal_install_handlers();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);

    LayoutSettings settings = read_options(argc, argv);
    LayoutPosition at{0, 0};
    std::string line;
    while (layout_read_line(stdin, &line)) {
        layout_print_block(stdout, line, at);
        at = layout_advance(at, settings);
        output_check();
    }
    output_finish();
    return 0;
}
