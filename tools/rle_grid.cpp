#include "rle_grid.h"

#include <algorithm>
#include <string>

#include "caption.h"

namespace {

// Puts the RLE text out in items ("12b", "o", "3$", "!") and starts a new line
// where the next item would pass the limit: an item is never split, so every
// count stays with its letter.
struct RleLine {
    OutputSink* sink;
    size_t length;  // characters on the current line
};

void rle_item(RleLine* line, int64_t count, char tag) {
    char item[24];
    size_t size = 0;
    if (count > 1) {
        std::string digits = std::to_string(count);
        size = digits.copy(item, sizeof item - 1);
    }
    item[size++] = tag;
    if (line->length > 0 && line->length + size > RLE_LINE_LIMIT) {
        sink_putc(line->sink, '\n');
        line->length = 0;
    }
    sink_write(line->sink, item, size);
    line->length += size;
}

// Sorted by row, then column, with overlapping and touching runs of one row
// joined, so that each run is written once and apart from the next.
std::vector<CellRun> joined_runs(std::vector<CellRun> runs) {
    std::sort(runs.begin(), runs.end(), [](const CellRun& a, const CellRun& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    std::vector<CellRun> joined;
    for (const CellRun& run : runs) {
        if (!joined.empty() && joined.back().row == run.row &&
            run.col <= joined.back().col + joined.back().length) {
            CellRun& last = joined.back();
            last.length = std::max(last.col + last.length, run.col + run.length) - last.col;
        } else {
            joined.push_back(run);
        }
    }
    return joined;
}

void write_comment(OutputSink* sink, const std::vector<std::string>& units) {
    const std::string prefix = "#C ";
    for (const std::string& text : caption_wrap(units, RLE_LINE_LIMIT - prefix.size())) {
        sink_puts(sink, prefix.c_str());
        sink_write(sink, text.data(), text.size());
        sink_putc(sink, '\n');
    }
}

}  // namespace

void rle_write_cells(OutputSink* sink, std::vector<CellRun> runs) {
    RleLine line{sink, 0};
    int64_t row = 0;  // where the text has come to
    int64_t col = 0;
    for (const CellRun& run : joined_runs(std::move(runs))) {
        if (run.row > row) {
            rle_item(&line, run.row - row, '$');
            row = run.row;
            col = 0;
        }
        if (run.col > col) rle_item(&line, run.col - col, 'b');
        rle_item(&line, run.length, 'o');
        col = run.col + run.length;
    }
    rle_item(&line, 1, '!');
    sink_putc(sink, '\n');
}

void rle_write_grid(OutputSink* sink, const std::vector<GridBlock>& blocks) {
    const LayoutPosition origin = grid_origin(blocks);
    int64_t width = 0, height = 0;
    std::vector<CellRun> runs;
    for (const GridBlock& block : blocks) {
        // Differences of 32-bit positions and sums with a line's length fit
        // in 64 bits.
        const int64_t x = int64_t{block.at.x} - origin.x;
        const int64_t y = int64_t{block.at.y} - origin.y;
        width = std::max(width, x + block.width);
        height = std::max(height, y + block.height);
        for (const CellRun& run : block.runs) runs.push_back({y + run.row, x + run.col, run.length});

        std::vector<std::string> units{"block " + std::to_string(block.index) + " at " +
                                       std::to_string(block.at.x) + " " +
                                       std::to_string(block.at.y) +
                                       (block.caption.empty() ? "" : ":")};
        units.insert(units.end(), block.caption.begin(), block.caption.end());
        write_comment(sink, units);
    }
    sink_puts(sink, "#CXRLE Pos=");
    sink_int(sink, origin.x);
    sink_putc(sink, ',');
    sink_int(sink, origin.y);
    sink_puts(sink, "\nx = ");
    sink_int(sink, width);
    sink_puts(sink, ", y = ");
    sink_int(sink, height);
    sink_puts(sink, ", rule = B3/S23\n");
    rle_write_cells(sink, std::move(runs));
}
