#include "grid_block.h"

#include "caption.h"

bool grid_block_read(const std::string& line, LayoutPosition at, uint64_t index,
                     GridBlock* block, BlockError* error) {
    block->at = at;
    block->index = index;
    block->width = 0;
    block->height = 0;
    block->runs.clear();
    block->cut = false;
    size_t end = line.find(' ');
    if (end == std::string::npos) end = line.size();

    int64_t cells = 0;     // cell characters of the whole pattern
    int64_t col = 0;       // of the next cell in the row being read
    int64_t run_from = -1; // column where the live run being read began, -1 when none
    const auto close_run = [&] {
        if (run_from >= 0) block->runs.push_back({block->height, run_from, col - run_from});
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
            if (col > block->width) block->width = col;
            ++block->height;
            col = 0;
            continue;
        } else {
            *error = BlockError{i + 1, static_cast<unsigned char>(c)};
            return false;
        }
        ++col;
        ++cells;
    }
    // A last row not closed by "!" is a row all the same, as it is in the
    // "#P" output, where it prints on a line of its own.
    if (col > 0) {
        close_run();
        if (col > block->width) block->width = col;
        ++block->height;
    }
    block->cut = cells >= BLOCK_CUT_CELLS;
    block->caption = caption_units(end < line.size() ? line.substr(end + 1) : std::string());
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
