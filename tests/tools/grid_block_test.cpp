/*
 * Checks how one input line becomes a GridBlock. The text before the first space gives the live
 * runs and the bounding box; the fields after it give the caption, the remainder and the outcome.
 * A character that is no cell makes the read fail and is reported with its column. Several tests
 * read into a block that is already filled, so a read must replace the old contents. The last test
 * takes the common origin of several blocks.
 */
#include "grid_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs as (row, col, length) triples, for short expectations.
using Runs = std::vector<std::vector<int64_t>>;

// Keeps the order of the runs, so comparisons also check that they come row by row and left to
// right.
Runs runs_of(const GridBlock& block) {
    Runs runs;
    for (const CellRun& run : block.runs) runs.push_back({run.row, run.col, run.length});
    return runs;
}

// The width and height are those of the written rows, dead cells included, not of the live cells
// alone.
struct ReadCase {
    std::string name;
    std::string line;
    int64_t width, height;
    Runs runs;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class GridBlockRead : public testing::TestWithParam<ReadCase> {};

// The values 50, 100 and 7 all differ and none is zero, so a swapped or unset field shows up.
TEST_P(GridBlockRead, FindsTheLiveRunsAndTheBox) {
    const ReadCase& c = GetParam();
    GridBlock block;
    BlockError error{};
    ASSERT_TRUE(grid_block_read(c.line, {50, 100}, 7, &block, &error)) << c.line;
    EXPECT_EQ(block.at.x, 50);
    EXPECT_EQ(block.at.y, 100);
    EXPECT_EQ(block.index, 7u);
    EXPECT_EQ(block.width, c.width);
    EXPECT_EQ(block.height, c.height);
    EXPECT_EQ(runs_of(block), c.runs);
}

// The width is that of the longest row: "*!.**" has rows of 1 and 3 cells, so the box is 3 by 2,
// and the unclosed row counts. "!" is one row without cells, 0 by 1, while an empty line has no
// row at all. Empty rows still advance the row number, which puts the run of "!!*!" in row 2. A
// space ends the cells, so a line starting with one has none.
INSTANTIATE_TEST_SUITE_P(
    Lines, GridBlockRead,
    testing::Values(
        ReadCase{"glider", ".*!..*!***!", 3, 3, {{0, 1, 1}, {1, 2, 1}, {2, 0, 3}}},
        ReadCase{"block", "**!**!", 2, 2, {{0, 0, 2}, {1, 0, 2}}},
        ReadCase{"runs_apart", "**.**..*!", 8, 1, {{0, 0, 2}, {0, 3, 2}, {0, 7, 1}}},
        ReadCase{"empty_line", "", 0, 0, {}},
        ReadCase{"empty_pattern", "!", 0, 1, {}},
        ReadCase{"empty_rows_kept", "!!*!", 1, 3, {{2, 0, 1}}},
        ReadCase{"unclosed_last_row", "*!.**", 3, 2, {{0, 0, 1}, {1, 1, 2}}},
        ReadCase{"report_fields_not_cells", "*! x\ty", 1, 1, {{0, 0, 1}}},
        ReadCase{"starts_with_space", " **!", 0, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(GridBlockRead, TakesTheFieldsAsCaption) {
    GridBlock block;
    BlockError error{};
    ASSERT_TRUE(grid_block_read("*! not_shown 1 other xs4_33", {0, 0}, 1, &block, &error));
    EXPECT_EQ(block.caption, (std::vector<std::string>{"pop 1", "other", "xs4_33"}));
}

TEST(GridBlockRead, ReadsTheRemainderOfAReportLine) {
    struct Case {
        const char* line;
        bool has_remainder;
        int64_t width, height;
        Runs runs;
        const char* outcome;
    };
    // A census field after the class is the outcome, so the first line gives xp2_7 and not
    // (2,0,0). A key=value field does not count, which leaves the class as the outcome in the
    // second. That line also has a remainder with no live cells, which differs from having no
    // remainder: has_remainder is true and the height is 1.
    const Case cases[] = {
        {"*! .**!*.*! 5 (2,0,0) xp2_7 a=1", true, 3, 2, {{0, 1, 2}, {1, 0, 1}, {1, 2, 1}}, "xp2_7"},
        {"*! ! 0 (1,0,0) key=ab", true, 0, 1, {}, "(1,0,0)"},
        {"*! not_shown 9 other", false, 0, 0, {}, "other"},
        {"*!", false, 0, 0, {}, ""},
        {"*! **!**! 4", false, 0, 0, {}, ""},  // no class: not a report line
    };
    for (const Case& c : cases) {
        GridBlock block;
        BlockError error{};
        ASSERT_TRUE(grid_block_read(c.line, {0, 0}, 1, &block, &error)) << c.line;
        EXPECT_EQ(block.has_remainder, c.has_remainder) << c.line;
        EXPECT_EQ(block.remainder.width, c.width) << c.line;
        EXPECT_EQ(block.remainder.height, c.height) << c.line;
        Runs runs;
        for (const CellRun& run : block.remainder.runs) runs.push_back({run.row, run.col, run.length});
        EXPECT_EQ(runs, c.runs) << c.line;
        EXPECT_EQ(block.outcome, c.outcome) << c.line;
        // The final false turns off reading the remainder and the outcome. The block still holds
        // the values of the read above, so this also checks that they are reset.
        ASSERT_TRUE(grid_block_read(c.line, {0, 0}, 1, &block, &error, false)) << c.line;
        EXPECT_FALSE(block.has_remainder) << c.line;
        EXPECT_TRUE(block.remainder.runs.empty()) << c.line;
        EXPECT_EQ(block.outcome, "") << c.line;
    }
}

// The column counts from 1. The character is unsigned so that a byte such as 0xE9 compares as 0xE9
// and not as a negative number.
struct BadCase {
    std::string name;
    std::string line;
    uint64_t column;
    unsigned char character;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class GridBlockBad : public testing::TestWithParam<BadCase> {};

TEST_P(GridBlockBad, NamesTheFirstCharacterThatIsNoCell) {
    const BadCase& c = GetParam();
    GridBlock block;
    BlockError error{};
    EXPECT_FALSE(grid_block_read(c.line, {0, 0}, 1, &block, &error));
    EXPECT_EQ(error.column, c.column);
    EXPECT_EQ(error.character, c.character);
}

// The NUL row gives its length because the literal alone would stop before the NUL. With two bad
// characters, only the first is reported: "*ab" gives column 2 and 'a'.
INSTANTIATE_TEST_SUITE_P(
    Lines, GridBlockBad,
    testing::Values(BadCase{"letter", "**o!", 3, 'o'}, BadCase{"first", "x", 1, 'x'},
                    BadCase{"tab", "*\t*", 2, '\t'}, BadCase{"nul", std::string("*\0", 2), 2, 0},
                    BadCase{"carriage_return", "*\r! ok", 2, '\r'},
                    BadCase{"high_byte", "*\xE9", 2, 0xE9},
                    BadCase{"second_of_two", "*ab", 2, 'a'}),
    [](const auto& info) { return info.param.name; });

// Lines are written whole, so a block is read whole however long its line:
// past 8190 cells, where quarrix used to cut lines, nothing changes.
TEST(GridBlockRead, ReadsALongLineWhole) {
    std::string rows;
    // 300 rows of 91 live cells make 27300 cells, with one run per row.
    for (int i = 0; i < 300; ++i) rows += std::string(91, '*') + "!";
    GridBlock block;
    BlockError error{};
    ASSERT_TRUE(grid_block_read(rows + " 27300 (1,0,0)", {0, 0}, 1, &block, &error));
    EXPECT_EQ(block.height, 300);
    EXPECT_EQ(block.width, 91);
    EXPECT_EQ(block.runs.size(), 300u);
    // No remainder stands before the number, so this is not a report line and 27300 gets no "pop
    // ".
    EXPECT_EQ(block.caption, (std::vector<std::string>{"27300", "(1,0,0)"}));
    // Reads into the same block again: the 300 earlier runs must be gone, leaving one cell after
    // 20000 dead ones.
    ASSERT_TRUE(grid_block_read(std::string(20000, '.') + "*!", {0, 0}, 1, &block, &error));
    EXPECT_EQ(block.width, 20001);
    EXPECT_EQ(runs_of(block), (Runs{{0, 20000, 1}}));
}

// The minimum is taken for each axis on its own: x = -10 comes from the second block and y = -7
// from the third, so the origin (-10, -7) is no block's position. No blocks give (0, 0).
TEST(GridOrigin, IsTheSmallestXAndY) {
    std::vector<GridBlock> blocks;
    EXPECT_EQ(grid_origin(blocks).x, 0);
    EXPECT_EQ(grid_origin(blocks).y, 0);
    for (LayoutPosition at : {LayoutPosition{0, 0}, LayoutPosition{-10, 5}, LayoutPosition{3, -7}}) {
        GridBlock block{};
        block.at = at;
        blocks.push_back(block);
    }
    EXPECT_EQ(grid_origin(blocks).x, -10);
    EXPECT_EQ(grid_origin(blocks).y, -7);
}

}  // namespace
