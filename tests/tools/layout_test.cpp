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

// ---- blocks ----

std::string block(const std::string& line, LayoutPosition at) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return "";
    layout_print_block(out, line, at);
    fclose(out);
    std::string printed(buffer, size);
    free(buffer);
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
        BlockCase{"negative_position", "*", {-50, -2147483648LL}, "#P -50 -2147483648\n*\n"},
        BlockCase{"beyond_32_bits",
                  "*",
                  {4294967294LL, -6442450944LL},
                  "#P 4294967294 -6442450944\n*\n"}),
    [](const auto& info) { return info.param.name; });

// ---- positions ----

// The positions of the first `count` blocks.
std::vector<std::pair<int64_t, int64_t>> positions(LayoutSettings settings, int count) {
    std::vector<std::pair<int64_t, int64_t>> got;
    LayoutPosition at{0, 0};
    for (int i = 0; i < count; ++i) {
        got.emplace_back(at.x, at.y);
        at = layout_advance(at, settings);
    }
    return got;
}

using Positions = std::vector<std::pair<int64_t, int64_t>>;

TEST(LayoutAdvance, DefaultsGiveTenBlocksPerRow) {
    Positions got = positions(LAYOUT_DEFAULTS, 21);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], (std::pair<int64_t, int64_t>{50 * i, 0}));
    EXPECT_EQ(got[10], (std::pair<int64_t, int64_t>{0, 50}));
    EXPECT_EQ(got[19], (std::pair<int64_t, int64_t>{450, 50}));
    EXPECT_EQ(got[20], (std::pair<int64_t, int64_t>{0, 100}));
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
        for (int i = 0; i < static_cast<int>(got.size()); ++i) {
            std::pair<int64_t, int64_t> want{int64_t{s.space} * (i % per_row),
                                             int64_t{s.space} * (i / per_row)};
            EXPECT_EQ(got[i], want)
                << "space " << s.space << " maxcol " << s.maxcol << " block " << i;
        }
    }
}

TEST(LayoutAdvance, ExtremeSettingsStayExact) {
    // x = INT32_MAX reaches maxcol = INT32_MAX: the row wraps after one step.
    EXPECT_EQ(positions({INT32_MAX, INT32_MAX}, 4),
              (Positions{{0, 0}, {0, INT32_MAX}, {0, 2LL * INT32_MAX}, {0, 3LL * INT32_MAX}}));
    // Two steps of 2e9 pass the 32-bit range before the wrap.
    EXPECT_EQ(positions({2000000000, INT32_MAX}, 4),
              (Positions{{0, 0}, {2000000000, 0}, {0, 2000000000}, {2000000000, 2000000000}}));
    EXPECT_EQ(positions({INT32_MIN, INT32_MAX}, 3),
              (Positions{{0, 0}, {INT32_MIN, 0}, {2LL * INT32_MIN, 0}}));
}

TEST(LayoutAdvance, WrapsAtThe64BitEdgeWithoutOverflow) {
    LayoutPosition at = layout_advance({INT64_MIN, INT64_MIN}, {-1, INT32_MIN});
    // x wraps round to INT64_MAX, which reaches maxcol: y wraps too.
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, INT64_MAX);
}

}  // namespace
