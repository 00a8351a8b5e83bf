/*
 * Tests the pattern reader on small files written for each test. pattern_open checks the file and
 * gives a stream, pattern_next fills the cell table with one pattern a call until it reports the
 * end or a failure, and pattern_close may come at any point between; pattern_read_first does all
 * of this for a file's first pattern. Tables of cases pair a file's text with the cells, the error
 * message or the notes it must give, and layer_one turns the table into a sorted list to compare.
 * The last tests run in child processes, as they check what a program prints.
 */
#include "pattern_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pattern_files.h"

namespace {

// A comment line as long as the start of a file that is checked for text:
// what follows it is read past that start.
const std::string PAST_START = "#" + std::string(PATTERN_TEXT_CHECK, 'c') + "\n";

// Every pattern of the file, read call by call until the reader finds the end.
std::vector<Cells> read_all(const std::string& path, Table& table) {
    std::vector<Cells> patterns;
    PatternError error;
    PatternStream* stream = pattern_open(path.c_str(), &error);
    if (stream == nullptr) {
        ADD_FAILURE() << error.message;
        return patterns;
    }
    // The bound only stops a reader that never ends; real cases stay far below.
    for (int call = 0; call < 10000; ++call) {
        PatternRead read = pattern_next(stream, table.t.bucket, CELL_BUCKETS, &error);
        if (read == PATTERN_GOT) {
            patterns.push_back(layer_one(table.t));
            continue;
        }
        if (read == PATTERN_FAILED) {
            ADD_FAILURE() << error.message;
        } else {
            EXPECT_TRUE(table_empty(table.t)) << "table not empty at the end";
            // The end stays the end.
            EXPECT_EQ(pattern_next(stream, table.t.bucket, CELL_BUCKETS, &error), PATTERN_END);
        }
        pattern_close(stream);
        return patterns;
    }
    ADD_FAILURE() << "reader did not reach the end";
    pattern_close(stream);
    return patterns;
}

// Both ends are included: run(0, 299, 0) is 300 cells of row 0, and run(0, 0, 0) is one.
Cells run(int32_t x0, int32_t x1, int32_t y) {
    Cells cells;
    for (int32_t x = x0; x <= x1; ++x) cells.emplace_back(x, y);
    return cells;
}

// The union of the parts in the order that layer_one gives, by x and then y. A cell named in two
// parts is kept once, as the reader must place it once.
Cells join(std::vector<Cells> parts) {
    Cells all;
    for (const Cells& p : parts) all.insert(all.end(), p.begin(), p.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// ---- reading ----

struct ReadCase {
    std::string name;
    std::string text;
    // An empty list in here is a pattern without cells, not the end: "*.*!\n\n" gives two entries,
    // an empty file none.
    std::vector<Cells> patterns;  // one per call that found a pattern
};

// gtest finds this through the type's namespace and prints the name in a failure instead of the
// struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class PatternReadFile : public testing::TestWithParam<ReadCase> {};

TEST_P(PatternReadFile, ReadsEveryPattern) {
    const ReadCase& c = GetParam();
    Table table;
    std::string path = write_file("in", c.text);
    // The cases list cells row by row, but layer_one sorts by x first: (1,0), (2,1), (0,2) has to
    // become (0,2), (1,0), (2,1) before the comparison.
    std::vector<Cells> want = c.patterns;
    for (Cells& p : want) std::sort(p.begin(), p.end());
    EXPECT_EQ(read_all(path, table), want);
}

// Rows and columns count from 0. Comments aside, a line with "!" is a pattern line: it starts at
// row 0 whatever rows came before, each "!" ends a row, and the pattern is over at the line's end.
// So "*.*!.*" gives (0,0), (2,0) and (1,1). Another line is a picture row, unless it begins with
// two numbers; then it names one cell and takes no row. Cells behind a blank are ignored in a
// pattern line, while in a picture row a blank is a dead column: " \t*" has its cell at x = 2.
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
        // A "#" line is a comment: no cell, no row, and its "!" ends nothing.
        {"comment_with_bang_is_a_comment", "*\n#C wow!\n*\n", {{{0, 0}, {0, 1}}}},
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
        {"headings_are_no_rows", "#N name\n#O someone\n.*\n..*\n", {{{1, 0}, {2, 1}}}},
        {"star_in_heading_is_no_cell", "#N a*b\n*\n", {{{0, 0}}}},
        {"coordinates_in_comment_are_no_cell", "#1 2\n3 4\n", {{{3, 4}}}},
        {"comment_between_rows_is_no_row", "*\n#C between\n.*\n", {{{0, 0}, {1, 1}}}},
        {"comments_alone_make_no_pattern", "#C first\n*!\n#C last\n\n#C after all\n", {{{0, 0}}, {}}},
        {"comments_after_last_pattern", "*!\n#C the end\n", {{{0, 0}}}},
        {"hash_after_blank_is_a_picture_row", " #*\n", {{{2, 0}}}},
        {"blanks_and_tabs_count_one_column", " \t*\n", {{{2, 0}}}},
        {"last_line_without_newline", "*\n.*", {{{0, 0}, {1, 1}}}},
        {"trailing_lines_without_cells", "*!\n\n\n", {{{0, 0}}, {}}},
        {"crlf_line_ends", "*.*!\r\n.*\r\n3 4\r\n", {{{0, 0}, {2, 0}}, {{1, 0}, {3, 4}}}},
        {"cr_is_a_dead_column", "*\r*!\r\n", {{{0, 0}, {2, 0}}}},
        // Lines are read whole, however long: the tools read back the long
        // lines they write.
        {"long_pattern_line_is_one_pattern",
         s300 + "!" + std::string(299, '*') + "\n",
         {join({run(0, 299, 0), run(0, 298, 1)})}},
        {"long_pattern_line_with_late_bang", std::string(520, '*') + "!\n", {run(0, 519, 0)}},
        {"long_picture_row_is_one_row",
         std::string(1200, '*') + "\n*\n",
         {join({run(0, 1199, 0), {{0, 1}}})}},
        {"picture_row_of_511_is_one_row", s511 + "\n*\n", {join({run(0, 510, 0), {{0, 1}}})}},
        {"pattern_line_of_20000", std::string(19999, '*') + "!\n", {run(0, 19998, 0)}},
        // A NUL ends the line's text, not the line: the next line is a row. A
        // NUL in the file's start makes it binary; a comment pushes it past.
        {"nul_ends_the_text_of_its_line", PAST_START + std::string("*\0**\n.*\n", 9),
         {{{0, 0}, {1, 1}}}},
    };
}

// The case name ends the test's name, so it must be unique and made of letters, digits and
// underscores. It also gets into the file name, where temp_path turns each "/" of the full test
// name into "_", so every case has a file of its own.
INSTANTIATE_TEST_SUITE_P(Files, PatternReadFile, testing::ValuesIn(read_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PatternReadStream, StopsAfterEachPatternLine) {
    Table table;
    std::string path = write_file("in", "*!\n**!\n***!\n");
    PatternError error;
    PatternStream* s = pattern_open(path.c_str(), &error);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_GOT);
    EXPECT_EQ(layer_one(table.t), run(0, 0, 0));
    ASSERT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_GOT);
    EXPECT_EQ(layer_one(table.t), run(0, 1, 0));
    // A caller may stop before the end.
    pattern_close(s);
}

TEST(PatternReadStream, EmptiesEveryLayerFirst) {
    Table table;
    // Old cells lie in three layers, layer 1 included. layer_one walks all buckets and objects to
    // any layer but 1, so a cell left at layer 3 or LAYER_MARK would show as well.
    cell_put(50, 50, 1, 1, table.t.bucket, CELL_BUCKETS);
    cell_put(0, 0, 3, 7, table.t.bucket, CELL_BUCKETS);
    cell_put(1, 1, LAYER_MARK, 2, table.t.bucket, CELL_BUCKETS);
    std::string path = write_file("in", "..*!\n");
    PatternError error;
    PatternStream* s = pattern_open(path.c_str(), &error);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_GOT);
    EXPECT_EQ(layer_one(table.t), run(2, 2, 0));
    pattern_close(s);

    // Also when the file holds nothing at all.
    cell_put(0, 0, 3, 7, table.t.bucket, CELL_BUCKETS);
    std::string empty = write_file("empty", "");
    s = pattern_open(empty.c_str(), &error);
    ASSERT_NE(s, nullptr);
    // The end is reported at the first call, and even that call has to empty the table.
    EXPECT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_END);
    EXPECT_TRUE(table_empty(table.t));
    pattern_close(s);
}

TEST(PatternReadStream, CloseTakesNull) {
    pattern_close(nullptr);
}

// ---- failures ----

TEST(PatternOpen, NoFileGiven) {
    // A null path has a failure kind of its own, apart from PATTERN_CANT_OPEN, and
    // pattern_error_exit gives it a different exit status.
    PatternError error;
    EXPECT_EQ(pattern_open(nullptr, &error), nullptr);
    EXPECT_EQ(error.failure, PATTERN_NO_FILE);
    EXPECT_EQ(error.message, "No files given");
}

TEST(PatternOpen, FileThatCannotBeOpened) {
    std::string missing = temp_path("no_such_file");
    // The name can be the same from run to run, so a file left there earlier is removed first;
    // having none to remove does not matter.
    std::remove(missing.c_str());
    PatternError error;
    EXPECT_EQ(pattern_open(missing.c_str(), &error), nullptr);
    EXPECT_EQ(error.failure, PATTERN_CANT_OPEN);
    EXPECT_EQ(error.message, "Can't open " + missing + ": No such file or directory");
}

TEST(PatternOpen, DirectoryIsRefused) {
    // On Linux fopen can open a directory for reading and only the read fails, so the reader has
    // to find this out before pattern_open returns.
    PatternError error;
    EXPECT_EQ(pattern_open(testing::TempDir().c_str(), &error), nullptr);
    EXPECT_EQ(error.failure, PATTERN_CANT_OPEN);
    EXPECT_EQ(error.message, "Can't open " + testing::TempDir() + ": Is a directory");
}


const std::string OUT_OF_RANGE =
    "coordinate out of range; coordinates must lie between -100000000 and 100000000";

// After lines that begin with a NUL byte, a bad line is still named by its
// own number.
TEST(PatternNext, LineNumbersCountNewlinesPastNulBytes) {
    Table table;
    std::string path =
        write_file("in", PAST_START + std::string("2 0\n\0x\n\0\n1 999999999\n", 20));
    PatternError error;
    PatternStream* s = pattern_open(path.c_str(), &error);
    ASSERT_NE(s, nullptr) << error.message;
    EXPECT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_FAILED);
    EXPECT_EQ(error.message, path + ":5: " + OUT_OF_RANGE);
    pattern_close(s);
}

struct BadCase {
    std::string name;
    std::string text;
    std::vector<Cells> before;  // the patterns read before the failing one
    int line;                   // the line the message names
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class PatternReadBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(PatternReadBadInput, FailsNamingFileAndLine) {
    const BadCase& c = GetParam();
    std::string path = write_file("in", c.text);
    Table table;
    PatternError error;
    PatternStream* s = pattern_open(path.c_str(), &error);
    ASSERT_NE(s, nullptr);
    for (const Cells& want : c.before) {
        ASSERT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_GOT);
        EXPECT_EQ(layer_one(table.t), want);
    }
    EXPECT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_FAILED);
    EXPECT_EQ(error.failure, PATTERN_BAD_INPUT);
    EXPECT_EQ(error.message, path + ":" + std::to_string(c.line) + ": " + OUT_OF_RANGE);
    // Cells that the failing pattern had placed before its bad line are gone.
    EXPECT_TRUE(table_empty(table.t));
    pattern_close(s);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PatternReadBadInput,
    testing::Values(BadCase{"x_too_large", "100000001 0\n", {}, 1},
                    BadCase{"y_too_small", "*\n\n0 -100000001\n", {}, 3},
                    BadCase{"beyond_32_bits", "*!\n5 99999999999\n", {{{0, 0}}}, 2},
                    // A folded line is still one line of the file.
                    BadCase{"after_a_long_line",
                            "*!\n\n" + std::string(600, ' ') + "\n-2147483649 1\n",
                            {{{0, 0}}},
                            4}),
    [](const auto& info) { return info.param.name; });

// ---- the first pattern of a file ----

TEST(PatternReadFirst, ReadsOnlyTheFirstPattern) {
    Table table;
    cell_put(0, 0, 3, 7, table.t.bucket, CELL_BUCKETS);
    std::string path = write_file("in", "*.*!\n**!\n");
    PatternError error;
    EXPECT_TRUE(pattern_read_first(path.c_str(), table.t.bucket, CELL_BUCKETS, &error));
    EXPECT_EQ(layer_one(table.t), (Cells{{0, 0}, {2, 0}}));
}

TEST(PatternReadFirst, EmptyFileIsTheEmptyPattern) {
    // pattern_next reports PATTERN_END for such a file at once; here that counts as success with
    // an empty table, not as a failure.
    Table table;
    cell_put(0, 0, 1, 1, table.t.bucket, CELL_BUCKETS);
    std::string path = write_file("in", "");
    PatternError error;
    EXPECT_TRUE(pattern_read_first(path.c_str(), table.t.bucket, CELL_BUCKETS, &error));
    EXPECT_TRUE(table_empty(table.t));
}

// Each failure comes back as pattern_open or pattern_next gives it, and the
// table is left empty.
enum FirstFile { FIRST_NULL, FIRST_MISSING, FIRST_BAD };

// The path depends on the running test, so a case names only the kind of file, and the test builds
// the path and the message from it.
struct FirstCase {
    const char* name;
    FirstFile file;
    PatternFailure failure;
};

class PatternReadFirstFails : public testing::TestWithParam<FirstCase> {};

TEST_P(PatternReadFirstFails, ReturnsTheError) {
    const FirstCase& c = GetParam();
    std::string path;
    std::string message;
    if (c.file == FIRST_MISSING) {
        path = temp_path("no_such_file");
        std::remove(path.c_str());
        message = "Can't open " + path + ": No such file or directory";
    } else if (c.file == FIRST_BAD) {
        path = write_file("in", "*\n1 2\n3 -200000000\n*!\n");
        message = path + ":3: " + OUT_OF_RANGE;
    } else {
        message = "No files given";
    }
    Table table;
    // This cell gives the last check something to find in the null and missing cases too, where no
    // pattern is ever read.
    cell_put(5, 5, 1, 1, table.t.bucket, CELL_BUCKETS);
    PatternError error;
    EXPECT_FALSE(pattern_read_first(c.file == FIRST_NULL ? nullptr : path.c_str(),
                                    table.t.bucket, CELL_BUCKETS, &error));
    EXPECT_EQ(error.failure, c.failure);
    EXPECT_EQ(error.message, message);
    EXPECT_TRUE(table_empty(table.t));
}

INSTANTIATE_TEST_SUITE_P(Files, PatternReadFirstFails,
                         testing::Values(FirstCase{"no_file", FIRST_NULL, PATTERN_NO_FILE},
                                         FirstCase{"missing", FIRST_MISSING, PATTERN_CANT_OPEN},
                                         FirstCase{"bad_input", FIRST_BAD, PATTERN_BAD_INPUT}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- files that are no text ----

struct NotTextCase {
    std::string name;
    std::string text;
    std::string message;  // "<path>" stands for the file's path
};

void PrintTo(const NotTextCase& c, std::ostream* os) { *os << c.name; }

// Each search starts from the beginning again after a replacement, so the path must not hold
// "<path>" itself, or the loop would never end.
std::string with_path(std::string text, const std::string& path) {
    const std::string placeholder = "<path>";
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder)) {
        text.replace(at, placeholder.size(), path);
    }
    return text;
}

class PatternOpenNotText : public testing::TestWithParam<NotTextCase> {};

TEST_P(PatternOpenNotText, IsRefused) {
    const NotTextCase& c = GetParam();
    const std::string path = write_file("in", c.text);
    PatternError error;
    PatternStream* s = pattern_open(path.c_str(), &error);
    // EXPECT and not ASSERT, so that a stream that was opened after all is still closed; after a
    // refusal the close gets null, which it accepts.
    EXPECT_EQ(s, nullptr);
    pattern_close(s);
    EXPECT_EQ(error.failure, PATTERN_BAD_INPUT);
    EXPECT_EQ(error.message, with_path(c.message, path));
}

const std::string BINARY = ": this is a binary file, not a pattern file";

INSTANTIATE_TEST_SUITE_P(
    Files, PatternOpenNotText,
    testing::Values(
        NotTextCase{"gzip", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03*!\n", 13),
                    "<path>: the file is gzip-compressed; gunzip it first"},
        NotTextCase{"gzip_named_rle", std::string("\x1f\x8b\x08", 3),
                    "<path>: the file is gzip-compressed; gunzip it first"},
        NotTextCase{"nul_in_first_line", std::string("a\0b\n**\n", 7), "<path>:1: a NUL byte" + BINARY},
        NotTextCase{"nul_in_third_line", std::string("*!\n#C\n.\0\n", 9), "<path>:3: a NUL byte" + BINARY},
        NotTextCase{"nul_near_the_end_of_the_start",
                    std::string(PATTERN_TEXT_CHECK - 2, '.') + "\n" + std::string("\0", 1),
                    "<path>:2: a NUL byte" + BINARY},
        NotTextCase{"control_bytes", std::string(40, '\x01') + "*!\n",
                    "<path>: mostly bytes that are not text" + BINARY},
        NotTextCase{"bytes_beyond_ascii_not_utf8", "*" + std::string(30, '\xff') + "\n",
                    "<path>: mostly bytes that are not text" + BINARY},
        NotTextCase{"lead_bytes_without_sequences", std::string(10, '\xe2') + "*\n",
                    "<path>: mostly bytes that are not text" + BINARY}),
    [](const auto& info) { return info.param.name; });

// Text with a few bytes that are not, or with many UTF-8 characters, reads.
TEST(PatternOpen, TextWithOtherBytesReads) {
    // These are the near misses of the cases above. In the third text 18 of 25 bytes are beyond
    // ASCII, but they form whole UTF-8 sequences and so pass as text. In the fourth the NUL comes
    // after PATTERN_TEXT_CHECK dots and a newline, past the checked start, where it no longer
    // makes the file binary.
    const std::string texts[] = {
        "#C caf\xe9 au lait\n*!\n",  // Latin-1
        "#C " + std::string(40, ' ') + "\x01\x02\x03\n*!\n",
        "#C \xe2\x80\x98\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xf0\x9f\x98\x80\xe2\x80\x99\n*!\n",
        std::string(PATTERN_TEXT_CHECK, '.') + "\n" + std::string("\0", 1) + "\n*!\n",
    };
    for (const std::string& text : texts) {
        const std::string path = write_file("in", text);
        PatternError error;
        PatternStream* s = pattern_open(path.c_str(), &error);
        EXPECT_NE(s, nullptr) << error.message;
        pattern_close(s);
    }
}

// ---- notes ----


struct NoteCase {
    std::string name;
    std::string file;                // the file's name, which may tell the format
    std::string text;
    std::vector<std::string> notes;  // "<path>" stands for the file's path
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class ReaderNotes : public testing::TestWithParam<NoteCase> {};

// The whole file is read, past its end twice: each note comes once, and the
// reading goes on as without it.
TEST_P(ReaderNotes, SayWhatReadsAsNothing) {
    const NoteCase& c = GetParam();
    const std::string path = write_file(c.file, c.text);
    Table table;
    PatternError error;
    std::vector<std::string> notes;
    PatternNotes said;
    // With kept set, the notes are collected in this list in the order they come, and the
    // comparison at the end checks that order too.
    said.kept = &notes;
    PatternStream* s = pattern_open(path.c_str(), &error, &said);
    ASSERT_NE(s, nullptr) << error.message;
    PatternRead read = PATTERN_GOT;
    for (int call = 0; call < 100 && read == PATTERN_GOT; ++call) {
        read = pattern_next(s, table.t.bucket, CELL_BUCKETS, &error);
    }
    EXPECT_EQ(read, PATTERN_END) << error.message;
    EXPECT_EQ(pattern_next(s, table.t.bucket, CELL_BUCKETS, &error), PATTERN_END);
    pattern_close(s);
    std::vector<std::string> want;
    for (const std::string& note : c.notes) want.push_back(with_path(note, path));
    EXPECT_EQ(notes, want);
}

// Stands between "<path>:<line>" and a hint on what the text may be. The line is the pattern's
// first, not counting a comment line above it.
const std::string NO_LIVE = ": no live cell in this pattern; ";
const std::string LOOKS_RLE = "it looks like an RLE body without its header \"x = m, y = n\"";
const std::string LOOKS_O = "it looks like an \"O\" picture without its \"!Name:\" line";
const std::string NO_STAR = "live cells are \"*\"";
const std::string RLE_HEADER = "x = 3, y = 3, rule = B3/S23\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderNotes,
    testing::Values(
        NoteCase{"empty_file", "in", "", {"<path>: no pattern in the file (it is empty)"}},
        NoteCase{"empty_cells_file", "in.cells", "", {"<path>: no pattern in the file (it is empty)"}},
        NoteCase{"comments_only", "in", "#N nothing\n#C at all\n",
                 {"<path>: no pattern in the file (only \"#\" comment lines)"}},
        NoteCase{"rle_body_without_header", "in", "bo$2bo$3o!\n", {"<path>:1" + NO_LIVE + LOOKS_RLE}},
        NoteCase{"rle_body_over_lines", "in", "#N Glider\nbo$2b\no$3o!\n", {"<path>:2" + NO_LIVE + LOOKS_RLE}},
        NoteCase{"o_picture_without_name", "in.txt", "!Glider\n.O\n..O\nOOO\n",
                 {"<path>:1" + NO_LIVE + NO_STAR, "<path>:2" + NO_LIVE + LOOKS_O}},
        NoteCase{"o_picture_crlf", "in", ".O\r\nOOO\r\n", {"<path>:1" + NO_LIVE + LOOKS_O}},
        NoteCase{"blank_line_after_last_pattern", "in", "*!\n\n", {"<path>:2" + NO_LIVE + NO_STAR}},
        NoteCase{"dead_rows_then_bang", "in", "....\n!\n", {"<path>:1" + NO_LIVE + NO_STAR}},
        NoteCase{"heading_without_hash", "in", "Glider\n", {"<path>:1" + NO_LIVE + NO_STAR}},
        // The empty pattern as the tools write it says nothing.
        NoteCase{"empty_pattern_lines", "in", "!\n..!.!\n*!\n! 0 none\n", {}},
        NoteCase{"cells_only", "in", "#N Block\n**\n**\n3 4\n*!\n", {}},
        NoteCase{"rle_picture_under_header", "in.rle", RLE_HEADER + ".*.\n..*\n***\n",
                 {"<path>:2: 5 characters that are not RLE were passed over (lines 2 to 4)"}},
        NoteCase{"rle_one_character", "in", RLE_HEADER + "bo$2bo$3o*!\n",
                 {"<path>:2: 1 character that is not RLE was passed over"}},
        NoteCase{"rle_after_the_end_not_read", "in", RLE_HEADER + "bo$2bo$3o!*\n", {}},
        NoteCase{"rle_blanks_are_no_note", "in", RLE_HEADER + "bo $2bo\t$\r\n3o!\n", {}},
        NoteCase{"plaintext_without_cells", "in", "!Name: nothing\n...\n", {}}),
    [](const auto& info) { return info.param.name; });

// The programs' sink: each distinct note once, after the program's name.
TEST(PatternNotesSayDeathTest, SaysEachNoteOnce) {
    // EXPECT_EXIT runs its block in a child process. The child's standard error goes to a file so
    // that its whole text can be compared, which leaves the regex nothing to match, hence the
    // empty one. Status 99 tells a failed redirection apart from a normal end.
    std::string err = temp_path("stderr");
    EXPECT_EXIT(
        {
            if (freopen(err.c_str(), "w", stderr) == nullptr) _Exit(99);
            PatternNotes notes;
            pattern_notes_say(&notes, "a.txt:1: first");
            pattern_notes_say(&notes, "a.txt:1: first");
            pattern_notes_say(&notes, "b.txt: second");
            pattern_notes_say(nullptr, "c.txt: dropped");
            exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The child is the same program, so its messages begin with this name too.
    const std::string program = program_invocation_short_name;
    EXPECT_EQ(read_text(err), program + ": a.txt:1: first\n" + program + ": b.txt: second\n");
}

// ---- what the programs do with a failure ----

struct ExitCase {
    const char* name;
    PatternFailure failure;
    std::string message;
    int status;
    std::string out;  // the whole of standard output, after the line printed before
    std::string err;  // the whole of standard error; "<program>: " stands for the program's name
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class PatternErrorExitDeathTest : public testing::TestWithParam<ExitCase> {};

// Both streams go to files, so that their whole texts can be checked, and the
// child prints a line first, as a program does before it meets the failure.
TEST_P(PatternErrorExitDeathTest, PrintsAndExits) {
    const ExitCase& c = GetParam();
    std::string out = temp_path("stdout");
    std::string err = temp_path("stderr");
    // Standard output is a file here and so fully buffered: "earlier line" is still in the buffer
    // when pattern_error_exit is called, and reaches the file only if the stream is flushed on the
    // way out.
    EXPECT_EXIT(
        {
            if (freopen(out.c_str(), "w", stdout) == nullptr) _Exit(99);
            if (freopen(err.c_str(), "w", stderr) == nullptr) _Exit(99);
            fputs("earlier line\n", stdout);
            pattern_error_exit(PatternError{c.failure, c.message});
        },
        testing::ExitedWithCode(c.status), "");
    EXPECT_EQ(read_text(out), "earlier line\n" + c.out);
    std::string program = program_invocation_short_name;
    std::string expected_err = c.err;
    const std::string placeholder = "<program>: ";
    // rfind from position 0 can match only at the very start, so this tests for a prefix; other
    // messages are compared as they stand.
    if (expected_err.rfind(placeholder, 0) == 0) expected_err.replace(0, placeholder.size(), program + ": ");
    EXPECT_EQ(read_text(err), expected_err);
}

// Status 2 is for no file given, 1 for the other failures. Only bad input is printed with the
// program's name in front; the two failures to open print their message alone.
INSTANTIATE_TEST_SUITE_P(
    Failures, PatternErrorExitDeathTest,
    testing::Values(
        ExitCase{"no_file", PATTERN_NO_FILE, "No files given", 2, "", "No files given\n"},
        ExitCase{"cant_open", PATTERN_CANT_OPEN, "Can't open a b.txt: No such file or directory", 1,
                 "", "Can't open a b.txt: No such file or directory\n"},
        ExitCase{"bad_input", PATTERN_BAD_INPUT, "far.txt:3: " + OUT_OF_RANGE, 1, "",
                 "<program>: far.txt:3: " + OUT_OF_RANGE + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
