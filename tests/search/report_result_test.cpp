/*
 * Checks which collisions a filter lets through and the exact text of the line printed for them. A
 * test builds a Collision, may ask report_shows about it, and has report_write put it into a sink
 * that appends to a string, which is then compared as a whole. The sink can also collect keys
 * beside the lines, and it remembers a failed write for sink_failed to tell afterwards.
 */
#include "report_result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FilterCase {
    const char* name;
    const char* filter;
    // Both bounds on the population are inclusive: an outcome of 9 cells passes a minimum of 9 and
    // is refused by a minimum of 10.
    int32_t min, max;
    CollisionOutcome outcome;
    const char* line;  // what is printed, "" for nothing
};

// The remainder text and its population of 4 are fixed, so the cases built here differ only in
// period, move and whether the removal failed.
CollisionOutcome periodic(int32_t period, int32_t dx, int32_t dy, bool failed = false) {
    return CollisionOutcome{"**!**!", 4, failed, period, dx, dy, 0, 0, {}};
}
const CollisionOutcome NONE{"not_shown", 9, false, PERIOD_NONE, 0, 0, 0, 0, {}};
// The move of 3, -1 is set on purpose: the expected line ends in "other" and must not show it.
const CollisionOutcome OTHER{"not_shown", 30, false, PERIOD_OTHER, 3, -1, 0, 0, {}};
const CollisionOutcome OTHER_FAILED{"not_shown", 30, true, PERIOD_OTHER, 0, 0, 0, 0, {}};
// An empty remainder counts as periodic with period 1, so the letter p admits it and its line
// reads "! 0 (1,0,0)".
const CollisionOutcome EMPTY{"!", 0, false, 1, 0, 0, 0, 0, {}};

class ReportResult : public testing::TestWithParam<FilterCase> {};

// Gives a collision that is evaluated but not keyed. Tests that want a key set both keyed and key
// afterwards.
Collision evaluated(const CollisionOutcome& outcome) {
    return Collision{1, 1, 1, 5, 0, 0, 0, 0, "*!", true, false, CollisionKey{}, outcome};
}

TEST_P(ReportResult, WritesExactlyWhatTheFilterAdmits) {
    const FilterCase& c = GetParam();
    ReportFilter filter;
    strcpy(filter.letters, c.filter);
    filter.population_min = c.min;
    filter.population_max = c.max;
    std::string written;
    OutputSink sink = sink_to_buffer(&written);
    const Collision collision = evaluated(c.outcome);
    // report_write takes no filter and writes whatever it is given, so the caller has to ask
    // report_shows first.
    if (report_shows(collision, filter)) report_write(&sink, collision, ReportFormat{});
    EXPECT_EQ(written, c.line);
    EXPECT_FALSE(sink_failed(sink));
}

// In these cases n admits outcomes without a period, a those marked other, p periodic ones, and a
// digit exactly its own period. The letter g wants a move of one cell at most in each direction
// but not a still pattern, so (1,1) passes and (2,0) does not; s wants two as the larger step, so
// (2,1) passes and (3,0) does not. The letter f admits nothing alone: it lets failed removals
// through when another letter admits the outcome. Letters without a meaning are skipped here, as
// in "xx1yy".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportResult,
    testing::Values(
        FilterCase{"default_none", "apnf", -1, 8192, NONE, "*! not_shown 9 none\n"},
        FilterCase{"default_other", "apnf", -1, 8192, OTHER, "*! not_shown 30 other\n"},
        FilterCase{"default_periodic", "apnf", -1, 8192, periodic(2, -1, 3), "*! **!**! 4 (2,-1,3)\n"},
        FilterCase{"default_empty_remainder", "apnf", -1, 8192, EMPTY, "*! ! 0 (1,0,0)\n"},
        FilterCase{"default_failed_hides_period", "apnf", -1, 8192, periodic(1, 0, 0, true),
                   "*! **!**! 4 remove_failed\n"},
        FilterCase{"f_alone_prints_nothing", "f", -1, 8192, periodic(1, 0, 0, true), ""},
        FilterCase{"f_and_a", "af", -1, 8192, OTHER_FAILED, "*! not_shown 30 remove_failed\n"},
        FilterCase{"failed_needs_f", "ap", -1, 8192, OTHER_FAILED, ""},
        FilterCase{"n_only_refuses_other", "n", -1, 8192, OTHER, ""},
        FilterCase{"none_needs_n", "ap", -1, 8192, NONE, ""},
        FilterCase{"digit_admits_its_period", "2", -1, 8192, periodic(2, 7, 7), "*! **!**! 4 (2,7,7)\n"},
        FilterCase{"digit_refuses_other_period", "2", -1, 8192, periodic(4, 0, 0), ""},
        FilterCase{"digit_with_f_admits_failed", "2f", -1, 8192, periodic(2, 0, 0, true),
                   "*! **!**! 4 remove_failed\n"},
        FilterCase{"g_diagonal", "g", -1, 8192, periodic(4, 1, 1), "*! **!**! 4 (4,1,1)\n"},
        FilterCase{"g_orthogonal", "g", -1, 8192, periodic(3, -1, 0), "*! **!**! 4 (3,-1,0)\n"},
        FilterCase{"g_refuses_still", "g", -1, 8192, periodic(1, 0, 0), ""},
        FilterCase{"g_refuses_two", "g", -1, 8192, periodic(2, 2, 0), ""},
        FilterCase{"s_two_by_one", "s", -1, 8192, periodic(4, 2, 1), "*! **!**! 4 (4,2,1)\n"},
        FilterCase{"s_minus_two", "s", -1, 8192, periodic(4, -2, 2), "*! **!**! 4 (4,-2,2)\n"},
        FilterCase{"s_refuses_three", "s", -1, 8192, periodic(4, 3, 0), ""},
        FilterCase{"letters_anywhere", "xx1yy", -1, 8192, periodic(1, 5, 5), "*! **!**! 4 (1,5,5)\n"},
        FilterCase{"min_inclusive", "apnf", 9, 8192, NONE, "*! not_shown 9 none\n"},
        FilterCase{"below_min", "apnf", 10, 8192, NONE, ""},
        FilterCase{"max_inclusive", "apnf", -1, 30, OTHER, "*! not_shown 30 other\n"},
        FilterCase{"above_max", "apnf", -1, 29, OTHER, ""},
        FilterCase{"min_zero_admits_empty", "p", 0, 0, EMPTY, "*! ! 0 (1,0,0)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A collision that was not evaluated has no outcome to judge, so neither an empty letter list nor
// a minimum of 100 holds it back, and its line is the pattern alone.
TEST(ReportResult, BareCollisionIsShownWhateverTheFilter) {
    ReportFilter filter;
    strcpy(filter.letters, "");
    filter.population_min = 100;
    Collision bare{2, 3, 4, 5, -1, 2, 0, 0, ".*!*!", false, false, CollisionKey{}, CollisionOutcome{}};
    ASSERT_TRUE(report_shows(bare, filter));
    std::string written;
    OutputSink sink = sink_to_buffer(&written);
    report_write(&sink, bare, ReportFormat{});
    EXPECT_EQ(written, ".*!*!\n");
}

// The key field is text for -key only; the key itself goes beside the line
// for -distinct's stage, with the field or without it.
struct KeyCase {
    const char* name;
    bool key, distinct;  // the format's -key and -distinct
    bool evaluated;
    const char* line;
};

class ReportKey : public testing::TestWithParam<KeyCase> {};

TEST_P(ReportKey, FieldOnlyWithKeyAndKeyBesideTheLine) {
    const KeyCase& c = GetParam();
    ReportFormat format;
    format.key = c.key;
    format.distinct = c.distinct;
    Collision collision = evaluated(NONE);
    collision.evaluated = c.evaluated;
    // The key counts only with this flag set; UnkeyedLineLeavesNoKey shows that asking for the
    // field is not enough.
    collision.keyed = true;
    // The halves are printed one after the other as 16 hex digits each, leading zeros kept, so the
    // field is always 32 digits long. The first half starts with a zero digit to check that.
    collision.key = CollisionKey{0x0123456789abcdefULL, 0xfedcba9876543210ULL};
    std::string written;
    std::vector<LineKey> keys;
    OutputSink sink = sink_to_buffer(&written);
    // The sink only points at the vector, which therefore has to outlive the writes. One line adds
    // one key.
    sink.keys = &keys;
    report_write(&sink, collision, format);
    EXPECT_EQ(written, c.line);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], (LineKey{0x0123456789abcdefULL, 0xfedcba9876543210ULL}));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ReportKey,
    testing::Values(
        KeyCase{"key", true, false, true, "*! not_shown 9 none key=0123456789abcdeffedcba9876543210\n"},
        KeyCase{"distinct", false, true, true, "*! not_shown 9 none\n"},
        KeyCase{"distinct_key", true, true, true, "*! not_shown 9 none key=0123456789abcdeffedcba9876543210\n"},
        KeyCase{"bare_key", true, false, false, "*! key=0123456789abcdeffedcba9876543210\n"},
        KeyCase{"bare_distinct", false, true, false, "*!\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportResult, UnkeyedLineLeavesNoKey) {
    std::string written;
    std::vector<LineKey> keys;
    OutputSink sink = sink_to_buffer(&written);
    sink.keys = &keys;
    ReportFormat format;
    format.key = true;
    report_write(&sink, evaluated(NONE), format);
    EXPECT_EQ(written, "*! not_shown 9 none\n");
    EXPECT_TRUE(keys.empty());
}

TEST(ReportResult, WhereEndsInTheOrientationWhenOneIsSearched) {
    ReportFormat format;
    format.where = true;
    // The values -1 and 2 are printed with their signs turned, as bx=1 by=-2.
    Collision bare{2, 3, 4, 5, -1, 2, 0, 0, ".*!*!", false, false, CollisionKey{}, CollisionOutcome{}};
    Collision done = evaluated(EMPTY);
    std::string written;
    OutputSink sink = sink_to_buffer(&written);
    report_write(&sink, bare, format);
    // The write above ran with the orientation left at its default and so ends without the o
    // field; from here on the same collision shows o=6.
    bare.orientation = 6;
    report_write(&sink, bare, format);
    done.orientation = 3;
    report_write(&sink, done, format);
    EXPECT_EQ(written,
              ".*!*! a=2 b=3 phase=4 tc=5 bx=1 by=-2\n"
              ".*!*! a=2 b=3 phase=4 tc=5 bx=1 by=-2 o=6\n"
              "*! ! 0 (1,0,0) a=1 b=1 phase=1 tc=5 bx=0 by=0 lx=- ly=- o=3\n");
}

TEST(ReportResult, StreamFailureIsNotedNotRaised) {
    // Opening this device succeeds, but writing to it fails with ENOSPC as on a full disk. Systems
    // without it skip the test.
    FILE* full = fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
    OutputSink sink = sink_to_file(full);
    report_write(&sink, evaluated(NONE), ReportFormat{});
    // The failure has to be known before fclose, although stdio would normally hold so short a
    // line in its buffer. The sink keeps the errno value for the caller to report.
    EXPECT_TRUE(sink_failed(sink));
    EXPECT_EQ(sink.error, ENOSPC);
    fclose(full);
}

}  // namespace
