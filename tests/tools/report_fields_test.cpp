/*
 * Checks how the text after a pattern is split into report fields and which outcome is taken from
 * them. A table of lines goes through report_fields_read, and for accepted lines the resulting
 * fields go on to report_outcome. Two smaller tests cover the splitting at spaces and the check of
 * pattern characters.
 */
#include "report_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

struct ReadCase {
    std::string name;
    std::string rest;  // the text after the pattern's space
    bool report;
    std::string remainder, population, outcome_class, census;
    Fields further;
    std::string outcome;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of dumping the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReportFieldsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ReportFieldsRead, SplitsAReportLinesFields) {
    const ReadCase& c = GetParam();
    ReportFields fields;
    ASSERT_EQ(report_fields_read(c.rest, &fields), c.report) << c.rest;
    // For a refused line the return value alone is checked; the other members of the case are not
    // compared.
    if (!c.report) return;
    EXPECT_EQ(fields.remainder, c.remainder);
    EXPECT_EQ(fields.population, c.population);
    EXPECT_EQ(fields.outcome_class, c.outcome_class);
    EXPECT_EQ(fields.census, c.census);
    EXPECT_EQ(fields.further, c.further);
    EXPECT_EQ(report_outcome(fields), c.outcome);
}

// The census is the first further field, unless that field is an assignment such as "a=1". An
// empty first field leaves the census empty and the outcome falls back to the class: "! 0 none  x"
// gives "none", and "x" does not move up. The case names become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReportFieldsRead,
    testing::Values(
        ReadCase{"periodic", "**!**! 4 (1,0,0)", true, "**!**!", "4", "(1,0,0)", "", {}, "(1,0,0)"},
        ReadCase{"census", "not_shown 9 other xq4_153*2+xs4_33 a=1", true, "not_shown", "9", "other",
                 "xq4_153*2+xs4_33", {"xq4_153*2+xs4_33", "a=1"}, "xq4_153*2+xs4_33"},
        ReadCase{"where_without_census", "! 0 (1,0,0) a=1 b=1", true, "!", "0", "(1,0,0)", "",
                 {"a=1", "b=1"}, "(1,0,0)"},
        ReadCase{"empty_census_field", "! 0 none  x", true, "!", "0", "none", "", {"", "x"}, "none"},
        ReadCase{"remove_failed", "*! -1 remove_failed", true, "*!", "-1", "remove_failed", "", {},
                 "remove_failed"},
        ReadCase{"plain_pattern_line", "", false, "", "", "", "", {}, ""},
        ReadCase{"two_fields", "not_shown 8", false, "", "", "", "", {}, ""},
        ReadCase{"bad_population", "not_shown 8x none", false, "", "", "", "", {}, ""},
        ReadCase{"bad_class", "not_shown 8 (1,0,)", false, "", "", "", "", {}, ""},
        ReadCase{"bad_remainder", "*o! 8 none", false, "", "", "", "", {}, ""},
        ReadCase{"leading_space", " ! 0 none", false, "", "", "", "", {}, ""}),
    [](const auto& info) { return info.param.name; });

TEST(ReportSplit, KeepsEmptyFields) {
    // Empty text is one empty field, not an empty list.
    EXPECT_EQ(report_split(""), Fields{""});
    EXPECT_EQ(report_split("a  b "), (Fields{"a", "", "b", ""}));
}

// An empty pattern still needs its "!", so "!" is accepted and empty text is not.
TEST(ReportIsPatternText, TakesOnlyCellCharacters) {
    EXPECT_TRUE(report_is_pattern_text("!"));
    EXPECT_TRUE(report_is_pattern_text(".*!*"));
    EXPECT_FALSE(report_is_pattern_text(""));
    EXPECT_FALSE(report_is_pattern_text("not_shown"));
    EXPECT_FALSE(report_is_pattern_text("*o!"));
}

}  // namespace
