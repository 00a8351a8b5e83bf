/*
 * Turns the command line into a filled TessaryOptions or a single error, and prints the usage
 * text. Parsing has two stages: a table whose entries point into the caller's struct drives
 * option_table_parse, then the finished values are checked against one another. The second stage
 * runs only if the first succeeds and no help was asked for. Both stages rely on the struct's
 * initial values lying outside the accepted range to mean "not given": 0 for -cell and -1 for
 * -spread.
 */
#include "tessary_options.h"

#include <cstdint>
#include <cstdio>

#include "layout.h"
#include "option_table.h"
#include "svg_grid.h"

namespace {

// Refuses options that do not go together; the message names the options,
// so the user knows which one to drop.
bool check_combination(const TessaryOptions& options, TessaryOptionsError* error) {
    // This pair has to be tested first, because the next message can name only one of the two.
    // With all three formats given, this is the clash reported.
    if (options.svg && options.rle) {
        return option_refuse(error,
                             "options \"-svg\" and \"-rle\" cannot be combined: choose one picture format");
    }
    // At most one of svg and rle is set by now, so "not svg" in the message means rle. Past this
    // test at most one of the three formats is set, which the checks below depend on.
    if (options.html && (options.svg || options.rle)) {
        return option_refuse(error, "options \"-html\" and \"%s\" cannot be combined: choose one output",
                             options.svg ? "-svg" : "-rle");
    }
    // Null stands for the "#P" output, the only one that takes -header.
    const char* picture = options.svg ? "-svg" : options.rle ? "-rle" : options.html ? "-html" : nullptr;
    if (options.header && picture != nullptr) {
        return option_refuse(error, "option \"-header\" is for the \"#P\" output, not with \"%s\"",
                             picture);
    }
    // Zero can mean "not given" because the table's minimum, SVG_CELL_MIN, is 1: a typed "-cell 0"
    // never gets this far. "-cell 8" without -svg is refused even though 8 is the default size.
    if (options.cell != 0 && !options.svg) return option_refuse(error, "option \"-cell\" needs \"-svg\"");
    // The test is >= 0, not != 0, since "-spread 0" is a real request: 2*0+1 asks for one dead
    // cell between patterns.
    if (options.spread >= 0 && (options.svg || options.html)) {
        return option_refuse(error, "option \"-spread\" is for the \"#P\" and \"-rle\" output, not with \"%s\"",
                             options.svg ? "-svg" : "-html");
    }
    // Spreading multiplies the spacing by a whole factor, and 0 times any factor is still 0, so no
    // factor could separate the blocks.
    if (options.spread >= 0 && options.space == 0) {
        return option_refuse(error, "option \"-spread\" needs a \"-space\" other than 0");
    }
    return true;
}

}  // namespace

// The struct is reset before anything is read, so one that was used earlier carries no old values
// into this parse.
bool tessary_options_parse(int argc, char** argv, TessaryOptions* options, TessaryOptionsError* error) {
    *options = TessaryOptions{};
    // The table below stores addresses inside the caller's struct, so parsed values land there
    // directly and nothing is copied back afterwards.
    TessaryOptions* o = options;
    // A value that is not wholly a number is refused rather than read in
    // part: "-space 1e3" meaning 1 would be a silent wrong layout.
    const OptionSpec table[] = {
        {.name = "-space", .kind = OPTION_INT, .arguments = 1, .number = &o->space},
        {.name = "-maxcol", .kind = OPTION_INT, .arguments = 1, .number = &o->maxcol},
        {.name = "-cell", .kind = OPTION_INT, .arguments = 1, .number = &o->cell, .min = SVG_CELL_MIN,
         .max = SVG_CELL_MAX},
        {.name = "-svg", .kind = OPTION_SET, .arguments = 0, .flag = &o->svg},
        {.name = "-rle", .kind = OPTION_SET, .arguments = 0, .flag = &o->rle},
        {.name = "-html", .kind = OPTION_SET, .arguments = 0, .flag = &o->html},
        {.name = "-spread", .kind = OPTION_INT, .arguments = 1, .number = &o->spread, .min = 0,
         .bounds = OPTION_BOUNDS_NEGATIVE},
        {.name = "-header", .kind = OPTION_SET, .arguments = 0, .flag = &o->header},
        {.name = "-h", .kind = OPTION_HELP, .arguments = 0, .flag = &o->help},
        {.name = "--help", .kind = OPTION_HELP, .arguments = 0, .flag = &o->help},
    };
    // Input comes only from standard input, so a file name is as wrong here
    // as a misspelt option: both would otherwise go unnoticed.
    if (!option_table_parse(table, OPTION_STRAY_REFUSED, argc, argv, nullptr, error)) return false;
    // Arguments are taken in order, so "-h" after a bad argument still
    // reports the bad one, and "-h" after a clash of formats hides it.
    if (options->help) return true;
    // Checking after the whole line is read makes the order of options irrelevant: "-cell 4 -svg"
    // passes just as "-svg -cell 4" does.
    return check_combination(*options, error);
}

// The defaults and ranges come from the headers, so the text cannot fall
// behind them.
void tessary_print_usage(FILE* out) {
    // The seven values after the text are matched to its %d marks by position alone: two layout
    // defaults, the cell minimum, maximum and default, then the integer limits. A mark added or
    // moved in the text needs its value added or moved likewise, and a literal percent sign must
    // be doubled.
    fprintf(out,
            "Usage: tessary [-space N] [-maxcol N] [-spread G] [-header] < lines > picture.life\n"
            "       tessary -svg [-cell N] [-space N] [-maxcol N] < lines > picture.svg\n"
            "       tessary -rle [-space N] [-maxcol N] [-spread G] < lines > picture.rle\n"
            "       tessary -html < lines > report.html\n"
            "\n"
            "Lays the pattern lines read on standard input (plendor's lines, or quarrix's\n"
            "report lines, whose first field is a pattern line) out as a grid of picture\n"
            "blocks on standard output, one block per line, each introduced by a \"#P x y\"\n"
            "position line. A line's pattern ends at its first space.\n"
            "\n"
            "  -space N    distance between neighbouring blocks, across and down (default %d)\n"
            "  -maxcol N   a row of blocks wraps once the next x would reach N (default %d)\n"
            "  -spread G   multiply -space and -maxcol by the least whole number that leaves\n"
            "              2G+1 dead cells between any two patterns: run for G generations,\n"
            "              each block evolves as it would alone. Results that send gliders\n"
            "              or other ships out (or grow) can reach other blocks after that;\n"
            "              the rest never do. Reads the whole input first\n"
            "  -header     start the output with a \"#Life 1.05\" line\n"
            "  -svg        draw the grid as one SVG document: each block the collision and,\n"
            "              beside it, what it leaves, captioned with its line's fields\n"
            "              (population, class, census, ...)\n"
            "  -cell N     with -svg: cell size in pixels, from %d to %d (default %d)\n"
            "  -rle        write the grid as one RLE document, its blocks named in comments\n"
            "  -html       write one self-contained HTML report: a summary of the outcomes\n"
            "              (census, else class) with their counts, the grid of results\n"
            "              filtered by outcome, and each result run in the page\n"
            "  -h, --help  print this text and stop\n"
            "\n"
            "N is a whole decimal integer from %d to %d; G one from 0.\n"
            "-svg, -rle and -html read the patterns as cells: \"*\" live, \".\" dead, \"!\" a\n"
            "row's end, and nothing else.\n"
            "\n"
            "Example:\n"
            "  quarrix -pat still.txt glider.txt -gen 100 -filt g | tessary > found.life\n"
            "  quarrix -pat still.txt glider.txt -gen 100 -filt g | tessary -svg > found.svg\n"
            "  quarrix -pat still.txt glider.txt -gen 100 -census | tessary -html > found.html\n",
            LAYOUT_DEFAULTS.space, LAYOUT_DEFAULTS.maxcol, SVG_CELL_MIN, SVG_CELL_MAX,
            SVG_CELL_DEFAULT, INT32_MIN, INT32_MAX);
}
