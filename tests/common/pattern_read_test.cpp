#include "pattern_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pattern_files.h"

namespace {

// Every pattern of the file, read call by call until the reader returns null.
std::vector<Cells> read_all(const std::string& path, Table& table) {
    std::vector<Cells> patterns;
    PatternStream* stream = nullptr;
    // The bound only stops a reader that never ends; real cases stay far below.
    for (int call = 0; call < 10000; ++call) {
        stream = pattern_read(path.c_str(), stream, table.t.bucket, CELL_BUCKETS);
        if (stream == nullptr) {
            EXPECT_TRUE(table_empty(table.t)) << "table not empty after the last call";
            return patterns;
        }
        patterns.push_back(layer_one(table.t));
    }
    ADD_FAILURE() << "reader did not reach the end";
    pattern_close(stream);
    return patterns;
}

Cells run(int32_t x0, int32_t x1, int32_t y) {
    Cells cells;
    for (int32_t x = x0; x <= x1; ++x) cells.emplace_back(x, y);
    return cells;
}

Cells join(std::vector<Cells> parts) {
    Cells all;
    for (const Cells& p : parts) all.insert(all.end(), p.begin(), p.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// ---- reader ----

struct ReadCase {
    std::string name;
    std::string text;
    std::vector<Cells> patterns;  // one per call that returned a stream
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class PatternRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PatternRead, ReadsEveryPattern) {
    const ReadCase& c = GetParam();
    Table table;
    std::string path = write_file("in", c.text);
    std::vector<Cells> want = c.patterns;
    for (Cells& p : want) std::sort(p.begin(), p.end());
    EXPECT_EQ(read_all(path, table), want);
}

std::vector<ReadCase> read_cases() {
    const std::string s300(300, '*');
    const std::string s511(511, '*');
    return {
        {"empty_file", "", {}},
        {"one_pattern_line", "*.*!\n", {{{0, 0}, {2, 0}}}},
        {"blank_line_after_pattern_line", "*.*!\n\n", {{{0, 0}, {2, 0}}, {}}},
        {"picture_without_pattern_line",
         ".*.\n..*\n***\n",
         {{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}}},
        {"picture_then_pattern_line_then_picture", "*\n.*!\n..*\n", {{{0, 0}, {1, 0}}, {{2, 0}}}},
        {"text_after_first_space", "**! 12 x\n", {{{0, 0}, {1, 0}}}},
        {"star_after_space_ignored", "*! *\n", {{{0, 0}}}},
        {"comment_with_bang_ends_pattern", "*\n#C wow!\n*\n", {{{0, 0}}, {{0, 0}}}},
        {"leading_space_keeps_earlier_cells", "**\n **!\n*\n", {{{0, 0}, {1, 0}}, {{0, 0}}}},
        {"bang_behind_space", "*\n.* !\n*\n", {{{0, 0}, {1, 0}}, {{0, 0}}}},
        {"unclosed_last_row", "*.*!.*\n", {{{0, 0}, {2, 0}, {1, 1}}}},
        {"pattern_line_starts_at_origin", ".....\n..*\n*!\n", {{{0, 0}, {2, 1}}}},
        {"digits_and_other_characters_are_dead", "*9x*!a*!\n", {{{0, 0}, {3, 0}, {1, 1}}}},
        {"coordinate_line", "3 4\n", {{{3, 4}}}},
        {"coordinate_line_blanks_sign_junk", " -2   7 junk\n", {{{-2, 7}}}},
        {"coordinate_line_without_blank", "3-4\n", {{{3, -4}}}},
        {"coordinate_line_tab", "\t+5\t6\n", {{{5, 6}}}},
        {"coordinate_limit_accepted", "100000000 -100000000\n", {{{100000000, -100000000}}}},
        {"single_number_is_picture_row", "5\n*\n", {{{0, 1}}}},
        {"number_and_word_is_picture_row", "5 x*\n", {{{3, 0}}}},
        {"huge_first_number_without_second", "99999999999 x\n*\n", {{{0, 1}}}},
        {"coordinate_lines_keep_row_count", "*\n7 7\n*\n", {{{0, 0}, {7, 7}, {0, 1}}}},
        {"cell_named_twice", "0 0\n*\n*!\n", {{{0, 0}}}},
        {"headings_move_rows", "#N name\n#O someone\n.*\n..*\n", {{{1, 2}, {2, 3}}}},
        {"star_in_heading_is_live", "#N a*b\n*\n", {{{4, 0}, {0, 1}}}},
        {"blanks_and_tabs_count_one_column", " \t*\n", {{{2, 0}}}},
        {"last_line_without_newline", "*\n.*", {{{0, 0}, {1, 1}}}},
        {"trailing_lines_without_cells", "*!\n\n\n", {{{0, 0}}, {}}},
        {"crlf_line_ends", "*.*!\r\n.*\r\n3 4\r\n", {{{0, 0}, {2, 0}}, {{1, 0}, {3, 4}}}},
        {"cr_is_a_dead_column", "*\r*!\r\n", {{{0, 0}, {2, 0}}}},
        // 600 characters: the first piece of 511 holds the "!" and ends the
        // pattern; the remaining 89 stars and the newline start the next one.
        {"long_pattern_line_split",
         s300 + "!" + std::string(299, '*') + "\n",
         {join({run(0, 299, 0), run(0, 209, 1)}), run(0, 88, 0)}},
        // The "!" lies beyond the first piece: that piece is a picture row.
        {"long_pattern_line_first_piece_is_picture_row",
         std::string(520, '*') + "!\n",
         {run(0, 510, 0)}},
        {"long_picture_row_folds",
         std::string(1200, '*') + "\n*\n",
         {join({run(0, 510, 0), run(0, 510, 1), run(0, 177, 2), {{0, 3}}})}},
        {"picture_row_of_510_is_one_piece",
         std::string(510, '*') + "\n*\n",
         {join({run(0, 509, 0), {{0, 1}}})}},
        // 511 characters fill the piece; the newline alone is the next piece,
        // an empty picture row.
        {"picture_row_of_511_leaves_its_newline",
         s511 + "\n*\n",
         {join({run(0, 510, 0), {{0, 2}}})}},
        {"pattern_line_of_510_is_one_piece", std::string(509, '*') + "!\n", {run(0, 508, 0)}},
    };
}

INSTANTIATE_TEST_SUITE_P(Files, PatternRead, testing::ValuesIn(read_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PatternReadStream, StopsAfterEachPatternLine) {
    Table table;
    std::string path = write_file("in", "*!\n**!\n***!\n");
    PatternStream* s = pattern_read(path.c_str(), nullptr, table.t.bucket, CELL_BUCKETS);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(layer_one(table.t), run(0, 0, 0));
    // With a stream, the path is not looked at.
    s = pattern_read(nullptr, s, table.t.bucket, CELL_BUCKETS);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(layer_one(table.t), run(0, 1, 0));
    // A caller that stops early closes the stream itself.
    pattern_close(s);
}

TEST(PatternReadStream, EmptiesEveryLayerFirst) {
    Table table;
    cell_put(50, 50, 1, 1, table.t.bucket, CELL_BUCKETS);
    cell_put(0, 0, 3, 7, table.t.bucket, CELL_BUCKETS);
    cell_put(1, 1, LAYER_MARK, 2, table.t.bucket, CELL_BUCKETS);
    std::string path = write_file("in", "..*!\n");
    PatternStream* s = pattern_read(path.c_str(), nullptr, table.t.bucket, CELL_BUCKETS);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(layer_one(table.t), run(2, 2, 0));
    pattern_close(s);

    // Also when the file holds nothing at all.
    cell_put(0, 0, 3, 7, table.t.bucket, CELL_BUCKETS);
    std::string empty = write_file("empty", "");
    EXPECT_EQ(pattern_read(empty.c_str(), nullptr, table.t.bucket, CELL_BUCKETS), nullptr);
    EXPECT_TRUE(table_empty(table.t));
}

// ---- reader failures ----

using PatternReadDeathTest = testing::Test;

TEST_F(PatternReadDeathTest, NoFileGiven) {
    std::string out = temp_path("stdout");
    EXPECT_EXIT(
        {
            if (freopen(out.c_str(), "w", stdout) == nullptr) _Exit(99);
            CellTable t{};
            pattern_read(nullptr, nullptr, t.bucket, CELL_BUCKETS);
        },
        testing::ExitedWithCode(2), "");
    EXPECT_EQ(read_text(out), "No files given\n");
}

TEST_F(PatternReadDeathTest, FileThatCannotBeOpened) {
    std::string out = temp_path("stdout");
    std::string missing = temp_path("no_such_file");
    std::remove(missing.c_str());
    EXPECT_EXIT(
        {
            if (freopen(out.c_str(), "w", stdout) == nullptr) _Exit(99);
            CellTable t{};
            pattern_read(missing.c_str(), nullptr, t.bucket, CELL_BUCKETS);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(read_text(out), "Can't open " + missing + "\n");
}

// `text` as a regular expression that matches it literally.
std::string regex_quote(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) quoted += '\\';
        quoted += c;
    }
    return quoted;
}

struct BoundCase {
    std::string name;
    std::string text;
    int line;  // the line the message names
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class PatternReadBoundDeathTest : public testing::TestWithParam<BoundCase> {};

TEST_P(PatternReadBoundDeathTest, StopsNamingFileAndLine) {
    const BoundCase& c = GetParam();
    std::string path = write_file("in", c.text);
    std::string where = path + ":" + std::to_string(c.line) + ": coordinate out of range";
    EXPECT_EXIT(
        {
            CellTable t{};
            PatternStream* s = nullptr;
            do s = pattern_read(path.c_str(), s, t.bucket, CELL_BUCKETS);
            while (s != nullptr);
        },
        testing::ExitedWithCode(1), regex_quote(where));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PatternReadBoundDeathTest,
    testing::Values(BoundCase{"x_too_large", "100000001 0\n", 1},
                    BoundCase{"y_too_small", "*\n\n0 -100000001\n", 3},
                    BoundCase{"beyond_32_bits", "*!\n5 99999999999\n", 2},
                    // A folded line is still one line of the file.
                    BoundCase{"after_a_long_line",
                              "*!\n\n" + std::string(600, ' ') + "\n-2147483649 1\n", 4}),
    [](const auto& info) { return info.param.name; });

}  // namespace
