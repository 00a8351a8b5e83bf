// Test help: input lines read as the blocks tessary's pictures and report
// draw, numbered from 1 and all at (0, 0). Every line must read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid_block.h"

inline std::vector<GridBlock> blocks_of(const std::vector<std::string>& lines) {
    std::vector<GridBlock> blocks;
    for (size_t i = 0; i < lines.size(); ++i) {
        GridBlock block;
        BlockError error{};
        EXPECT_TRUE(grid_block_read(lines[i], {0, 0}, i + 1, &block, &error)) << lines[i];
        blocks.push_back(std::move(block));
    }
    return blocks;
}
