/*
 * Checks plendor_options_parse on command lines given as lists of words. read_command_line turns
 * each list into a main-style argv and returns the parser's verdict, options and error together in
 * a Reading. A table of refused lines pins the exact message for each, and separate tests cover
 * accepted lines, above all where the options stop and the files begin.
 */
#include "plendor_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Reading {
    bool ok = false;
    PlendorOptions options;
    PlendorOptionsError error;
};

// The words come by value so that argv can hold writable char pointers into them. Those pointers
// dangle once this returns, so the tests check first_file, an index, rather than a file name.
Reading read_command_line(std::vector<std::string> words) {
    std::vector<char*> argv{const_cast<char*>("plendor")};
    for (std::string& word : words) argv.push_back(word.data());
    // As in main, argv ends in a null pointer that argc does not count, hence the size less 1
    // below.
    argv.push_back(nullptr);
    Reading reading;
    reading.ok = plendor_options_parse(static_cast<int>(argv.size()) - 1, argv.data(), &reading.options,
                                       &reading.error);
    return reading;
}

struct RefusedCase {
    // Becomes part of the gtest name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> words;
    const char* message;  // as plendor prints it, less "plendor: "
};

class PlendorRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(PlendorRefused, SaysWhy) {
    const Reading reading = read_command_line(GetParam().words);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.error.failure, PLENDOR_BAD_OPTION);
    EXPECT_EQ(reading.error.message, GetParam().message);
}

// An option that needs a value takes the next word whatever it looks like, so "-gap -h" is a bad
// number and not a call for help. A number beyond 32 bits gets the ordinary 1 to 16 message from
// -gap but a message of its own from -cgen.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, PlendorRefused,
    testing::Values(
        RefusedCase{"gap_last", {"-split", "-gap"}, "option \"-gap\" needs 1 argument"},
        RefusedCase{"cgen_last", {"-cgen"}, "option \"-cgen\" needs 1 argument"},
        RefusedCase{"gap_not_wholly_a_number", {"-gap", "2x"}, "option \"-gap\": not an integer: \"2x\""},
        RefusedCase{"gap_takes_a_dash_word", {"-gap", "-h"}, "option \"-gap\": not an integer: \"-h\""},
        RefusedCase{"gap_0", {"-gap", "0"}, "option \"-gap\" must lie between 1 and 16: \"0\""},
        RefusedCase{"gap_17", {"-gap", "17"}, "option \"-gap\" must lie between 1 and 16: \"17\""},
        RefusedCase{"gap_beyond_32_bits", {"-gap", "99999999999"},
                    "option \"-gap\" must lie between 1 and 16: \"99999999999\""},
        RefusedCase{"cgen_not_wholly_a_number", {"-cgen", ""}, "option \"-cgen\": not an integer: \"\""},
        RefusedCase{"cgen_beyond_32_bits", {"-cgen", "99999999999"},
                    "option \"-cgen\": number out of range: \"99999999999\""},
        RefusedCase{"cgen_negative", {"-cgen", "-1"}, "option \"-cgen\" must not be negative: \"-1\""},
        RefusedCase{"bad_value_before_help", {"-cgen", "a\nb", "-h"},
                    "option \"-cgen\": not an integer: \"a\nb\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// argv[0] is the program, the options and their values fill 1 to 6, so "a.txt" is 7. The "-gap"
// after it counts as a file: read as an option it would be refused for its missing argument.
TEST(PlendorOptions, FilesAfterTheOptions) {
    const Reading reading =
        read_command_line({"-split", "-gap", "16", "-census", "-cgen", "0", "a.txt", "-gap"});
    ASSERT_TRUE(reading.ok);
    EXPECT_TRUE(reading.options.split);
    EXPECT_EQ(reading.options.gap, 16);
    EXPECT_TRUE(reading.options.census);
    EXPECT_EQ(reading.options.census_limit, 0);
    EXPECT_EQ(reading.options.first_file, 7);
    EXPECT_FALSE(reading.options.help);
}

TEST(PlendorOptions, DashDashEndsTheOptions) {
    // "--" is argv[1] and is skipped, which leaves "-h" at index 2 as a file name.
    const Reading reading = read_command_line({"--", "-h"});
    ASSERT_TRUE(reading.ok);
    EXPECT_FALSE(reading.options.help);
    EXPECT_EQ(reading.options.first_file, 2);
    EXPECT_EQ(reading.options.gap, SPLIT_GAP_DEFAULT);
    EXPECT_EQ(reading.options.census_limit, 1000);
}

TEST(PlendorOptions, HelpStopsTheReading) {
    // "-gap x" would be refused if it were read, so success shows that reading ended at "-h".
    const Reading reading = read_command_line({"-split", "-h", "-gap", "x"});
    ASSERT_TRUE(reading.ok);
    EXPECT_TRUE(reading.options.help);
}

TEST(PlendorOptions, NoArgumentsNoFiles) {
    const Reading reading = read_command_line({});
    ASSERT_TRUE(reading.ok);
    // Here first_file equals argc, which is how an empty file list shows.
    EXPECT_EQ(reading.options.first_file, 1);
}

}  // namespace
