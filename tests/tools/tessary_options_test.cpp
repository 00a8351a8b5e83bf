/*
 * Feeds command lines to tessary_options_parse and checks either the options read or the failure
 * and its exact message. read_command_line builds the argument array and returns the result,
 * options and error together as a Reading. Refused command lines are listed in a table; accepted
 * ones have tests of their own for defaults, repeated options and help. Values are checked while
 * the words are read, but clashes between options only after that, which is why help can hide a
 * clash but not an earlier bad value.
 */
#include "tessary_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ok is the parser's return value. The refusal tests look at error and leave options alone.
struct Reading {
    bool ok = false;
    TessaryOptions options;
    TessaryOptionsError error;
};

// The words are taken by value because the parser wants writable char pointers; these point into
// the strings and are valid only until this function returns.
Reading read_command_line(std::vector<std::string> words) {
    std::vector<char*> argv{const_cast<char*>("tessary")};
    for (std::string& word : words) argv.push_back(word.data());
    // The array ends with a null pointer as in main, and the count passed below leaves it out.
    argv.push_back(nullptr);
    Reading reading;
    reading.ok = tessary_options_parse(static_cast<int>(argv.size()) - 1, argv.data(), &reading.options,
                                       &reading.error);
    return reading;
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> words;
    TessaryFailure failure;
    const char* message;  // as tessary prints it, less "tessary: " for TESSARY_BAD_OPTION
};

class TessaryRefused : public testing::TestWithParam<RefusedCase> {};

// The message is compared in full, so rewording one in the parser means changing the table too.
TEST_P(TessaryRefused, SaysWhy) {
    const Reading reading = read_command_line(GetParam().words);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.error.failure, GetParam().failure);
    EXPECT_EQ(reading.error.message, GetParam().message);
}

// UNKNOWN is for a word that is no option at all, even an empty one; BAD is for a known option
// with a missing or wrong value, or one that does not go with the others.
const TessaryFailure UNKNOWN = TESSARY_UNKNOWN_OPTION;
const TessaryFailure BAD = TESSARY_BAD_OPTION;

// A clash gives the same message whichever option comes first: "-rle -svg" still names "-svg"
// first. What counts for "-spread" is that it was given, so even a value of 0 is refused with
// "-html". Numbers must be used up whole: "1e3" is not read as 1. For "-cell", 0 and 33 lie just
// outside the range, and 32 is accepted in LastValueCounts.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, TessaryRefused,
    testing::Values(
        RefusedCase{"file_name", {"lines.txt"}, UNKNOWN, "Unknown option: \"lines.txt\""},
        RefusedCase{"empty_argument", {""}, UNKNOWN, "Unknown option: \"\""},
        RefusedCase{"line_break_quoted_as_given", {"a\nb"}, UNKNOWN, "Unknown option: \"a\nb\""},
        RefusedCase{"space_last", {"-space"}, BAD, "option \"-space\" needs 1 argument"},
        RefusedCase{"maxcol_not_wholly_a_number", {"-maxcol", "1e3"}, BAD,
                    "option \"-maxcol\": not an integer: \"1e3\""},
        RefusedCase{"space_beyond_32_bits", {"-space", "99999999999"}, BAD,
                    "option \"-space\": number out of range: \"99999999999\""},
        RefusedCase{"cell_below_range", {"-svg", "-cell", "0"}, BAD,
                    "option \"-cell\": number out of range: \"0\""},
        RefusedCase{"cell_above_range", {"-svg", "-cell", "33"}, BAD,
                    "option \"-cell\": number out of range: \"33\""},
        RefusedCase{"bad_value_before_help", {"-space", "x", "-h"}, BAD,
                    "option \"-space\": not an integer: \"x\""},
        RefusedCase{"svg_and_rle", {"-rle", "-svg"}, BAD,
                    "options \"-svg\" and \"-rle\" cannot be combined: choose one picture format"},
        RefusedCase{"header_with_svg", {"-header", "-svg"}, BAD,
                    "option \"-header\" is for the \"#P\" output, not with \"-svg\""},
        RefusedCase{"header_with_rle", {"-rle", "-header"}, BAD,
                    "option \"-header\" is for the \"#P\" output, not with \"-rle\""},
        RefusedCase{"cell_without_svg", {"-cell", "4"}, BAD, "option \"-cell\" needs \"-svg\""},
        RefusedCase{"cell_with_html", {"-html", "-cell", "4"}, BAD, "option \"-cell\" needs \"-svg\""},
        RefusedCase{"html_and_svg", {"-svg", "-html"}, BAD,
                    "options \"-html\" and \"-svg\" cannot be combined: choose one output"},
        RefusedCase{"html_and_rle", {"-html", "-rle"}, BAD,
                    "options \"-html\" and \"-rle\" cannot be combined: choose one output"},
        RefusedCase{"header_with_html", {"-header", "-html"}, BAD,
                    "option \"-header\" is for the \"#P\" output, not with \"-html\""},
        RefusedCase{"spread_negative", {"-spread", "-1"}, BAD,
                    "option \"-spread\" must not be negative: \"-1\""},
        RefusedCase{"spread_with_svg", {"-svg", "-spread", "10"}, BAD,
                    "option \"-spread\" is for the \"#P\" and \"-rle\" output, not with \"-svg\""},
        RefusedCase{"spread_with_html", {"-spread", "0", "-html"}, BAD,
                    "option \"-spread\" is for the \"#P\" and \"-rle\" output, not with \"-html\""},
        RefusedCase{"spread_without_space", {"-rle", "-spread", "5", "-space", "0"}, BAD,
                    "option \"-spread\" needs a \"-space\" other than 0"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(TessaryOptions, DefaultsWithoutArguments) {
    const Reading reading = read_command_line({});
    ASSERT_TRUE(reading.ok);
    EXPECT_EQ(reading.options.space, 50);
    EXPECT_EQ(reading.options.maxcol, 500);
    // 0 is outside the range "-cell" accepts, so it can stand for an option that was not given.
    EXPECT_EQ(reading.options.cell, 0);
    EXPECT_FALSE(reading.options.svg || reading.options.rle || reading.options.html ||
                 reading.options.header || reading.options.help);
    // -1 marks "-spread" as not given. 0 could not do so, because it is a valid value, and
    // negative ones are refused on the command line.
    EXPECT_EQ(reading.options.spread, -1);
}

TEST(TessaryOptions, SpreadGoesWithTheBlocksAndRle) {
    for (const char* format : {"-rle", "-header"}) {
        // A spacing of -3 is enough for "-spread", which refuses only 0. The word after "-space"
        // is taken as its value even though it starts with a minus sign.
        const Reading reading = read_command_line({format, "-spread", "0", "-space", "-3"});
        ASSERT_TRUE(reading.ok) << format << ": " << reading.error.message;
        EXPECT_EQ(reading.options.spread, 0);
    }
}

// The second "-cell" replaces the first, so 32 remains and not 2. Signs are accepted in front of
// numbers, "+9" as well as "-7".
TEST(TessaryOptions, LastValueCounts) {
    const Reading reading =
        read_command_line({"-svg", "-cell", "2", "-space", "-7", "-maxcol", "+9", "-cell", "32"});
    ASSERT_TRUE(reading.ok);
    EXPECT_TRUE(reading.options.svg);
    EXPECT_EQ(reading.options.cell, 32);
    EXPECT_EQ(reading.options.space, -7);
    EXPECT_EQ(reading.options.maxcol, 9);
}

// Help stops the reading: what follows, and a clash of picture formats
// before it, are not looked at.
TEST(TessaryOptions, HelpStopsTheReading) {
    // Without "--help", both the pair "-svg -rle" and the word "stray" would be refused. A bad
    // value before the help option still is, as the case "bad_value_before_help" shows.
    const Reading reading = read_command_line({"-svg", "-rle", "--help", "stray"});
    ASSERT_TRUE(reading.ok);
    EXPECT_TRUE(reading.options.help);
    EXPECT_EQ(reading.error.failure, TESSARY_NO_FAILURE);
}

}  // namespace
