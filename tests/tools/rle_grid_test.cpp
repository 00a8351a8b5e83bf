/*
 * Compares the RLE text written for runs of live cells and for whole grids of blocks with exact
 * expected output. The writers send their text to a sink over a string, so the tests read the
 * result from memory. The cell tests cover run counts, row ends and line wrapping; the grid tests
 * add the comment lines, the position and size header, and the placing of blocks relative to each
 * other.
 */
#include "rle_grid.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string cells_text(const std::vector<CellRun>& runs) {
    std::string text;
    OutputSink sink = sink_to_buffer(&text);
    rle_write_cells(&sink, runs);
    return text;
}

// A run is {row, column, length}: {0, 12, 15} is written as "12b15o", twelve dead cells and then
// fifteen live ones.
struct CellsCase {
    std::string name;
    std::vector<CellRun> runs;
    std::string text;
};

void PrintTo(const CellsCase& c, std::ostream* os) { *os << c.name; }

class RleCells : public testing::TestWithParam<CellsCase> {};

TEST_P(RleCells, WritesRunsAndRowEnds) {
    const CellsCase& c = GetParam();
    EXPECT_EQ(cells_text(c.runs), c.text);
}

// Runs may come in any order and may overlap or touch. In "overlapping_joined" they cover columns
// 0 to 2, 2 to 4 and 5, which makes one run of 6. Dead cells at the end of a row are not written,
// and a step of several rows becomes one counted "$". The last case needs counts wider than 32
// bits.
INSTANTIATE_TEST_SUITE_P(
    Runs, RleCells,
    testing::Values(
        CellsCase{"empty_grid", {}, "!\n"},
        CellsCase{"one_cell", {{0, 0, 1}}, "o!\n"},
        CellsCase{"glider", {{0, 1, 1}, {1, 2, 1}, {2, 0, 3}}, "bo$2bo$3o!\n"},
        CellsCase{"counts_over_9", {{0, 12, 15}}, "12b15o!\n"},
        CellsCase{"empty_rows_counted", {{0, 0, 1}, {4, 0, 1}}, "o4$o!\n"},
        CellsCase{"empty_rows_at_top", {{2, 1, 1}}, "2$bo!\n"},
        CellsCase{"unsorted", {{1, 0, 1}, {0, 5, 1}, {0, 0, 1}}, "o4bo$o!\n"},
        CellsCase{"overlapping_joined", {{0, 0, 3}, {0, 2, 3}, {0, 5, 1}}, "6o!\n"},
        CellsCase{"contained_joined", {{0, 0, 10}, {0, 2, 3}}, "10o!\n"},
        CellsCase{"far_apart", {{0, 0, 1}, {3000000000, 5000000000, 2}},
                  "o3000000000$5000000000b2o!\n"}),
    [](const auto& info) { return info.param.name; });

// Cells alternating live and dead make items of one character: the lines
// are filled to exactly 70, and no item is split.
TEST(RleCells, WrapsLinesAtSeventyCharacters) {
    std::vector<CellRun> runs;
    for (int64_t col = 0; col < 200; col += 2) runs.push_back({0, col, 1});
    // On the third line this item would end at character 71, one past the limit.
    runs.push_back({1, 0, 1234567890});  // one item of 11 characters
    std::string text = cells_text(runs);

    std::istringstream lines(text);
    std::string line, joined;
    size_t count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), RLE_LINE_LIMIT) << line;
        // Only the first line must be exactly full; later ones may end early to keep an item
        // whole.
        if (count == 0) {
            EXPECT_EQ(line.size(), RLE_LINE_LIMIT);
        }
        joined += line;
        ++count;
    }
    EXPECT_GT(count, 2u);
    // 99 pairs cover columns 0 to 197 and the next "o" is column 198. Comparing the joined lines
    // shows that wrapping adds and drops no characters.
    std::string expected;
    for (int i = 0; i < 99; ++i) expected += "ob";
    expected += "o$1234567890o!";
    EXPECT_EQ(joined, expected);
    // "obob...o$" is 200 characters, 60 of them on the third line: the
    // 11 of "1234567890o" start a line of their own rather than be split.
    EXPECT_NE(text.find("\n1234567890o!"), std::string::npos);
}

// Width and height are stored as given, not worked out from the runs, so a block can take up space
// without having live cells.
GridBlock block_at(int32_t x, int32_t y, std::vector<CellRun> runs, int64_t width,
                   int64_t height, uint64_t index) {
    GridBlock block{};
    block.at = {x, y};
    block.index = index;
    block.width = width;
    block.height = height;
    block.runs = std::move(runs);
    return block;
}

TEST(RleGrid, PlacesBlocksFromTheGridsTopLeft) {
    std::vector<GridBlock> blocks{
        block_at(0, 0, {{0, 1, 1}, {1, 2, 1}, {2, 0, 3}}, 3, 3, 1),
        block_at(-10, 0, {{0, 0, 2}, {1, 0, 2}}, 2, 2, 2),
        block_at(0, -5, {}, 0, 1, 3),
    };
    blocks[0].caption = {"pop 5", "(4,1,1)"};
    std::string text;
    OutputSink sink = sink_to_buffer(&text);
    rle_write_grid(&sink, blocks);
    // The box runs from x = -10 to 3 and from y = -5 to 3, hence 13 by 8. The third block has no
    // live cells but still moves the top up to -5, so five empty rows come first. In the next row
    // block 2 fills columns 0 and 1, and the first cell of block 1 is at column 10 + 1 = 11, after
    // 9 dead cells.
    EXPECT_EQ(text,
              "#C block 1 at 0 0: pop 5 (4,1,1)\n"
              "#C block 2 at -10 0\n"
              "#C block 3 at 0 -5\n"
              "#CXRLE Pos=-10,-5\n"
              "x = 13, y = 8, rule = B3/S23\n"
              "5$2o9bo$2o10bo$10b3o!\n");
}

TEST(RleGrid, WrapsLongCaptionsIntoCommentLines) {
    std::vector<GridBlock> blocks{block_at(0, 0, {{0, 0, 1}}, 1, 1, 1)};
    blocks[0].caption = {"pop 1", "other", std::string(150, 'x')};
    std::string text;
    OutputSink sink = sink_to_buffer(&text);
    rle_write_grid(&sink, blocks);
    std::istringstream lines(text);
    std::string line;
    int comments = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), RLE_LINE_LIMIT) << line;
        // The space in "#C " keeps the "#CXRLE" line out of the count.
        if (line.rfind("#C ", 0) == 0) ++comments;
    }
    EXPECT_EQ(comments, 1 + 3);  // the head line, then 150 characters in lines of 67
}

TEST(RleGrid, EmptyGrid) {
    std::string text;
    OutputSink sink = sink_to_buffer(&text);
    rle_write_grid(&sink, {});
    EXPECT_EQ(text, "#CXRLE Pos=0,0\nx = 0, y = 0, rule = B3/S23\n!\n");
}

}  // namespace
