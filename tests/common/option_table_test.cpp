/*
 * Parses made-up command lines against a table of options and checks the stored values, the exact
 * refusal messages and the index where reading stopped. read_line ties this together: it builds an
 * argv from the words, has table_for aim the options at a fresh Record, runs the parser and
 * returns the outcome as a Reading. The refusal and operand tests take their lines from case
 * tables, the first treating a stray argument as an error and the second as the end of the
 * options. The last test calls the refusing helpers directly, without a table.
 */
#include "option_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The record a test table fills in, one field per kind of option.
struct Record {
    bool on = false;
    // Starts true because -off clears it; a false start would hide an option that does nothing.
    bool off = true;
    bool help = false;
    int32_t any = 7;      // -any: the whole 32-bit range
    int32_t cell = 0;     // -cell: 1..32, "number out of range"
    int32_t count = 0;    // -count: not negative
    int32_t gap = 2;      // -gap: 1..16, "must lie between"
    int32_t first = 0;    // -tc
    int32_t last = 0;     // -tc
    const char* path = nullptr;   // -file
    const char* path2 = nullptr;  // -pair
    const char* path3 = nullptr;  // -pair
    // Room for 3 characters and the terminating null, in step with .max = 3 in table_for.
    char letters[4] = "abc";      // -letters: at most 3 characters
    int32_t even = 0;             // -even: read by its own reader
};

// An even integer, refused in the program's own words.
bool read_even(const OptionSpec& option, char* const* arguments, OptionError* error) {
    // Parsing and bounds come first, so -2 is refused as negative before its parity matters; on
    // failure the error is already filled in.
    if (!option_read_int(option, arguments[0], option.number, error)) return false;
    // The number is stored by now and is tested through its target.
    if (*option.number % 2 != 0) {
        // option_refuse records the message and returns false, so this one return both reports and
        // fails.
        return option_refuse(error, "option \"%s\" takes an even number: \"%s\"", option.name, arguments[0]);
    }
    return true;
}

// The targets are addresses inside *r, so the record must stay in place until parsing is done.
// Designated initializers have to follow the order in which OptionSpec declares its members. An
// integer entry without .bounds, such as -cell, is refused as "number out of range" outside its
// limits, while -count and -gap choose other wording.
std::vector<OptionSpec> table_for(Record* r) {
    return {
        {.name = "-on", .kind = OPTION_SET, .arguments = 0, .flag = &r->on},
        {.name = "-off", .kind = OPTION_CLEAR, .arguments = 0, .flag = &r->off},
        {.name = "-h", .kind = OPTION_HELP, .arguments = 0, .flag = &r->help},
        {.name = "--", .kind = OPTION_END, .arguments = 0},
        {.name = "-any", .kind = OPTION_INT, .arguments = 1, .number = &r->any},
        {.name = "-cell", .kind = OPTION_INT, .arguments = 1, .number = &r->cell, .min = 1, .max = 32},
        {.name = "-count", .kind = OPTION_INT, .arguments = 1, .number = &r->count, .min = 0,
         .bounds = OPTION_BOUNDS_NEGATIVE},
        {.name = "-gap", .kind = OPTION_INT, .arguments = 1, .number = &r->gap, .min = 1, .max = 16,
         .bounds = OPTION_BOUNDS_BETWEEN},
        {.name = "-tc", .kind = OPTION_INT_PAIR, .arguments = 2, .number = &r->first, .number2 = &r->last},
        {.name = "-file", .kind = OPTION_TEXT, .arguments = 1, .text = &r->path},
        {.name = "-pair", .kind = OPTION_TEXT_PAIR, .arguments = 2, .text = &r->path2, .text2 = &r->path3},
        {.name = "-letters", .kind = OPTION_LETTERS, .arguments = 1, .letters = r->letters, .max = 3},
        {.name = "-even", .kind = OPTION_OWN, .arguments = 1, .number = &r->even, .min = 0,
         .bounds = OPTION_BOUNDS_NEGATIVE, .read = read_even},
    };
}

// What one parse leaves behind. ok and next start as false and -1, which no successful parse here
// yields, so a call that sets nothing cannot pass for one.
struct Reading {
    bool ok = false;
    Record record;
    // An index into argv, where 0 is the program name, so words[i] sits at i + 1.
    int next = -1;
    OptionError error;
};

// Reads `words` after a program name against the test table; the record's
// texts point into `words`, which the caller keeps.
Reading read_line(std::vector<std::string>& words, OptionStray stray) {
    std::vector<char*> argv{const_cast<char*>("program")};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Reading reading;
    const std::vector<OptionSpec> table = table_for(&reading.record);
    // The count leaves out the closing null: two words make an argv of four entries and a count of
    // 3.
    reading.ok = option_table_parse(table, stray, static_cast<int>(argv.size()) - 1, argv.data(),
                                    &reading.next, &reading.error);
    // The table still points at this local record but is not used again, and Record holds no
    // pointer into itself, so it can be returned by value.
    return reading;
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> words;
    OptionFailure failure;
    // Compared whole, so a change of wording in the parser has to be made here too.
    const char* message;
};

class OptionRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(OptionRefused, SaysWhyVerbatim) {
    // A copy, because GetParam() is const and read_line needs strings it can point to as char*.
    std::vector<std::string> words = GetParam().words;
    const Reading reading = read_line(words, OPTION_STRAY_REFUSED);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.error.failure, GetParam().failure);
    EXPECT_EQ(reading.error.message, GetParam().message);
}

const OptionFailure UNKNOWN = OPTION_UNKNOWN;
const OptionFailure REFUSED = OPTION_REFUSED;

// Besides the wording, the cases fix which complaint wins. Text that is no integer is reported as
// such, whatever the bounds. -count calls -1 negative but -99999999999 out of range, as that does
// not fit 32 bits, whereas -gap names its limits 1 and 16 for 17 and 99999999999 alike. An
// argument belongs to the option before it, so in "-gap -h" the -h is a bad integer and not a call
// for help. Reading goes from left to right and stops at the first refusal: "-gap 0 -h" fails
// before -h is reached.
INSTANTIATE_TEST_SUITE_P(
    Messages, OptionRefused,
    testing::Values(
        RefusedCase{"unknown", {"-bogus"}, UNKNOWN, "Unknown option: \"-bogus\""},
        RefusedCase{"unknown_empty", {""}, UNKNOWN, "Unknown option: \"\""},
        RefusedCase{"unknown_case_counts", {"-ON"}, UNKNOWN, "Unknown option: \"-ON\""},
        RefusedCase{"unknown_line_break_as_given", {"a\nb"}, UNKNOWN, "Unknown option: \"a\nb\""},
        RefusedCase{"unknown_after_good_ones", {"-on", "-any", "3", "x"}, UNKNOWN, "Unknown option: \"x\""},
        RefusedCase{"needs_1_argument", {"-any"}, REFUSED, "option \"-any\" needs 1 argument"},
        RefusedCase{"needs_2_arguments", {"-tc", "1"}, REFUSED, "option \"-tc\" needs 2 arguments"},
        RefusedCase{"needs_2_arguments_none", {"-pair"}, REFUSED, "option \"-pair\" needs 2 arguments"},
        RefusedCase{"own_needs_1_argument", {"-even"}, REFUSED, "option \"-even\" needs 1 argument"},
        RefusedCase{"not_an_integer", {"-any", "x"}, REFUSED, "option \"-any\": not an integer: \"x\""},
        RefusedCase{"not_an_integer_empty", {"-any", ""}, REFUSED, "option \"-any\": not an integer: \"\""},
        RefusedCase{"not_an_integer_sign", {"-any", "-"}, REFUSED, "option \"-any\": not an integer: \"-\""},
        RefusedCase{"not_an_integer_blank_before", {"-any", " 5"}, REFUSED,
                    "option \"-any\": not an integer: \" 5\""},
        RefusedCase{"not_an_integer_blank_after", {"-any", "5 "}, REFUSED,
                    "option \"-any\": not an integer: \"5 \""},
        RefusedCase{"not_an_integer_exponent", {"-count", "1e3"}, REFUSED,
                    "option \"-count\": not an integer: \"1e3\""},
        RefusedCase{"not_an_integer_gap", {"-gap", "-h"}, REFUSED, "option \"-gap\": not an integer: \"-h\""},
        RefusedCase{"not_an_integer_line_break", {"-cell", "a\nb"}, REFUSED,
                    "option \"-cell\": not an integer: \"a\nb\""},
        RefusedCase{"range_above_32_bits", {"-any", "2147483648"}, REFUSED,
                    "option \"-any\": number out of range: \"2147483648\""},
        RefusedCase{"range_below_32_bits", {"-any", "-2147483649"}, REFUSED,
                    "option \"-any\": number out of range: \"-2147483649\""},
        RefusedCase{"range_below_min", {"-cell", "0"}, REFUSED,
                    "option \"-cell\": number out of range: \"0\""},
        RefusedCase{"range_above_max", {"-cell", "33"}, REFUSED,
                    "option \"-cell\": number out of range: \"33\""},
        RefusedCase{"negative", {"-count", "-1"}, REFUSED, "option \"-count\" must not be negative: \"-1\""},
        RefusedCase{"negative_beyond_32_bits", {"-count", "-99999999999"}, REFUSED,
                    "option \"-count\": number out of range: \"-99999999999\""},
        RefusedCase{"count_beyond_32_bits", {"-count", "99999999999"}, REFUSED,
                    "option \"-count\": number out of range: \"99999999999\""},
        RefusedCase{"between_below", {"-gap", "0"}, REFUSED,
                    "option \"-gap\" must lie between 1 and 16: \"0\""},
        RefusedCase{"between_above", {"-gap", "17"}, REFUSED,
                    "option \"-gap\" must lie between 1 and 16: \"17\""},
        RefusedCase{"between_beyond_32_bits", {"-gap", "99999999999"}, REFUSED,
                    "option \"-gap\" must lie between 1 and 16: \"99999999999\""},
        RefusedCase{"between_below_32_bits", {"-gap", "-99999999999"}, REFUSED,
                    "option \"-gap\" must lie between 1 and 16: \"-99999999999\""},
        RefusedCase{"pair_first", {"-tc", "x", "1"}, REFUSED, "option \"-tc\": not an integer: \"x\""},
        RefusedCase{"pair_second", {"-tc", "1", "x"}, REFUSED, "option \"-tc\": not an integer: \"x\""},
        RefusedCase{"letters_too_long", {"-letters", "abcd"}, REFUSED,
                    "option \"-letters\" takes at most 3 characters"},
        RefusedCase{"own_reader_uses_the_bounds", {"-even", "-2"}, REFUSED,
                    "option \"-even\" must not be negative: \"-2\""},
        RefusedCase{"own_reader_own_words", {"-even", "3"}, REFUSED,
                    "option \"-even\" takes an even number: \"3\""},
        RefusedCase{"first_bad_argument_wins", {"-any", "x", "-bogus"}, REFUSED,
                    "option \"-any\": not an integer: \"x\""},
        RefusedCase{"bad_before_help", {"-gap", "0", "-h"}, REFUSED,
                    "option \"-gap\" must lie between 1 and 16: \"0\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(OptionTable, ReadsEveryKind) {
    // Some arguments look like options or are written unusually: -2147483648 is a value despite
    // its dash, +16 carries a sign, and -file takes the following -any as its text.
    std::vector<std::string> words{"-on", "-off", "-any", "-2147483648", "-cell", "32", "-count", "0",
                                   "-gap", "+16", "-tc", "-5", "6", "-file", "-any", "-pair", "a", "-b",
                                   "-letters", "xyz", "-even", "4"};
    const Reading reading = read_line(words, OPTION_STRAY_REFUSED);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    EXPECT_EQ(reading.error.failure, OPTION_NO_FAILURE);
    EXPECT_TRUE(reading.error.message.empty());
    // 22 words and the program name make 23, so next is one past the last argument.
    EXPECT_EQ(reading.next, static_cast<int>(words.size()) + 1);
    const Record& r = reading.record;
    EXPECT_TRUE(r.on);
    EXPECT_FALSE(r.off);
    EXPECT_FALSE(r.help);
    EXPECT_EQ(r.any, INT32_MIN);
    EXPECT_EQ(r.cell, 32);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.gap, 16);
    EXPECT_EQ(r.first, -5);
    EXPECT_EQ(r.last, 6);
    EXPECT_STREQ(r.path, "-any");  // an argument is taken as it stands
    EXPECT_STREQ(r.path2, "a");
    EXPECT_STREQ(r.path3, "-b");
    EXPECT_STREQ(r.letters, "xyz");
    EXPECT_EQ(r.even, 4);
}

// Takes the lower end for -cell and -gap and the upper end for -any; ReadsEveryKind covers the
// opposite ends with 32, 16 and -2147483648.
TEST(OptionTable, BoundsAreInclusive) {
    std::vector<std::string> words{"-any", "2147483647", "-cell", "1", "-gap", "1"};
    const Reading reading = read_line(words, OPTION_STRAY_REFUSED);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    EXPECT_EQ(reading.record.any, INT32_MAX);
    EXPECT_EQ(reading.record.cell, 1);
    EXPECT_EQ(reading.record.gap, 1);
}

TEST(OptionTable, LaterOptionOverridesEarlier) {
    // The last -letters gets an empty string, which counts as an argument and must wipe out pq.
    std::vector<std::string> words{"-any", "1", "-letters", "pq", "-any", "2", "-letters", ""};
    const Reading reading = read_line(words, OPTION_STRAY_REFUSED);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    EXPECT_EQ(reading.record.any, 2);
    EXPECT_STREQ(reading.record.letters, "");
}

TEST(OptionTable, RefusedIntegerLeavesTheTargetAlone) {
    std::vector<std::string> words{"-gap", "17"};
    const Reading reading = read_line(words, OPTION_STRAY_REFUSED);
    ASSERT_FALSE(reading.ok);
    // 17 is above the limit of 16, so the field keeps the 2 it was initialized with.
    EXPECT_EQ(reading.record.gap, 2);
}

TEST(OptionTable, HelpStopsTheReading) {
    // -bogus and the x after -any would each be refused if read, so success shows that nothing
    // after -h was looked at.
    std::vector<std::string> words{"-any", "3", "-h", "-bogus", "-any", "x"};
    const Reading reading = read_line(words, OPTION_STRAY_REFUSED);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    EXPECT_TRUE(reading.record.help);
    EXPECT_EQ(reading.record.any, 3);
    // -h is argv[3], and next points just behind it.
    EXPECT_EQ(reading.next, 4);
}

// Under OPTION_STRAY_ENDS the first argument that names no option, or the
// one after "--", is where the operands begin.
struct OperandsCase {
    const char* name;
    std::vector<std::string> words;
    // For a stray argument this is its own index, since it is the first operand: a.txt after -on
    // gives 2. For "--" and -h it is the index behind them, as they are used up: "-on -- -h" gives
    // 3.
    int next;
};

class OptionOperands : public testing::TestWithParam<OperandsCase> {};

TEST_P(OptionOperands, BeginWhereTheOptionsEnd) {
    std::vector<std::string> words = GetParam().words;
    const Reading reading = read_line(words, OPTION_STRAY_ENDS);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    EXPECT_EQ(reading.next, GetParam().next);
}

// What lies beyond the end stays unread: in two of the lines the x after -any is no integer, yet
// the parse has to succeed.
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionOperands,
    testing::Values(OperandsCase{"none", {}, 1}, OperandsCase{"options_only", {"-on", "-any", "4"}, 4},
                    OperandsCase{"stray", {"-on", "a.txt", "-any", "x"}, 2},
                    OperandsCase{"stray_with_a_dash", {"-bogus", "-on"}, 1},
                    OperandsCase{"dash_dash", {"-on", "--", "-h"}, 3},
                    OperandsCase{"help", {"-h", "-any", "x"}, 2}),
    [](const testing::TestParamInfo<OperandsCase>& info) { return std::string(info.param.name); });

TEST(OptionTable, RefuseFormatsItsMessage) {
    OptionError error;
    EXPECT_FALSE(option_refuse(&error, "options \"%s\" and \"%s\" cannot be given together", "-a", "-b"));
    EXPECT_EQ(error.failure, OPTION_REFUSED);
    EXPECT_EQ(error.message, "options \"-a\" and \"-b\" cannot be given together");
    // Takes a bare name that is in no table here, and reuses error: the new message has to replace
    // the earlier one, not follow it.
    EXPECT_FALSE(option_refuse_not_integer("-units", "1.5", &error));
    EXPECT_EQ(error.message, "option \"-units\": not an integer: \"1.5\"");
}

}  // namespace
