// The community's formats, read through pattern_open and pattern_next as
// every program reads them: how each format is told, what each reads, and
// the message of every bad file. The system's own format has its tests in
// pattern_read_test.cpp; here only the files that look like another format
// and must stay in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pattern_files.h"
#include "pattern_read.h"

namespace {

// Listed row by row with x first, the way a reader meets them. That is not sorted order, so
// whoever compares these cells with a table's must sort them first.
const Cells GLIDER{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

// Shifts every cell by (dx, dy) and returns a sorted list; the input stays as it is. With the
// offset -5, 3 the glider's cell (1, 0) becomes (-4, 3).
Cells moved(const Cells& cells, int32_t dx, int32_t dy) {
    Cells out;
    for (const auto& [x, y] : cells) out.emplace_back(x + dx, y + dy);
    std::sort(out.begin(), out.end());
    return out;
}

// A file that must read without an error, with the cells expected from it.
struct FormatCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold letters,
    // digits and underscores only, as GoogleTest demands.
    std::string name;
    // The name can change the result for the same kind of text: rows of ".O" in "in.cells" give
    // live cells, while in "in.txt" they stay in the system's own format, where "O" is not live
    // and the pattern comes out empty.
    std::string file;  // the file's name, which may tell the format
    std::string text;
    // An inner list without cells still counts as a pattern: {{}} expects one PATTERN_GOT that
    // leaves layer 1 empty, whereas {} would expect PATTERN_END at the first call.
    std::vector<Cells> patterns;  // one per call that found a pattern
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. It makes a failure show the case's name instead of a dump of its fields.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PatternFormats : public testing::TestWithParam<FormatCase> {};

// One table serves all calls and is never cleared here, so the checks also require pattern_next to
// leave nothing of an earlier pattern in it.
TEST_P(PatternFormats, ReadsTheCells) {
    const FormatCase& c = GetParam();
    const std::string path = write_file(c.file, c.text);
    Table table;
    PatternError error;
    PatternStream* s = pattern_open(path.c_str(), &error);
    // Fatal, because the calls below need a stream; the message tells why opening failed.
    ASSERT_NE(s, nullptr) << error.message;
    for (const Cells& pattern : c.patterns) {
        ASSERT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_GOT)
            << error.message;
        // The parameter is const and its cells stand in reading order, while the comparison goes
        // position by position, so a copy is sorted.
        Cells want = pattern;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(layer_one(table.t), want);
    }
    // A file of one pattern, even one without cells, gives PATTERN_GOT first and its end only on
    // the next call.
    EXPECT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_END);
    // The last pattern's cells were still in the table before that call, so reaching the end must
    // empty it.
    EXPECT_TRUE(table_empty(table.t));
    // The end must hold: asking once more gives PATTERN_END again, not an error or the pattern
    // anew.
    EXPECT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_END);
    pattern_close(s);
}

// Ends with its newline, so cells appended to it begin on the file's second line, and alone it is
// a whole file with a header and no cells.
const std::string HEADER = "x = 3, y = 3, rule = B3/S23\n";

// Counts explain the less obvious RLE cases. In "o1", newline, "2bo!" the digits join across the
// line break to 12: live at 0, dead from 1 to 12, live at 13. In "o2 o2*o2zo!" the blank, the star
// and the z each use up the count before them and take no column, so the four cells are 0 to 3. A
// count of zero acts as one. A dead run may pass the coordinate bound, as 99999999999b does,
// provided no live cell is placed there.
std::vector<FormatCase> format_cases() {
    // In Life 1.05 a "#P" without numbers starts its block at the origin, and characters other
    // than "*" are dead but still take a column: "*x*o*" at 10, 10 gives x = 10, 12 and 14. A
    // blank line is a row in plaintext, so the cell after it lands on y = 2, but no row in Life
    // 1.05.
    return {
        // RLE
        {"rle_glider", "in.txt", HEADER + "bo$2bo$3o!\n", {GLIDER}},
        {"rle_comments_first",
         "in.txt",
         "#N Glider\n#O someone\n#C one\n#r 23/3\n" + HEADER + "bo$2bo$3o!\n",
         {GLIDER}},
        {"rle_blank_lines_first", "in", "\n  \n#N Glider\n\nx = 3, y = 3\nbo$2bo$3o!\n", {GLIDER}},
        {"rle_cxrle_pos",
         "in",
         "#CXRLE Pos=-5,3 Gen=7\n" + HEADER + "bo$2bo$3o!\n",
         {moved(GLIDER, -5, 3)}},
        {"rle_cxrle_pos_after_gen",
         "in",
         "#CXRLE Gen=7 Pos=2,-1\n" + HEADER + "bo$2bo$3o!\n",
         {moved(GLIDER, 2, -1)}},
        {"rle_cxrle_pos_unreadable_passed_over",
         "in",
         "#CXRLE Pos=abc\n" + HEADER + "bo$2bo$3o!\n",
         {GLIDER}},
        {"rle_header_without_blanks", "in", "x=3,y=3,rule=b3/s23\nbo$2bo$3o!\n", {GLIDER}},
        {"rle_header_loose_blanks",
         "in",
         "x  =  3 ,  y  = 3  ,  rule  =  B3/S23  \nbo$2bo$3o!\n",
         {GLIDER}},
        {"rle_header_tab", "in", "x\t= 3, y = 3\nbo$2bo$3o!\n", {GLIDER}},
        {"rle_rule_survival_first", "in", "x = 3, y = 3, rule = 23/3\nbo$2bo$3o!\n", {GLIDER}},
        {"rle_rule_s_before_b", "in", "x = 3, y = 3, rule = S23/B3\nbo$2bo$3o!\n", {GLIDER}},
        {"rle_rule_life", "in", "x = 3, y = 3, rule = LiFe\nbo$2bo$3o!\n", {GLIDER}},
        {"rle_rule_empty", "in", "x = 3, y = 3, rule =\nbo$2bo$3o!\n", {GLIDER}},
        {"rle_crlf", "in", "x = 3, y = 3, rule = B3/S23\r\nbo$2bo$\r\n3o!\r\n", {GLIDER}},
        {"rle_count_goes_on_next_line", "in", "x = 3, y = 1\no1\n2bo!\n", {{{0, 0}, {13, 0}}}},
        {"rle_count_before_crlf", "in", "x = 3, y = 1\r\no2\r\no!\r\n", {{{0, 0}, {1, 0}, {2, 0}}}},
        {"rle_dot_dead_A_live", "in", "x = 3, y = 3\n.o$2.o$3A!\n", {GLIDER}},
        {"rle_p_to_y_alone_live",
         "in",
         "x = 4, y = 1\no2po$y!\n",
         {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}}},
        {"rle_other_character_takes_count",
         "in",
         "x = 3, y = 1\no2 o2*o2zo!\n",
         {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
        {"rle_zero_count_is_one", "in", "x = 3, y = 1\no0bo0$o!\n", {{{0, 0}, {2, 0}, {0, 1}}}},
        {"rle_count_before_bang", "in", "x = 1, y = 1\no3!\n", {{{0, 0}}}},
        {"rle_row_count", "in", "x = 1, y = 4\no3$o!\n", {{{0, 0}, {0, 3}}}},
        {"rle_after_bang_not_read",
         "in",
         "x = 4, y = 1\no2bo!3o$junk\nx = 1\n#C x\n",
         {{{0, 0}, {3, 0}}}},
        {"rle_comment_between_cells", "in", HEADER + "bo$\n#C hello\n2bo$3o!\n", {GLIDER}},
        {"rle_without_bang", "in", HEADER + "bo$2bo$3o\n", {GLIDER}},
        {"rle_size_smaller_than_cells", "in", "x = 1, y = 1\nbo$2bo$3o!\n", {GLIDER}},
        {"rle_empty_pattern", "in", "x = 0, y = 0\n!\n", {{}}},
        {"rle_header_only", "in", HEADER, {{}}},
        {"rle_long_dead_runs", "in", "x = 1, y = 1\n99999999999b$o!\n", {{{0, 1}}}},
        {"rle_last_row_in_range", "in", "x = 1, y = 1\n100000000$o!\n", {{{0, 100000000}}}},
        {"rle_pos_at_the_bound",
         "in",
         "#CXRLE Pos=100000000,-100000000\nx = 1, y = 1\no!\n",
         {{{100000000, -100000000}}}},
        {"rle_by_name_rle", "in.RLE", "#N x\nx = 1, y = 1\no!\n", {{{0, 0}}}},
        // plaintext
        {"plaintext_name_line", "in.txt", "!Name: Glider\n!one\n.O\n..O\nOOO\n", {GLIDER}},
        {"plaintext_by_name_cells", "in.cells", ".O\n..O\nOOO\n", {GLIDER}},
        {"plaintext_blank_line_is_a_row", "in.cells", "!Name: x\n.O\n\n..O\n", {{{1, 0}, {2, 2}}}},
        {"plaintext_comment_between_rows",
         "in.cells",
         "!Name: x\nO.O\n!mid\n.O.\n",
         {{{0, 0}, {2, 0}, {1, 1}}}},
        {"plaintext_crlf_trailing_blanks",
         "in",
         "!Name: x\r\nO.O \t\r\n.O.\r\n",
         {{{0, 0}, {2, 0}, {1, 1}}}},
        {"plaintext_empty", "in.cells", "", {{}}},
        // Life 1.06
        {"life_106", "in", "#Life 1.06\n0 0\n1 0\n-5 3\n", {{{0, 0}, {1, 0}, {-5, 3}}}},
        {"life_106_comments_blanks_crlf",
         "in",
         "\n#Life 1.06\r\n#C hi\r\n\r\n 0\t0 \r\n+2 -2\r\n",
         {{{0, 0}, {2, -2}}}},
        {"life_106_no_cells", "in", "#Life 1.06\n", {{}}},
        // Life 1.05
        {"life_105_acorn",
         "in",
         "#Life 1.05\n#D Acorn\n#N\n#P -1 -1\n.*\n...*\n**..***\n",
         {{{0, -1}, {2, 0}, {-1, 1}, {0, 1}, {3, 1}, {4, 1}, {5, 1}}}},
        {"life_105_blocks_other_characters_dead",
         "in",
         "#Life 1.05\n#P\n.*\n#P 10 10\n*x*o*\n",
         {{{1, 0}, {10, 10}, {12, 10}, {14, 10}}}},
        {"life_105_rows_before_p_blank_lines_no_rows",
         "in",
         "#Life 1.05\n*\n\n*\n",
         {{{0, 0}, {0, 1}}}},
        {"life_105_rule_and_comments",
         "in",
         "#Life 1.05\n#R 23/3\n#C c\n#O o\n#P 0 0\n***\n",
         {{{0, 0}, {1, 0}, {2, 0}}}},
        {"life_105_crlf", "in", "#Life 1.05\r\n#P 0 0\r\n*.*\r\n", {{{0, 0}, {2, 0}}}},
        // Files of the own format that begin like another one stay in it.
        {"own_headings_then_picture", "in.txt", "#N name\n#C c\n.*\n..*\n", {{{1, 0}, {2, 1}}}},
        {"own_header_after_picture_row", "in", "#N a\n*\nx = 3, y = 3\nbo!\n", {{{0, 0}}}},
        {"own_name_line_not_first", "in", "*\n!Name: x\n", {{{0, 0}}}},
        {"own_header_indented", "in", " x = 3\n*!\n", {{{0, 0}}}},
        {"own_life_header_not_first", "in", "*\n#Life 1.06\n1 1\n", {{{0, 0}, {1, 1}}}},
        {"own_rows_of_O", "in.txt", ".O\nOOO\n", {{}}},
    };
}

// Tests are named like Files/PatternFormats.ReadsTheCells/rle_glider, which is what a test filter
// has to match.
INSTANTIATE_TEST_SUITE_P(Files, PatternFormats, testing::ValuesIn(format_cases()),
                         [](const auto& info) { return info.param.name; });

// A file that opens but whose first pattern must fail, with the place and wording of the error.
struct BadFormatCase {
    std::string name;
    std::string file;
    std::string text;
    int line;  // the line the message names
    // The message after the "path:line: " prefix, compared in full.
    std::string what;
};

void PrintTo(const BadFormatCase& c, std::ostream* os) { *os << c.name; }

class PatternFormatsBad : public testing::TestWithParam<BadFormatCase> {};

// Opening must succeed even here, with an empty "in.rle" too: bad content is reported by the first
// pattern_next, not by pattern_open.
TEST_P(PatternFormatsBad, FailsNamingFileAndLine) {
    const BadFormatCase& c = GetParam();
    const std::string path = write_file(c.file, c.text);
    Table table;
    PatternError error;
    PatternStream* s = pattern_open(path.c_str(), &error);
    ASSERT_NE(s, nullptr) << error.message;
    EXPECT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_FAILED);
    EXPECT_EQ(error.failure, PATTERN_BAD_INPUT);
    // An exact comparison, so rewording a message in the reader means changing the cases here as
    // well.
    EXPECT_EQ(error.message, path + ":" + std::to_string(c.line) + ": " + c.what);
    // The cells placed before the bad line are gone.
    EXPECT_TRUE(table_empty(table.t));
    // A failed read leaves the stream open; closing it is still the caller's part.
    pattern_close(s);
}

// Both bounds are themselves allowed: "100000000$o!" places a cell at y = 100000000, and 100000001
// fails.
const std::string OUT_OF_RANGE =
    "coordinate out of range; coordinates must lie between -100000000 and 100000000";

std::vector<BadFormatCase> bad_format_cases() {
    const std::string state = " is not one of Life's two states";
    // Follows the offending character in quotes, or its byte value for a control character. In
    // that case's text "\x01O" the escape ends before the O, which is no hex digit.
    const std::string plain = " in a plaintext row, which holds \"O\" (live) and \".\" (dead) only";
    return {
        {"rle_other_rule", "in", "x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n", 1,
         "rule \"B36/S23\" is not Life (B3/S23)"},
        {"rle_bounded_grid", "in", "#C t\nx = 3, y = 3, rule = b3/s23:T10,10\nbo$2bo$3o!\n", 2,
         "rule \"b3/s23:T10,10\" is Life on a bounded grid, not on the unbounded plane"},
        {"rle_state_B", "in", "x = 3, y = 1\no2Bo!\n", 2, "cell state \"B\"" + state},
        {"rle_state_X", "in", "x = 3, y = 1\n\nbo$o2Xo!\n", 3, "cell state \"X\"" + state},
        {"rle_state_pA", "in", "x = 3, y = 1\no2pAo!\n", 2, "cell state \"pA\"" + state},
        {"rle_run_beyond_the_bound", "in", "x = 3, y = 1\no999999999o!\n", 2, OUT_OF_RANGE},
        {"rle_run_of_many_digits", "in", "x = 3, y = 1\no99999999999999999999999o!\n", 2,
         OUT_OF_RANGE},
        {"rle_run_after_long_dead_runs", "in", "x = 3, y = 1\n99999999b\n99999999b2o!\n", 3,
         OUT_OF_RANGE},
        {"rle_row_beyond_the_bound", "in", "x = 1, y = 1\n100000001$o!\n", 2, OUT_OF_RANGE},
        {"rle_pos_beyond_the_bound", "in", "#CXRLE Pos=100000001,0\nx = 1, y = 1\no!\n", 1,
         OUT_OF_RANGE},
        {"rle_pos_beyond_32_bits", "in", "#CXRLE Pos=0,-99999999999\nx = 1, y = 1\no!\n", 1,
         OUT_OF_RANGE},
        {"rle_pos_then_run_beyond", "in", "#CXRLE Pos=100000000,0\nx = 2, y = 1\n2o!\n", 3,
         OUT_OF_RANGE},
        {"rle_too_many_cells", "in", "x = 1, y = 1\no$16777216o!\n", 2,
         "more than 16777216 live cells"},
        {"rle_name_without_header", "in.rle", "#N x\nbo$2bo$3o!\n", 2,
         "no RLE header \"x = m, y = n\" before the cells"},
        {"rle_name_only_comments", "in.rle", "#N x\n#C y\n", 2,
         "no RLE header \"x = m, y = n\" before the end of the file"},
        {"rle_name_empty_file", "in.rle", "", 1,
         "no RLE header \"x = m, y = n\" before the end of the file"},
        {"plaintext_star", "in", "!Name: x\nO*O\n", 2, "\"*\"" + plain},
        {"plaintext_control_character", "in.cells", "O.\nO\x01O\n", 2, "byte 0x01" + plain},
        {"life_106_not_a_number", "in", "#Life 1.06\n0 0\n1 x\n", 3,
         "expected a cell \"x y\", two integers"},
        {"life_106_one_number", "in", "#Life 1.06\n7\n", 2,
         "expected a cell \"x y\", two integers"},
        {"life_106_three_numbers", "in", "#Life 1.06\n0 0 7\n", 2,
         "expected a cell \"x y\", two integers"},
        {"life_106_without_blank", "in", "#Life 1.06\n3-4\n", 2,
         "expected a cell \"x y\", two integers"},
        {"life_106_beyond_32_bits", "in", "#Life 1.06\n0 3000000000\n", 2, OUT_OF_RANGE},
        {"life_106_beyond_the_bound", "in", "\n#Life 1.06\n-100000001 0\n", 3, OUT_OF_RANGE},
        {"life_105_other_rule", "in", "#Life 1.05\n#R 36/23\n#P 0 0\n*\n", 2,
         "rule \"36/23\" is not Life (B3/S23)"},
        {"life_105_p_one_number", "in", "#Life 1.05\n#P 5\n*\n", 2,
         "\"#P\" takes two integers, x and y"},
        {"life_105_p_three_numbers", "in", "#Life 1.05\n#P 1 2 3\n*\n", 2,
         "\"#P\" takes two integers, x and y"},
        {"life_105_p_beyond", "in", "#Life 1.05\n#P 100000001 0\n*\n", 2, OUT_OF_RANGE},
        {"life_105_cell_beyond", "in", "#Life 1.05\n#P 100000000 0\n.*\n", 3, OUT_OF_RANGE},
        // Lines looked at to choose the format keep their numbers.
        {"own_after_headings", "in", "#N x\n\n#C y\n5 200000000\n", 4, OUT_OF_RANGE},
    };
}

// The prefix Files can serve again because the suite's name differs, which keeps the full test
// names apart.
INSTANTIATE_TEST_SUITE_P(Files, PatternFormatsBad, testing::ValuesIn(bad_format_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
