#include "pattern_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pattern_files.h"
#include "pattern_read.h"

namespace {

// A value of 0 stores a dead cell: it is in the table and widens the layer's box, but it is not
// drawn as "*".
struct LiveCell {
    int32_t x, y, value;
};

std::string format(const std::vector<LiveCell>& cells, int32_t layer = 1) {
    Table table;
    for (const LiveCell& c : cells)
        cell_put(c.x, c.y, layer, c.value, table.t.bucket, CELL_BUCKETS);
    // Cells of another layer must not show.
    cell_put(-1000, -1000, layer + 1, 1, table.t.bucket, CELL_BUCKETS);
    // What the text held before must not show.
    std::string text(300, '#');
    const char* result = pattern_format(layer, &text, table.t.bucket, CELL_BUCKETS);
    EXPECT_EQ(result, text.c_str());
    return text;
}

struct FormatCase {
    const char* name;
    std::vector<LiveCell> cells;
    const char* line;
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the type
// it prints.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PatternFormatLayer : public testing::TestWithParam<FormatCase> {};

TEST_P(PatternFormatLayer, WritesTheLine) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(format(c.cells, 1), c.line);
}

// The box spans every stored cell of the layer, dead ones too, while each row stops at its last
// live cell. In dead_cell_widens_box the dead cell (0, 0) gives an empty first row "!", and the
// live cell at x = 2 then needs two dots: "..*!". In dead_cell_never_ends_a_row the dead cell at x
// = 4 adds nothing after "*".
INSTANTIATE_TEST_SUITE_P(
    Layers, PatternFormatLayer,
    testing::Values(
        FormatCase{"empty_layer", {}, "!"},
        FormatCase{
            "glider", {{1, 0, 1}, {2, 1, 1}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}}, ".*!..*!***!"},
        FormatCase{"glider_far_off",
                   {{-4999, 7000, 1},
                    {-4998, 7001, 1},
                    {-5000, 7002, 1},
                    {-4999, 7002, 1},
                    {-4998, 7002, 1}},
                   ".*!..*!***!"},
        FormatCase{"empty_middle_row", {{0, 0, 1}, {0, 2, 1}}, "*!!*!"},
        FormatCase{"rows_start_at_leftmost_column", {{5, 0, 1}, {3, 1, 1}}, "..*!*!"},
        FormatCase{"dead_cell_widens_box", {{0, 0, 0}, {2, 1, 1}}, "!..*!"},
        FormatCase{"dead_cell_never_ends_a_row", {{0, 0, 1}, {4, 0, 0}, {2, 1, 0}}, "*!!"},
        FormatCase{"only_dead_cells", {{0, 0, 0}, {3, 2, 0}}, "!!!"},
        FormatCase{"any_nonzero_value_is_live", {{0, 0, -7}, {1, 0, 2}}, "**!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines are written whole, however long: far-apart cells, which the writer
// draws from the cells rather than from a picture, and long rows and tall
// columns, which used to be cut at 8190 characters.
TEST(PatternFormatWhole, FarApartColumns) {
    EXPECT_EQ(format({{-500000, 0, 1}, {500000, 0, 1}}), "*" + std::string(999999, '.') + "*!");
}

TEST(PatternFormatWhole, FarApartRows) {
    EXPECT_EQ(format({{0, -500000, 1}, {0, 500000, 1}}), "*" + std::string(1000000, '!') + "*!");
}

TEST(PatternFormatWhole, LongRow) {
    std::vector<LiveCell> cells;
    for (int32_t x = 0; x < 10000; ++x) cells.push_back({x, 0, 1});
    EXPECT_EQ(format(cells), std::string(10000, '*') + "!");
}

TEST(PatternFormatWhole, Square) {
    std::vector<LiveCell> cells;
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 100; ++x) cells.push_back({x, y, 1});
    }
    std::string want;
    for (int row = 0; row < 100; ++row) want += std::string(100, '*') + "!";
    EXPECT_EQ(format(cells), want);
}

TEST(PatternFormatWhole, TallColumn) {
    std::vector<LiveCell> cells;
    for (int32_t y = 0; y < 9000; ++y) cells.push_back({0, y, 1});
    std::string want;
    for (int row = 0; row < 9000; ++row) want += "*!";
    EXPECT_EQ(format(cells), want);
}

// A string kept from line to line: a short line after a long one is the
// short line alone, by either path of the writer.
TEST(PatternFormatWhole, KeptTextHoldsTheLatestLineOnly) {
    std::string text;
    for (const std::vector<LiveCell>& cells :
         {std::vector<LiveCell>{{0, 0, 1}, {200000, 3, 1}}, std::vector<LiveCell>{{0, 0, 1}, {1, 1, 1}},
          std::vector<LiveCell>{}, std::vector<LiveCell>{{0, 0, 1}, {0, 5000, 1}}, std::vector<LiveCell>{{2, 0, 1}}}) {
        Table table;
        for (const LiveCell& c : cells) cell_put(c.x, c.y, 1, c.value, table.t.bucket, CELL_BUCKETS);
        pattern_format(1, &text, table.t.bucket, CELL_BUCKETS);
        EXPECT_EQ(text, format(cells));
        EXPECT_EQ(strlen(text.c_str()), text.size());
    }
}

TEST(PatternFormatLayers, OnlyTheGivenLayer) {
    Table table;
    cell_put(0, 0, 2, 1, table.t.bucket, CELL_BUCKETS);
    cell_put(1, 1, 2, 1, table.t.bucket, CELL_BUCKETS);
    cell_put(9, 9, 1, 1, table.t.bucket, CELL_BUCKETS);
    cell_put(-3, 0, LAYER_MARK, 1, table.t.bucket, CELL_BUCKETS);
    std::string text;
    EXPECT_STREQ(pattern_format(2, &text, table.t.bucket, CELL_BUCKETS), "*!.*!");
    EXPECT_STREQ(pattern_format(1, &text, table.t.bucket, CELL_BUCKETS), "*!");
    EXPECT_STREQ(pattern_format(LAYER_MARK, &text, table.t.bucket, CELL_BUCKETS), "*!");
    EXPECT_STREQ(pattern_format(5, &text, table.t.bucket, CELL_BUCKETS), "!");
}

// The writer as the algorithm states it: for every row, scan from max x down
// for the last live cell, then write up to it. Slow on wide patterns,
// obvious on small ones.
std::string reference_format(const CellTable& t, int32_t layer) {
    CellBounds b = cells_bounds(t.bucket, CELL_BUCKETS, layer);
    if (b.max_x < b.min_x) return "!";
    auto live = [&](int64_t x, int64_t y) {
        const Cell* c = cell_lookup(static_cast<int32_t>(x), static_cast<int32_t>(y), layer,
                                    t.bucket, CELL_BUCKETS);
        return c != nullptr && c->value != 0;
    };
    std::string text;
    for (int64_t y = b.min_y; y <= b.max_y; ++y) {
        int64_t last = int64_t{b.min_x} - 1;
        for (int64_t x = b.max_x; x >= b.min_x; --x) {
            if (live(x, y)) {
                last = x;
                break;
            }
        }
        for (int64_t x = b.min_x; x <= last; ++x) text += live(x, y) ? '*' : '.';
        text += '!';
    }
    return text;
}

// Fixed-seed soups, some with dead cells and with other layers mixed in,
// against the reference; then the round trip through a file and back.
TEST(PatternFormatOracle, MatchesTheRowScanAndReadsBack) {
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        // At most 24 x 20 cells: every line is short enough to read back whole.
        int width = 1 + static_cast<int>(rng() % 24);
        int height = 1 + static_cast<int>(rng() % 20);
        int32_t ox = static_cast<int32_t>(rng() % 2001) - 1000;
        int32_t oy = static_cast<int32_t>(rng() % 2001) - 1000;
        int density = 1 + static_cast<int>(rng() % 60);
        bool with_dead = trial % 3 == 0;
        Table table;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned roll = rng() % 100;
                if (roll < static_cast<unsigned>(density)) {
                    cell_put(ox + x, oy + y, 1, 1, table.t.bucket, CELL_BUCKETS);
                } else if (with_dead && roll > 95) {
                    cell_put(ox + x, oy + y, 1, 0, table.t.bucket, CELL_BUCKETS);
                } else if (roll == 50) {
                    cell_put(ox + x, oy + y, 2, 1, table.t.bucket, CELL_BUCKETS);
                }
            }
        }
        std::string text;
        std::string line = pattern_format(1, &text, table.t.bucket, CELL_BUCKETS);
        std::string want = reference_format(table.t, 1);
        ASSERT_EQ(line, want) << "trial " << trial;
        if (with_dead || line == "!") continue;

        // Reading the line back gives the live cells moved to the origin,
        // and writing them again gives the same line.
        CellBounds b = cells_bounds(table.t.bucket, CELL_BUCKETS, 1);
        Cells moved;
        for (const Cell* head : table.t.bucket) {
            for (const Cell* c = head; c != nullptr; c = c->next) {
                if (c->layer == 1) moved.emplace_back(c->x - b.min_x, c->y - b.min_y);
            }
        }
        std::sort(moved.begin(), moved.end());
        std::string path = write_file("round_trip", line + "\n");
        Table back;
        PatternError error;
        ASSERT_TRUE(pattern_read_first(path.c_str(), back.t.bucket, CELL_BUCKETS, &error))
            << error.message;
        ASSERT_EQ(layer_one(back.t), moved) << "trial " << trial << ": " << line;
        EXPECT_EQ(std::string(pattern_format(1, &text, back.t.bucket, CELL_BUCKETS)), line)
            << "trial " << trial;
    }
}

// A line whose empty borders or trailing dots may be lost when it is read and written again.
struct NormalCase {
    const char* name;
    const char* written;  // a hand-written pattern line
    const char* normal;   // what reading and writing it gives
};

void PrintTo(const NormalCase& c, std::ostream* os) { *os << c.name; }

class PatternNormalForm : public testing::TestWithParam<NormalCase> {};

TEST_P(PatternNormalForm, ReadThenWritten) {
    const NormalCase& c = GetParam();
    std::string path = write_file("in", std::string(c.written) + "\n");
    Table table;
    PatternError error;
    ASSERT_TRUE(pattern_read_first(path.c_str(), table.t.bucket, CELL_BUCKETS, &error))
        << error.message;
    std::string text;
    EXPECT_STREQ(pattern_format(1, &text, table.t.bucket, CELL_BUCKETS), c.normal);
}

INSTANTIATE_TEST_SUITE_P(Lines, PatternNormalForm,
                         testing::Values(NormalCase{"trailing_dead_cells", ".*.!*!", ".*!*!"},
                                         NormalCase{"empty_top_row", "!*!", "*!"},
                                         NormalCase{"empty_left_column", "..*!..**!", "*!**!"},
                                         NormalCase{"unclosed_row", "*!.*", "*!.*!"},
                                         NormalCase{"report_fields_dropped", "**! 3 4 x", "**!"},
                                         NormalCase{"no_cells", "...!!", "!"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
