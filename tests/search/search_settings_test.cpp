/*
 * Checks how command line words become SearchSettings and how bad lines are refused, down to the
 * wording. Most tests go through read_command_line, which parses the words one option at a time
 * and then lets search_settings_finish judge the final values and how they combine. The tables
 * record which of the two steps must refuse a line. A last check, search_settings_check_units,
 * comes after both, because it needs the number of units in the run.
 */
#include "search_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A command line read as quarrix reads it: parsed, then finished unless the
// parse refused it or asked for help. The settings point into `words`, which
// the caller keeps.
struct Reading {
    // True when both steps accepted the line, or when the parse met a request for help and the
    // second step was left out.
    bool ok = false;
    // Tells the two kinds of refusal apart, since ok is false after either of them.
    bool refused_by_finish = false;
    SearchSettings settings;
    SettingsError error;
};

// The words come by reference because the settings go on pointing into them: a copy made for the
// call would be gone on return and leave file names and the like dangling. The reference is not
// const since argv needs writable characters.
Reading read_command_line(std::vector<std::string>& words) {
    // The first entry stands where main finds the program name, so the options start at index 1.
    std::vector<char*> argv{const_cast<char*>("quarrix")};
    for (std::string& word : words) argv.push_back(word.data());
    // As in main, argv ends in a null pointer that the count leaves out. For the words "-gen" "3"
    // the vector has 4 entries and the count passed is 3.
    argv.push_back(nullptr);
    Reading reading;
    reading.ok = search_settings_parse(static_cast<int>(argv.size()) - 1, argv.data(), &reading.settings,
                                       &reading.error);
    // After a request for help the rest of the line is unread, so judging how its options combine
    // would make no sense.
    if (reading.ok && !reading.settings.help) {
        reading.ok = search_settings_finish(&reading.settings, &reading.error);
        // The parse had already succeeded when this runs, so a false result can only come from
        // search_settings_finish.
        reading.refused_by_finish = !reading.ok;
    }
    return reading;
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> words;
    SettingsFailure failure;
    const char* message;  // as quarrix prints it, less "quarrix: " for SETTINGS_BAD_OPTION
    bool by_finish;       // refused by search_settings_finish, not by the parse
};

// Two tables feed this suite: CommandLines just below and FromAfar near the end. A new option can
// bring a table of its own under another prefix.
class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhy) {
    // The parameter is const and shared, so the test works on its own copy, which lives until the
    // messages are compared.
    std::vector<std::string> words = GetParam().words;
    const Reading reading = read_command_line(words);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.error.failure, GetParam().failure);
    EXPECT_EQ(reading.error.message, GetParam().message);
    // The step matters to the user: the parse stops at the first bad word, while a value judged by
    // search_settings_finish can still be replaced by a later option. So "-nph -2 -nph 4" is
    // refused, but "-tc 6 5 -tc 1 2" is good.
    EXPECT_EQ(reading.refused_by_finish, GetParam().by_finish);
}

// Marks a word that no option claims. BAD is for a known option whose arguments, or whose company
// on the line, are refused.
const SettingsFailure UNKNOWN = SETTINGS_UNKNOWN_OPTION;
const SettingsFailure BAD = SETTINGS_BAD_OPTION;

// Words are judged from left to right, so the first bad one is named and a -h behind it comes too
// late. Options that act on an evaluation are refused for being given at all, not for their value:
// "-maxper 4" without -gen fails although 4 is the default, and the first such option on the line
// is named. The generation limit counts everything the run may step: 2147483000 + 644 + the
// default period of 4 is 2147483648, one past the last generation, and -base0 adds one to -gen in
// the same way.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Refused,
    testing::Values(
        RefusedCase{"stray_argument", {"-pat", "a", "b", "stray"}, UNKNOWN, "Unknown option: \"stray\"", false},
        RefusedCase{"empty_argument", {""}, UNKNOWN, "Unknown option: \"\"", false},
        RefusedCase{"case_counts", {"-GEN", "1"}, UNKNOWN, "Unknown option: \"-GEN\"", false},
        RefusedCase{"line_break_quoted_as_given", {"a\nb"}, UNKNOWN, "Unknown option: \"a\nb\"", false},
        RefusedCase{"first_bad_argument_wins", {"bogus", "-gen", "x"}, UNKNOWN, "Unknown option: \"bogus\"",
                    false},
        RefusedCase{"bad_option_before_help", {"-gen", "x", "-h"}, BAD,
                    "option \"-gen\": not an integer: \"x\"", false},
        RefusedCase{"pat_one_path", {"-pat", "a"}, BAD, "option \"-pat\" needs 2 arguments", false},
        RefusedCase{"gen_no_value", {"-gen"}, BAD, "option \"-gen\" needs 1 argument", false},
        RefusedCase{"not_wholly_a_number", {"-nph", "1e3"}, BAD, "option \"-nph\": not an integer: \"1e3\"",
                    false},
        RefusedCase{"beyond_32_bits", {"-leq", "99999999999"}, BAD,
                    "option \"-leq\": number out of range: \"99999999999\"", false},
        RefusedCase{"tc_second", {"-tc", "1", "x"}, BAD, "option \"-tc\": not an integer: \"x\"", false},
        RefusedCase{"negative_gen", {"-gen", "-3"}, BAD, "option \"-gen\" must not be negative: \"-3\"", false},
        RefusedCase{"negative_genafter", {"-genafter", "-1"}, BAD,
                    "option \"-genafter\" must not be negative: \"-1\"", false},
        RefusedCase{"negative_cgen", {"-cgen", "-1"}, BAD, "option \"-cgen\" must not be negative: \"-1\"",
                    false},
        RefusedCase{"no_threads", {"-threads", "0"}, BAD, "option \"-threads\" needs at least 1 thread: \"0\"",
                    false},
        RefusedCase{"negative_threads", {"-threads", "-1"}, BAD,
                    "option \"-threads\" must not be negative: \"-1\"", false},
        RefusedCase{"threads_beyond_32_bits", {"-threads", "99999999999"}, BAD,
                    "option \"-threads\": number out of range: \"99999999999\"", false},
        RefusedCase{"unit_0", {"-units", "0", "5"}, BAD, "option \"-units\": unit numbers start at 1: \"0\"",
                    false},
        RefusedCase{"unit_not_a_number", {"-units", "1", "x"}, BAD, "option \"-units\": not an integer: \"x\"",
                    false},
        RefusedCase{"units_backwards", {"-units", "5", "3"}, BAD,
                    "option \"-units\": the last unit comes before the first: \"5\" \"3\"", false},
        RefusedCase{"shard_beyond_n", {"-shard", "5/4"}, BAD,
                    "option \"-shard\": not k/n with 1 <= k <= n: \"5/4\"", false},
        RefusedCase{"shard_no_n", {"-shard", "1/"}, BAD, "option \"-shard\": not k/n with 1 <= k <= n: \"1/\"",
                    false},
        RefusedCase{"maxper_0", {"-maxper", "0"}, BAD, "option \"-maxper\" takes a period of 1 to 1000: \"0\"",
                    false},
        RefusedCase{"maxper_negative", {"-maxper", "-1"}, BAD, "option \"-maxper\" must not be negative: \"-1\"",
                    false},
        RefusedCase{"maxper_1001", {"-maxper", "1001"}, BAD,
                    "option \"-maxper\" takes a period of 1 to 1000: \"1001\"", false},
        RefusedCase{"filter_512", {"-filt", std::string(512, 'a')}, BAD,
                    "option \"-filt\" takes at most 511 characters", false},
        RefusedCase{"units_with_shard", {"-units", "1", "2", "-shard", "1/2"}, BAD,
                    "options \"-units\" and \"-shard\" cannot be given together", true},
        RefusedCase{"distinct_units_without_key", {"-distinct", "-units", "2", "3"}, BAD,
                    "option \"-distinct\" with \"-units\" needs \"-key\": run every part with -distinct -key and "
                    "join their outputs, in unit order, with quarrix -join",
                    true},
        RefusedCase{"distinct_to_the_last_unit_without_key", {"-units", "1", "5", "-distinct"}, BAD,
                    "option \"-distinct\" with \"-units\" needs \"-key\": run every part with -distinct -key and "
                    "join their outputs, in unit order, with quarrix -join",
                    true},
        RefusedCase{"distinct_shard_without_key", {"-distinct", "-shard", "1/1"}, BAD,
                    "option \"-distinct\" with \"-shard\" needs \"-key\": run every part with -distinct -key and "
                    "join their outputs, in unit order, with quarrix -join",
                    true},
        RefusedCase{"base0_past_the_last_generation", {"-gen", "2147483647", "-base0"}, BAD,
                    "options \"-gen\" and \"-genafter\" reach past generation 2147483647", true},
        RefusedCase{"period_search_past_the_last_generation", {"-gen", "2147483000", "-genafter", "644"}, BAD,
                    "options \"-gen\" and \"-genafter\" reach past generation 2147483647", true},
        // Command lines that would run and print nothing useful.
        RefusedCase{"no_phase", {"-nph", "0"}, BAD, "option \"-nph\" needs at least 1 phase: \"0\"", false},
        RefusedCase{"negative_phases", {"-nph", "-2", "-nph", "4"}, BAD,
                    "option \"-nph\" needs at least 1 phase: \"-2\"", false},
        RefusedCase{"window_backwards", {"-tc", "6", "5"}, BAD,
                    "option \"-tc\": the first contact generation comes after the last: \"6\" \"5\"", true},
        RefusedCase{"window_backwards_below_1", {"-tc", "-1", "-3"}, BAD,
                    "option \"-tc\": the first contact generation comes after the last: \"-1\" \"-3\"", true},
        RefusedCase{"filter_letters_unknown", {"-gen", "5", "-filt", "xyz"}, BAD,
                    "option \"-filt\": \"x\" is no class letter (n a p 1-4 g s f): \"xyz\"", true},
        RefusedCase{"filter_capital", {"-gen", "5", "-filt", "apG"}, BAD,
                    "option \"-filt\": \"G\" is no class letter (n a p 1-4 g s f): \"apG\"", true},
        RefusedCase{"filter_digit_5", {"-gen", "5", "-filt", "5"}, BAD,
                    "option \"-filt\": \"5\" is no class letter (n a p 1-4 g s f): \"5\"", true},
        RefusedCase{"filter_blank", {"-gen", "5", "-filt", "g s"}, BAD,
                    "option \"-filt\": \" \" is no class letter (n a p 1-4 g s f): \"g s\"", true},
        RefusedCase{"filter_control", {"-gen", "5", "-filt", "a\tp"}, BAD,
                    "option \"-filt\": byte 0x09 is no class letter (n a p 1-4 g s f): \"a\tp\"", true},
        RefusedCase{"geq_above_leq", {"-gen", "5", "-leq", "5", "-geq", "6"}, BAD,
                    "options \"-geq\" and \"-leq\": the smallest population shown, 6, is above the largest, 5",
                    true},
        RefusedCase{"geq_above_default_leq", {"-gen", "5", "-geq", "9000"}, BAD,
                    "options \"-geq\" and \"-leq\": the smallest population shown, 9000, is above the largest, "
                    "8192",
                    true},
        RefusedCase{"census_without_gen", {"-census"}, BAD,
                    "option \"-census\" acts on an evaluation only: it needs \"-gen\" above 0", true},
        RefusedCase{"cgen_without_gen", {"-cgen", "1000"}, BAD,
                    "option \"-cgen\" acts on an evaluation only: it needs \"-gen\" above 0", true},
        RefusedCase{"del1_without_gen", {"-del1"}, BAD,
                    "option \"-del1\" acts on an evaluation only: it needs \"-gen\" above 0", true},
        RefusedCase{"del2_gen_0", {"-del2", "-gen", "0"}, BAD,
                    "option \"-del2\" acts on an evaluation only: it needs \"-gen\" above 0", true},
        RefusedCase{"genafter_default_without_gen", {"-genafter", "0"}, BAD,
                    "option \"-genafter\" acts on an evaluation only: it needs \"-gen\" above 0", true},
        RefusedCase{"test1_without_gen", {"-test1", "t"}, BAD,
                    "option \"-test1\" acts on an evaluation only: it needs \"-gen\" above 0", true},
        RefusedCase{"test2_base0_gen_0", {"-base0", "-gen", "0", "-test2", "t"}, BAD,
                    "option \"-test2\" acts on an evaluation only: it needs \"-gen\" above 0", true},
        RefusedCase{"maxper_without_gen", {"-maxper", "4"}, BAD,
                    "option \"-maxper\" acts on an evaluation only: it needs \"-gen\" above 0", true},
        RefusedCase{"first_evaluation_option_named", {"-maxper", "6", "-del1", "-census"}, BAD,
                    "option \"-maxper\" acts on an evaluation only: it needs \"-gen\" above 0", true}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(SearchSettings, ReadsEveryOption) {
    // The line has to satisfy search_settings_finish as well: -gen is above 0 for the evaluation
    // options, and -key is there because -distinct with -shard needs it. The option -units is
    // missing since it cannot stand beside -shard, and -base0 has a test of its own.
    std::vector<std::string> words{
        "-pat", "a.txt", "b.txt", "-nph", "4", "-tc", "-3", "7", "-gen", "600", "-del1", "-del2",
        "-nosynch", "-genafter", "50", "-test1", "t1", "-test2", "t2", "-filt", "1g", "-geq", "-5",
        "-leq", "20", "-prio", "0", "-where", "-census", "-cgen", "2000", "-key", "-distinct",
        "-maxper", "15", "-threads", "3", "-shard", "2/4", "-progress", "-join"};
    const Reading reading = read_command_line(words);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    // A good line must leave the error untouched, so a caller may look at the failure kind alone.
    EXPECT_EQ(reading.error.failure, SETTINGS_NO_FAILURE);
    const SearchSettings& s = reading.settings;
    EXPECT_STREQ(s.file_a, "a.txt");
    EXPECT_STREQ(s.file_b, "b.txt");
    EXPECT_EQ(s.phases, 4);
    EXPECT_EQ(s.contact_first, 1);  // a window starting before generation 1 starts at 1
    EXPECT_EQ(s.contact_last, 7);
    // Without -base0 the number is taken as given.
    EXPECT_EQ(s.eval_gen, 600);
    EXPECT_TRUE(s.delete_a && s.delete_b);
    EXPECT_FALSE(s.synch);
    EXPECT_EQ(s.gen_after, 50);
    EXPECT_STREQ(s.test1_file, "t1");
    EXPECT_STREQ(s.test2_file, "t2");
    EXPECT_STREQ(s.filter.letters, "1g");
    // A minimum below zero is allowed and, as no population is negative, shuts nothing out.
    EXPECT_EQ(s.filter.population_min, -5);
    EXPECT_EQ(s.filter.population_max, 20);
    EXPECT_EQ(s.priority, 0);
    EXPECT_TRUE(s.format.where && s.format.census && s.format.key && s.format.distinct);
    // This is the value of -cgen; -census only switches the census on.
    EXPECT_EQ(s.format.census_limit, 2000);
    EXPECT_EQ(s.max_period, 15);
    EXPECT_EQ(s.threads, 3);
    // The text "2/4" is split at the slash into the part to run, counted from 1, and the number of
    // parts.
    EXPECT_EQ(s.shard, 2);
    EXPECT_EQ(s.shards, 4);
    EXPECT_TRUE(s.progress);
    EXPECT_TRUE(s.join);
    EXPECT_FALSE(s.help);
}

// A repeated option replaces all of its values together: after "-units 2 9" and "-units 3 3" the
// range is unit 3 alone, with nothing left of the 9.
TEST(SearchSettings, LaterOptionOverridesEarlier) {
    std::vector<std::string> words{"-gen", "5", "-units", "2", "9", "-gen", "7", "-units", "3", "3"};
    const Reading reading = read_command_line(words);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    EXPECT_EQ(reading.settings.eval_gen, 7);
    EXPECT_EQ(reading.settings.unit_first, 3);
    EXPECT_EQ(reading.settings.unit_last, 3);
}

// Reading ends at --help, so the unknown word and the bad number behind it do no harm, while the
// -gen 3 before it has already been stored.
TEST(SearchSettings, HelpStopsTheReading) {
    std::vector<std::string> words{"-gen", "3", "--help", "bogus", "-gen", "x"};
    const Reading reading = read_command_line(words);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    EXPECT_TRUE(reading.settings.help);
    EXPECT_EQ(reading.settings.eval_gen, 3);
}

// Generations are counted from 1 inside, so a 3 counted from 0 becomes 4. A 0 means that nothing
// is evaluated and has to stay 0: adding one would turn a plain listing into an evaluation.
TEST(SearchSettings, Base0CountsFromZeroButLeavesGen0) {
    std::vector<std::string> counted{"-gen", "3", "-base0"};
    EXPECT_EQ(read_command_line(counted).settings.eval_gen, 4);
    std::vector<std::string> listing{"-gen", "0", "-base0"};
    EXPECT_EQ(read_command_line(listing).settings.eval_gen, 0);
}

// Lines near the refused ones that do print something, and stay good.
TEST(SearchSettings, AcceptsTheLinesBesideTheRefused) {
    // These lines pin the near side of each limit. A window may be a single generation, even one
    // below 1, and the smallest and largest population may be equal. A backwards window is
    // forgiven when a later -tc replaces it, because only the final one is judged. The long filter
    // holds each class letter that the refusal message names, so the check and its message have to
    // agree.
    const std::vector<std::vector<std::string>> lines{
        {"-nph", "1"},
        {"-tc", "5", "5"},
        {"-tc", "0", "0"},
        {"-tc", "6", "5", "-tc", "1", "2"},
        {"-gen", "5", "-filt", ""},
        {"-gen", "5", "-filt", "nap1234gsf"},
        {"-gen", "5", "-geq", "7", "-leq", "7"},
        {"-base0", "-gen", "1", "-del1", "-census", "-cgen", "5", "-genafter", "2", "-maxper", "8",
         "-test1", "a", "-test2", "b", "-del2"},
        {"-nosynch", "-where", "-key", "-distinct"},
    };
    // Each line is copied out of the const table, as read_command_line needs words it may point
    // into and hand on as writable.
    for (std::vector<std::string> words : lines) {
        const Reading reading = read_command_line(words);
        EXPECT_TRUE(reading.ok) << words.size() << " words: " << reading.error.message;
    }
}

struct UnitsCase {
    const char* name;
    std::vector<std::string> words;
    int64_t units;        // units of the run
    const char* message;  // null when the units are good
};

class UnitsOfTheRun : public testing::TestWithParam<UnitsCase> {};

// The number of units is not known while the command line is read, so such a line passes both
// earlier steps and is refused only here.
TEST_P(UnitsOfTheRun, RefusesAFirstUnitPastTheLast) {
    const UnitsCase& c = GetParam();
    std::vector<std::string> words = c.words;
    const Reading reading = read_command_line(words);
    // A line refused earlier would leave no sound settings to check, so the test stops at that
    // point.
    ASSERT_TRUE(reading.ok) << reading.error.message;
    SettingsError error;
    const bool ok = search_settings_check_units(reading.settings, c.units, &error);
    EXPECT_EQ(ok, c.message == nullptr);
    // On success the error must still be as constructed, with no failure and an empty message.
    EXPECT_EQ(error.failure, ok ? SETTINGS_NO_FAILURE : SETTINGS_BAD_OPTION);
    EXPECT_EQ(error.message, c.message != nullptr ? c.message : "");
}

// Only the first unit is held against the run. With 140 units, "-units 100 200" is good and simply
// ends early, while 141 as the first unit is refused. A run of 0 units is fine without -units, but
// an explicit "-units 1 1" is then past the end. A shard that gets no unit, such as 3/4 of 2
// units, is good too, so that a run can be split into more parts than it has units. The message
// says "unit" for exactly 1 and "units" otherwise, 0 included.
INSTANTIATE_TEST_SUITE_P(
    Runs, UnitsOfTheRun,
    testing::Values(
        UnitsCase{"no_units_option", {}, 0, nullptr},
        UnitsCase{"all_units", {"-units", "1", "140"}, 140, nullptr},
        UnitsCase{"last_unit_alone", {"-units", "140", "140"}, 140, nullptr},
        UnitsCase{"ends_past_the_last", {"-units", "100", "200"}, 140, nullptr},
        UnitsCase{"empty_shard", {"-shard", "3/4"}, 2, nullptr},
        UnitsCase{"starts_past_the_last", {"-units", "141", "145"}, 140,
                  "option \"-units\": the first unit, 141, lies past the last of the run, which has 140 units"},
        UnitsCase{"one_unit", {"-units", "2", "2"}, 1,
                  "option \"-units\": the first unit, 2, lies past the last of the run, which has 1 unit"},
        UnitsCase{"no_unit", {"-units", "1", "1"}, 0,
                  "option \"-units\": the first unit, 1, lies past the last of the run, which has 0 units"}),
    [](const testing::TestParamInfo<UnitsCase>& info) { return std::string(info.param.name); });

// The near side of the generation limit: 2147483000 + 643 + the default longest period of 4 is
// exactly 2147483647, the largest 32-bit value. One more generation is refused in the table above.
TEST(SearchSettings, PeriodSearchMayReachTheLastGeneration) {
    std::vector<std::string> words{"-gen", "2147483000", "-genafter", "643"};
    const Reading reading = read_command_line(words);
    ASSERT_TRUE(reading.ok) << reading.error.message;
    // Summing the settings instead of trusting the literals ties the test to the default of
    // -maxper: if that default changes, this line fails and shows that the two boundary cases need
    // new numbers.
    EXPECT_EQ(reading.settings.eval_gen + reading.settings.gen_after + reading.settings.max_period, INT32_MAX);
}

// -afar and -orient, refused and read in a table of their own.
INSTANTIATE_TEST_SUITE_P(
    FromAfar, Refused,
    testing::Values(
        RefusedCase{"orient_2", {"-orient", "2"}, BAD, "option \"-orient\" takes 1, 4 or 8 orientations: \"2\"",
                    false},
        RefusedCase{"orient_0", {"-orient", "0"}, BAD, "option \"-orient\" takes 1, 4 or 8 orientations: \"0\"",
                    false},
        RefusedCase{"orient_not_a_number", {"-orient", "four"}, BAD,
                    "option \"-orient\": not an integer: \"four\"", false},
        RefusedCase{"orient_no_value", {"-orient"}, BAD, "option \"-orient\" needs 1 argument", false},
        RefusedCase{"afar_takes_no_argument", {"-afar", "1"}, UNKNOWN, "Unknown option: \"1\"", false}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(SearchSettings, ReadsAfarAndOrient) {
    // Without the options the search is not from afar and tries one orientation, the pattern as
    // read.
    std::vector<std::string> plain{"-pat", "a.txt", "b.txt"};
    const Reading before = read_command_line(plain);
    EXPECT_FALSE(before.settings.afar);
    EXPECT_EQ(before.settings.orientations, 1);
    // These are the three counts the option takes; 0 and 2 are refused in the table above.
    for (const char* count : {"1", "4", "8"}) {
        // Here -afar is followed directly by another option, which shows that it takes no argument
        // and leaves -orient to be read as usual.
        std::vector<std::string> words{"-pat", "a.txt", "b.txt", "-afar", "-orient", count};
        const Reading reading = read_command_line(words);
        ASSERT_TRUE(reading.ok) << reading.error.message;
        EXPECT_TRUE(reading.settings.afar);
        EXPECT_EQ(reading.settings.orientations, std::stoi(count));
    }
}

}  // namespace
