// tessary: lays the pattern lines (or report lines) read on standard input out
// as a grid of positioned picture blocks on standard output, one block per line.
//
//   tessary [-space N] [-maxcol N] [-spread G] [-header]
//   tessary -svg [-cell N] [-space N] [-maxcol N]
//   tessary -rle [-space N] [-maxcol N] [-spread G]
//   tessary -html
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
// "-svg" draws the grid as one SVG document instead (svg_grid.h): each
// collision with what it leaves beside it, its cells "-cell" pixels wide
// (default 8, from 1 to 32, an error otherwise, in the same words as a value
// outside the 32-bit range); "-rle" writes the grid as one RLE document
// (rle_grid.h); "-html" writes one self-contained HTML report (html_report.h):
// a summary of the outcomes, the grid of results and a Life stepper for each.
// All three read the patterns as cells, so a character other than "*", "."
// and "!" before a line's first space stops the program with status 1 and a
// line naming the input line, the character and where it stands. Two of
// "-svg", "-rle" and "-html", "-header" with any, "-cell" without "-svg",
// "-spread" with "-svg" or "-html" or with a "-space" of 0 are refused with
// status 2 and a line saying why, before any input is read.
//
// "-spread G" scales the spacing and the wrap column by the least whole
// factor that keeps 2G+1 dead cells between any two patterns (spread.h), so
// each block runs G generations as it would alone; it reads the whole input
// before the first block, and stops with status 1 when the spacing would
// leave the 32-bit range.
//
// Every line is read whole, however long. Block positions stay in the 32-bit
// range: when a line's block would stand beyond it, the program stops with
// status 1 and "block position beyond the 32-bit range at input line N" on
// standard error, after the "#P" blocks before it; a picture, which needs the
// whole input before its first byte, is then not written at all. A failed
// read of standard input stops it with status 1 and the cause.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fatal.h"
#include "grid_block.h"
#include "html_report.h"
#include "layout.h"
#include "output_sink.h"
#include "rle_grid.h"
#include "spread.h"
#include "svg_grid.h"
#include "tessary_options.h"
#include "thread_priority.h"

namespace {

// A refused command line, before any input is read: the message alone for
// an unknown argument, after the program's name otherwise; status 2.
[[noreturn]] void refuse_command_line(const TessaryOptionsError& error) {
    if (error.failure == TESSARY_UNKNOWN_OPTION) {
        fprintf(stderr, "%s\n", error.message.c_str());
        exit(2);
    }
    fail(2, "%s", error.message.c_str());
}

[[noreturn]] void fail_position(uint64_t line_number) {
    output_finish();
    fail(1, "block position beyond the 32-bit range at input line %llu",
         static_cast<unsigned long long>(line_number));
}

// Input that is not pattern lines or report lines (RLE, a picture, a binary
// file) is refused at its first bad line: copied, it would make garbage
// blocks. What was written before stays written.
[[noreturn]] void fail_not_cell(uint64_t line_number, const BlockError& error) {
    output_finish();
    // The character is shown as it is only when that is safe on a terminal.
    char shown[8];
    if (error.character >= 0x21 && error.character <= 0x7E && error.character != '"') {
        snprintf(shown, sizeof shown, "\"%c\"", error.character);
    } else {
        snprintf(shown, sizeof shown, "\\x%02X", error.character);
    }
    fail(1, "input line %llu, character %llu: %s is not a cell (\"*\", \".\" or \"!\")",
         static_cast<unsigned long long>(line_number), static_cast<unsigned long long>(error.column), shown);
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

// Where the lines come from: standard input as it is read, or, for -spread,
// which must see every pattern's size before it places the first, the lines
// already read.
struct LineSource {
    const std::vector<std::string>* lines;  // nullptr: read standard input
    size_t next;                            // of *lines
};

bool source_next(LineSource* source, std::string* line) {
    if (source->lines == nullptr) return layout_read_line(stdin, line);
    if (source->next == source->lines->size()) return false;
    *line = (*source->lines)[source->next++];
    return true;
}

// The settings of -spread: the whole input read first, its largest pattern
// side measured.
LayoutSettings spread_input(LayoutSettings settings, int32_t generations,
                            std::vector<std::string>* lines) {
    std::string line;
    int64_t largest_side = 0;
    while (layout_read_line(stdin, &line)) {
        const BlockExtent extent = spread_extent(line);
        largest_side = std::max(largest_side, std::max(extent.width, extent.height));
        lines->push_back(std::move(line));
    }
    check_input();
    LayoutSettings spread{};
    if (spread_settings(settings, largest_side, generations, &spread) != SPREAD_OK) {
        fail(1, "-spread %d with patterns of up to %lld cells a side needs a spacing beyond "
                "the 32-bit range",
             generations, static_cast<long long>(largest_side));
    }
    return spread;
}

// The "#P" blocks go out as each line is read: the program needs no more
// memory than the longest line (without -spread).
void print_blocks(OutputSink* out, LineSource source, LayoutSettings settings, bool header) {
    if (header) sink_puts(out, "#Life 1.05\n");
    LayoutPosition at{0, 0};
    bool at_fits = true;  // false once the position after the last block left the 32-bit range
    uint64_t line_number = 0;
    std::string line;
    while (source_next(&source, &line)) {
        ++line_number;
        // The position is found right after the block before, but refused only
        // here, when a line needs it: input that ends first is laid out whole.
        if (!at_fits) fail_position(line_number);
        BlockError error{};
        if (!grid_field_check(line, &error)) fail_not_cell(line_number, error);
        layout_write_block(out, line, at);
        at_fits = layout_advance(at, settings, &at);
        if (sink_failed(*out)) output_fail(out->error);
    }
    check_input();
}

// A picture's size is known only at the end of the input, and its header
// comes first: the whole grid is read before anything is written.
std::vector<GridBlock> read_grid(LineSource source, LayoutSettings settings, bool with_remainder) {
    std::vector<GridBlock> blocks;
    LayoutPosition at{0, 0};
    bool at_fits = true;
    uint64_t line_number = 0;
    std::string line;
    while (source_next(&source, &line)) {
        ++line_number;
        if (!at_fits) fail_position(line_number);
        GridBlock block;
        BlockError error{};
        if (!grid_block_read(line, at, line_number, &block, &error, with_remainder)) {
            fail_not_cell(line_number, error);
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

    TessaryOptions options;
    TessaryOptionsError error;
    if (!tessary_options_parse(argc, argv, &options, &error)) refuse_command_line(error);
    if (options.help) {
        tessary_print_usage(stdout);
        output_finish();
        return 0;
    }
    LayoutSettings settings{options.space, options.maxcol};
    std::vector<std::string> lines;
    LineSource source{nullptr, 0};
    if (options.spread >= 0) {
        settings = spread_input(settings, options.spread, &lines);
        source.lines = &lines;
    }
    OutputSink sink = sink_to_file(stdout);
    if (!options.svg && !options.rle && !options.html) {
        print_blocks(&sink, source, settings, options.header);
    } else {
        // RLE shows neither what is left nor the outcome.
        const std::vector<GridBlock> blocks = read_grid(source, settings, !options.rle);
        if (options.html) {
            html_write_report(&sink, blocks);
        } else if (options.svg) {
            int32_t cell = options.cell != 0 ? options.cell : SVG_CELL_DEFAULT;
            svg_write_grid(&sink, blocks, SvgSettings{cell});
        } else {
            rle_write_grid(&sink, blocks);
        }
    }
    sink_flush(&sink);
    if (sink_failed(sink)) output_fail(sink.error);
    output_finish();
    return 0;
}
