#include "layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every line that layout_read_line finds in `input`.
std::vector<std::string> read_lines(const std::string& input) {
    std::vector<std::string> got;
    // fmemopen refuses a size of 0; an empty file stands in for empty input.
    FILE* in =
        input.empty() ? tmpfile() : fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    EXPECT_NE(in, nullptr);
    if (in == nullptr) return got;
    std::string line;
    while (layout_read_line(in, &line)) got.push_back(line);
    fclose(in);
    return got;
}

struct ReadCase {
    std::string name;
    std::string input;
    std::vector<std::string> lines;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class LayoutRead : public testing::TestWithParam<ReadCase> {};

TEST_P(LayoutRead, SplitsTheInputIntoLines) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(read_lines(c.input), c.lines);
}

std::vector<ReadCase> read_cases() {
    // Far past any fixed line buffer, with the characters that need care
    // inside it: a NUL, a carriage return and a space.
    std::string long_line(100000, '*');
    long_line[10] = '\0';
    long_line[50000] = '\r';
    long_line[99998] = ' ';
    return {
        {"empty_input", "", {}},
        {"one_line", ".*!..*!***!\n", {".*!..*!***!"}},
        {"empty_line", "\n", {""}},
        {"empty_lines", "\n\n\n", {"", "", ""}},
        {"last_line_without_newline", "a\nb", {"a", "b"}},
        {"crlf", "*!\r\n**!\r\n", {"*!", "**!"}},
        {"cr_only_before_newline", "a\rb\r\n", {"a\rb"}},
        {"two_crs", "a\r\r\n", {"a\r"}},
        {"cr_at_end_of_input", "a\r", {"a\r"}},
        {"lone_cr_line", "\r\n", {""}},
        {"nul_is_a_character",
         std::string("a\0b\n\0\n", 6),
         {std::string("a\0b", 3), std::string(1, '\0')}},
        {"long_line_whole", long_line + "\n*\n", {long_line, "*"}},
        {"long_line_crlf", long_line + "\r\n*", {long_line, "*"}},
        {"long_line_without_newline", "*\n" + long_line, {"*", long_line}},
        // A long line first, then short ones: the reused buffer holds only
        // the new line.
        {"short_after_long", long_line + "\n..\n\n", {long_line, "..", ""}},
    };
}

INSTANTIATE_TEST_SUITE_P(Inputs, LayoutRead, testing::ValuesIn(read_cases()),
                         [](const auto& info) { return info.param.name; });

// A directory opens for reading but every read fails: that must not pass for
// the end of the input.
TEST(LayoutReadError, IsNoLineAndShowsInFerror) {
    FILE* in = fopen("/", "r");
    ASSERT_NE(in, nullptr);
    std::string line = "left over";
    EXPECT_FALSE(layout_read_line(in, &line));
    EXPECT_NE(ferror(in), 0);
    fclose(in);
}

// ---- blocks ----

std::string block(const std::string& line, LayoutPosition at) {
    std::string printed;
    OutputSink sink = sink_to_buffer(&printed);
    layout_write_block(&sink, line, at);
    EXPECT_FALSE(sink_failed(sink));
    return printed;
}

struct BlockCase {
    std::string name;
    std::string line;
    LayoutPosition at;
    std::string printed;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class LayoutBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(LayoutBlock, PrintsPositionRowsAndEmptyLine) {
    const BlockCase& c = GetParam();
    EXPECT_EQ(block(c.line, c.at), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LayoutBlock,
    testing::Values(
        BlockCase{"glider", ".*!..*!***!", {0, 0}, "#P 0 0\n.*.\n..*.\n***.\n\n"},
        BlockCase{"report_line", "**! 7 9", {50, 0}, "#P 50 0\n**.\n\n"},
        BlockCase{"empty_line", "", {100, 50}, "#P 100 50\n\n"},
        BlockCase{"starts_with_space", " *!", {0, 0}, "#P 0 0\n\n"},
        BlockCase{"unclosed_last_row", "*!.*", {0, 0}, "#P 0 0\n*.\n.*\n"},
        BlockCase{"text_copied_as_is", "ab\tc\r*", {0, 0}, "#P 0 0\nab\tc\r*\n"},
        BlockCase{
            "nul_copied", std::string("*\0*!", 4), {0, 0}, std::string("#P 0 0\n*\0*.\n\n", 13)},
        BlockCase{"empty_rows", "!!", {0, 0}, "#P 0 0\n.\n.\n\n"},
        BlockCase{"long_line_whole", std::string(100000, '*') + "!", {0, 0},
                  "#P 0 0\n" + std::string(100000, '*') + ".\n\n"},
        BlockCase{"negative_position", "*", {-50, INT32_MIN}, "#P -50 -2147483648\n*\n"},
        BlockCase{"largest_position", "*", {INT32_MAX, INT32_MAX},
                  "#P 2147483647 2147483647\n*\n"}),
    [](const auto& info) { return info.param.name; });

// ---- positions ----

using Positions = std::vector<std::pair<int32_t, int32_t>>;

// The positions of the first `count` blocks, fewer when the layout leaves the
// 32-bit range before.
Positions positions(LayoutSettings settings, int count) {
    Positions got;
    LayoutPosition at{0, 0};
    for (int i = 0; i < count; ++i) {
        got.emplace_back(at.x, at.y);
        if (!layout_advance(at, settings, &at)) break;
    }
    return got;
}

TEST(LayoutAdvance, DefaultsGiveTenBlocksPerRow) {
    Positions got = positions(LAYOUT_DEFAULTS, 21);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], (std::pair<int32_t, int32_t>{50 * i, 0}));
    EXPECT_EQ(got[10], (std::pair<int32_t, int32_t>{0, 50}));
    EXPECT_EQ(got[19], (std::pair<int32_t, int32_t>{450, 50}));
    EXPECT_EQ(got[20], (std::pair<int32_t, int32_t>{0, 100}));
}

TEST(LayoutAdvance, SmallSettings) {
    EXPECT_EQ(positions({50, 120}, 5), (Positions{{0, 0}, {50, 0}, {100, 0}, {0, 50}, {50, 50}}));
    EXPECT_EQ(positions({0, 500}, 3), (Positions{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(positions({50, 0}, 4), (Positions{{0, 0}, {0, 50}, {0, 100}, {0, 150}}));
    // Space 0 and maxcol 0: x = 0 reaches maxcol at once, but y moves by 0.
    EXPECT_EQ(positions({0, 0}, 3), (Positions{{0, 0}, {0, 0}, {0, 0}}));
    // Negative space never reaches a positive maxcol: one endless row leftwards.
    EXPECT_EQ(positions({-10, 5}, 3), (Positions{{0, 0}, {-10, 0}, {-20, 0}}));
    // Negative maxcol: every step wraps, and y moves by the (negative) space.
    EXPECT_EQ(positions({-10, -100}, 3), (Positions{{0, 0}, {0, -10}, {0, -20}}));
}

// With positive settings a row holds ceil(maxcol / space) blocks.
TEST(LayoutAdvance, BlocksPerRowIsTheCeilingOfMaxcolOverSpace) {
    const LayoutSettings settings[] = {{50, 500}, {50, 120}, {7, 100}, {1, 1},
                                       {3, 2},    {100, 1},  {13, 13}, {13, 14}};
    for (LayoutSettings s : settings) {
        int per_row = (s.maxcol + s.space - 1) / s.space;
        Positions got = positions(s, 3 * per_row + 1);
        ASSERT_EQ(got.size(), static_cast<size_t>(3 * per_row + 1));
        for (int i = 0; i < static_cast<int>(got.size()); ++i) {
            std::pair<int32_t, int32_t> want{s.space * (i % per_row), s.space * (i / per_row)};
            EXPECT_EQ(got[i], want)
                << "space " << s.space << " maxcol " << s.maxcol << " block " << i;
        }
    }
}

// Extreme settings: every position the layout reaches, up to the last one
// inside the 32-bit range.
TEST(LayoutAdvance, StopsAtThe32BitRange) {
    // x = INT32_MAX reaches maxcol = INT32_MAX: the row wraps after one step,
    // and the next row would start at y = 2 * INT32_MAX.
    EXPECT_EQ(positions({INT32_MAX, INT32_MAX}, 4), (Positions{{0, 0}, {0, INT32_MAX}}));
    // x + space = 4e9 is out of range but reaches maxcol, so the row wraps and
    // the position reached, (0, 2e9), fits.
    EXPECT_EQ(positions({2000000000, INT32_MAX}, 6),
              (Positions{{0, 0}, {2000000000, 0}, {0, 2000000000}, {2000000000, 2000000000}}));
    // Leftwards, below INT32_MIN.
    EXPECT_EQ(positions({INT32_MIN, INT32_MAX}, 3), (Positions{{0, 0}, {INT32_MIN, 0}}));
}

struct AdvanceCase {
    const char* name;
    LayoutPosition at;
    LayoutSettings settings;
    bool fits;
    LayoutPosition next;  // when it fits; else *next must keep the marker {7, 7}
};

class LayoutAdvanceEdge : public testing::TestWithParam<AdvanceCase> {};

TEST_P(LayoutAdvanceEdge, FitsOrLeavesNextAlone) {
    const AdvanceCase& c = GetParam();
    LayoutPosition next{7, 7};
    EXPECT_EQ(layout_advance(c.at, c.settings, &next), c.fits);
    LayoutPosition want = c.fits ? c.next : LayoutPosition{7, 7};
    EXPECT_EQ(next.x, want.x);
    EXPECT_EQ(next.y, want.y);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LayoutAdvanceEdge,
    testing::Values(
        // Rightwards x cannot leave the range: no x beyond INT32_MAX is below
        // a 32-bit maxcol, so such a row always wraps.
        AdvanceCase{"x_below_maxcol", {INT32_MAX - 2, 0}, {1, INT32_MAX}, true, {INT32_MAX - 1, 0}},
        AdvanceCase{"x_reaches_maxcol", {INT32_MAX - 1, 0}, {1, INT32_MAX}, true, {0, 1}},
        AdvanceCase{"x_smallest", {INT32_MIN + 1, 0}, {-1, 0}, true, {INT32_MIN, 0}},
        AdvanceCase{"x_one_below_smallest", {INT32_MIN, 0}, {-1, 0}, false, {}},
        AdvanceCase{"y_largest", {0, INT32_MAX - 1}, {1, 0}, true, {0, INT32_MAX}},
        AdvanceCase{"y_one_past_largest", {0, INT32_MAX}, {1, 0}, false, {}},
        AdvanceCase{"y_smallest", {0, INT32_MIN + 1}, {-1, INT32_MIN}, true, {0, INT32_MIN}},
        AdvanceCase{"y_one_below_smallest", {0, INT32_MIN}, {-1, INT32_MIN}, false, {}},
        AdvanceCase{"wrap_from_far_right", {INT32_MAX, 0}, {INT32_MAX, INT32_MAX}, true,
                    {0, INT32_MAX}},
        AdvanceCase{"wrap_needs_room_below", {INT32_MAX, 1}, {INT32_MAX, INT32_MAX}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
