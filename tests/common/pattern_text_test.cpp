#include "pattern_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;  // (x, y), sorted

// A table that frees its cells when the test ends.
struct Table {
    CellTable t{};
    ~Table() { cells_clear(LAYER_ALL, t.bucket, CELL_BUCKETS); }
};

std::string temp_path(const std::string& name) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string test = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(test.begin(), test.end(), '/', '_');
    return testing::TempDir() + "pattern_text_" + test + "_" + name;
}

std::string write_file(const std::string& name, const std::string& text) {
    std::string path = temp_path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The cells of layer 1, sorted; every cell must be live with value 1 and no
// other layer may hold anything.
Cells layer_one(const CellTable& t) {
    Cells cells;
    for (int b = 0; b < CELL_BUCKETS; ++b) {
        for (const Cell* c = t.bucket[b]; c != nullptr; c = c->next) {
            EXPECT_EQ(c->layer, 1) << "cell (" << c->x << ", " << c->y << ")";
            EXPECT_EQ(c->value, 1) << "cell (" << c->x << ", " << c->y << ")";
            cells.emplace_back(c->x, c->y);
        }
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

bool table_empty(const CellTable& t) {
    for (const Cell* head : t.bucket) {
        if (head != nullptr) return false;
    }
    return true;
}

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

// Runs the reader in a death test with standard output sent to a file, so that
// the message the reader prints there can be checked afterwards.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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

// ---- writer ----

struct LiveCell {
    int32_t x, y, value;
};

std::string format(const std::vector<LiveCell>& cells, int32_t layer = 1) {
    Table table;
    for (const LiveCell& c : cells)
        cell_put(c.x, c.y, layer, c.value, table.t.bucket, CELL_BUCKETS);
    // Cells of another layer must not show.
    cell_put(-1000, -1000, layer + 1, 1, table.t.bucket, CELL_BUCKETS);
    std::vector<char> text(PATTERN_TEXT_SIZE, '#');
    char* result = pattern_format(layer, text.data(), table.t.bucket, CELL_BUCKETS);
    EXPECT_EQ(result, text.data());
    EXPECT_NE(std::find(text.begin(), text.end(), '\0'), text.end()) << "text not terminated";
    return std::string(text.data());
}

struct FormatCase {
    const char* name;
    std::vector<LiveCell> cells;
    const char* line;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PatternFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(PatternFormat, WritesTheLine) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(format(c.cells), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PatternFormat,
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

// The two far-apart cases, whose lines are too long to spell out: the text
// is cut at the limit after the row in progress is closed.
TEST(PatternFormatLimit, FarApartColumns) {
    std::string line = format({{INT32_MIN, 0, 1}, {INT32_MAX, 0, 1}});
    EXPECT_EQ(line, "*" + std::string(PATTERN_LINE_LIMIT - 1, '.') + "!");
}

TEST(PatternFormatLimit, FarApartRows) {
    std::string line = format({{0, INT32_MIN, 1}, {0, INT32_MAX, 1}});
    EXPECT_EQ(line, "*" + std::string(PATTERN_LINE_LIMIT - 1, '!'));
}

TEST(PatternFormatLimit, LongRowIsCutTo8190Cells) {
    std::vector<LiveCell> cells;
    for (int32_t x = 0; x < 10000; ++x) cells.push_back({x, 0, 1});
    std::string line = format(cells);
    EXPECT_EQ(line, std::string(8190, '*') + "!");
    EXPECT_EQ(line.size(), static_cast<size_t>(PATTERN_TEXT_SIZE) - 1);
}

TEST(PatternFormatLimit, SquareIsCutInsideRow82) {
    std::vector<LiveCell> cells;
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 100; ++x) cells.push_back({x, y, 1});
    }
    std::string want;
    for (int row = 0; row < 81; ++row) want += std::string(100, '*') + "!";
    want += std::string(9, '*') + "!";
    EXPECT_EQ(format(cells), want);
    EXPECT_EQ(want.size(), 8191u);
}

TEST(PatternFormatLimit, TallColumnStopsAfterARowsClose) {
    std::vector<LiveCell> cells;
    for (int32_t y = 0; y < 9000; ++y) cells.push_back({0, y, 1});
    std::string want;
    for (int row = 0; row < 4095; ++row) want += "*!";
    EXPECT_EQ(format(cells), want);
}

TEST(PatternFormatLayers, OnlyTheGivenLayer) {
    Table table;
    cell_put(0, 0, 2, 1, table.t.bucket, CELL_BUCKETS);
    cell_put(1, 1, 2, 1, table.t.bucket, CELL_BUCKETS);
    cell_put(9, 9, 1, 1, table.t.bucket, CELL_BUCKETS);
    cell_put(-3, 0, LAYER_MARK, 1, table.t.bucket, CELL_BUCKETS);
    char text[PATTERN_TEXT_SIZE];
    EXPECT_STREQ(pattern_format(2, text, table.t.bucket, CELL_BUCKETS), "*!.*!");
    EXPECT_STREQ(pattern_format(1, text, table.t.bucket, CELL_BUCKETS), "*!");
    EXPECT_STREQ(pattern_format(LAYER_MARK, text, table.t.bucket, CELL_BUCKETS), "*!");
    EXPECT_STREQ(pattern_format(5, text, table.t.bucket, CELL_BUCKETS), "!");
}

// The writer as the algorithm states it: for every row, scan from max x down
// for the last live cell, then write up to it while fewer than 8190
// characters are out. Slow on wide patterns, obvious on small ones.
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
        for (int64_t x = b.min_x; x <= last && text.size() < 8190; ++x) {
            text += live(x, y) ? '*' : '.';
        }
        text += '!';
        if (text.size() >= 8190) break;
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
        char text[PATTERN_TEXT_SIZE];
        std::string line = pattern_format(1, text, table.t.bucket, CELL_BUCKETS);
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
        PatternStream* s = pattern_read(path.c_str(), nullptr, back.t.bucket, CELL_BUCKETS);
        ASSERT_NE(s, nullptr);
        pattern_close(s);
        ASSERT_EQ(layer_one(back.t), moved) << "trial " << trial << ": " << line;
        EXPECT_EQ(std::string(pattern_format(1, text, back.t.bucket, CELL_BUCKETS)), line)
            << "trial " << trial;
    }
}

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
    PatternStream* s = pattern_read(path.c_str(), nullptr, table.t.bucket, CELL_BUCKETS);
    ASSERT_NE(s, nullptr);
    pattern_close(s);
    char text[PATTERN_TEXT_SIZE];
    EXPECT_STREQ(pattern_format(1, text, table.t.bucket, CELL_BUCKETS), c.normal);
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
