#include "grid_block.h"

#include <algorithm>

#include "caption.h"
#include "report_fields.h"

namespace {

// Reads the cells of line[0..end) into *cells. The index of the first
// character that is not "*", "." or "!", or `end` when there is none, in
// which case *cell_count holds the cell characters read.
size_t read_cells(const std::string& line, size_t end, PatternCells* cells, int64_t* cell_count) {
    cells->width = 0;
    cells->height = 0;
    cells->runs.clear();
    int64_t count = 0;     // cell characters of the whole pattern
    int64_t col = 0;       // of the next cell in the row being read
    int64_t run_from = -1; // column where the live run being read began, -1 when none
    const auto close_run = [&] {
        if (run_from >= 0) cells->runs.push_back({cells->height, run_from, col - run_from});
        run_from = -1;
    };
    for (size_t i = 0; i < end; ++i) {
        char c = line[i];
        if (c == '*') {
            if (run_from < 0) run_from = col;
        } else if (c == '.') {
            close_run();
        } else if (c == '!') {
            close_run();
            if (col > cells->width) cells->width = col;
            ++cells->height;
            col = 0;
            continue;
        } else {
            return i;
        }
        ++col;
        ++count;
    }
    // A last row not closed by "!" is a row all the same, as it is in the
    // "#P" output, where it prints on a line of its own.
    if (col > 0) {
        close_run();
        if (col > cells->width) cells->width = col;
        ++cells->height;
    }
    *cell_count = count;
    return end;
}

}  // namespace

bool grid_field_check(const std::string& line, BlockError* error) {
    const size_t end = std::min(line.find(' '), line.size());
    for (size_t i = 0; i < end; ++i) {
        const char c = line[i];
        if (c != '*' && c != '.' && c != '!') {
            *error = BlockError{i + 1, static_cast<unsigned char>(c)};
            return false;
        }
    }
    return true;
}

bool grid_block_read(const std::string& line, LayoutPosition at, uint64_t index,
                     GridBlock* block, BlockError* error, bool with_remainder) {
    block->at = at;
    block->index = index;
    block->width = 0;
    block->height = 0;
    block->has_remainder = false;
    block->remainder = PatternCells{};
    block->outcome.clear();
    size_t end = line.find(' ');
    if (end == std::string::npos) end = line.size();

    PatternCells cells;
    int64_t count = 0;
    const size_t bad = read_cells(line, end, &cells, &count);
    if (bad != end) {
        *error = BlockError{bad + 1, static_cast<unsigned char>(line[bad])};
        return false;
    }
    block->width = cells.width;
    block->height = cells.height;
    block->runs = std::move(cells.runs);
    const std::string rest = end < line.size() ? line.substr(end + 1) : std::string();
    ReportFields report;
    if (!report_fields_read(rest, &report)) {
        block->caption = caption_units(rest);
        return true;
    }
    block->caption = caption_report_units(report);
    if (!with_remainder) return true;
    block->outcome = report_outcome(report);
    if (report.remainder != "not_shown") {
        // A report line's remainder holds only cell characters.
        int64_t remainder_count = 0;
        read_cells(report.remainder, report.remainder.size(), &block->remainder, &remainder_count);
        block->has_remainder = true;
    }
    return true;
}

LayoutPosition grid_origin(const std::vector<GridBlock>& blocks) {
    if (blocks.empty()) return LayoutPosition{0, 0};
    LayoutPosition origin = blocks.front().at;
    for (const GridBlock& block : blocks) {
        if (block.at.x < origin.x) origin.x = block.at.x;
        if (block.at.y < origin.y) origin.y = block.at.y;
    }
    return origin;
}
