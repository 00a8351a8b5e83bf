/*
 * Checks the text shown beside a pattern: splitting a line's fields into units, cleaning their
 * characters, counting length and wrapping units into lines. Each step is tested on its own with
 * literal input, so a failure in one does not spread to the others. Most checks are table-driven:
 * a row holds input and expected output, and its name becomes part of the test's name. Lengths and
 * widths are in characters, not bytes, which the UTF-8 rows pin down.
 */
#include "caption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Units = std::vector<std::string>;

// GoogleTest builds the test name from the name field, so names must be unique within a table and
// use only letters, digits and underscores.
struct UnitsCase {
    std::string name;
    std::string rest;  // the text after the pattern's space
    Units units;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnitsCase. Without it, failures would show the struct as raw bytes.
void PrintTo(const UnitsCase& c, std::ostream* os) { *os << c.name; }

class CaptionUnits : public testing::TestWithParam<UnitsCase> {};

TEST_P(CaptionUnits, ComeFromTheFieldsAfterThePattern) {
    const UnitsCase& c = GetParam();
    EXPECT_EQ(caption_units(c.rest), c.units) << "rest: " << c.rest;
}

// A report line needs a remainder (cells or not_shown), a number and a class, in that order. Then
// the remainder is dropped and the number gets "pop ": "not_shown 9 none" gives "pop 9", "none".
// If one of the three is malformed, the fields stay as they are, as with the two-number class
// (1,0). The last row splits its literals because a hex escape would otherwise swallow the
// following b or c as another digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, CaptionUnits,
    testing::Values(
        UnitsCase{"plain_pattern_line", "", {}},
        UnitsCase{"periodic", "**!**! 4 (1,0,0)", {"pop 4", "(1,0,0)"}},
        UnitsCase{"moving", ".*!..*!***! 5 (4,-1,1)", {"pop 5", "(4,-1,1)"}},
        UnitsCase{"none", "not_shown 9 none", {"pop 9", "none"}},
        UnitsCase{"other", "not_shown 120 other", {"pop 120", "other"}},
        UnitsCase{"remove_failed", "*! 1 remove_failed", {"pop 1", "remove_failed"}},
        UnitsCase{"census_and_keys", "not_shown 8 other xs4_33*2 a=1 b=2",
                  {"pop 8", "other", "xs4_33*2", "a=1", "b=2"}},
        // Two spaces make an empty field, which shows as nothing.
        UnitsCase{"empty_fields_dropped", "not_shown 8 other  x", {"pop 8", "other", "x"}},
        // Not a report line: the fields as they are.
        UnitsCase{"report_without_class", "not_shown 8", {"not_shown", "8"}},
        UnitsCase{"bad_population", "not_shown eight none", {"not_shown", "eight", "none"}},
        UnitsCase{"bad_class", "not_shown 8 (1,0)", {"not_shown", "8", "(1,0)"}},
        UnitsCase{"bad_remainder", "*x! 8 none", {"*x!", "8", "none"}},
        UnitsCase{"free_text", "7 9", {"7", "9"}},
        UnitsCase{"spaces_only", "   ", {}},
        UnitsCase{"control_characters_cleaned", "a\rb\tc", {"a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"}}),
    [](const auto& info) { return info.param.name; });

struct CleanCase {
    std::string name;
    std::string text;
    std::string clean;
};

void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

class CaptionClean : public testing::TestWithParam<CleanCase> {};

TEST_P(CaptionClean, KeepsWellFormedTextAndReplacesTheRest) {
    const CleanCase& c = GetParam();
    EXPECT_EQ(caption_clean(c.text), c.clean);
}

// A std::string rather than a literal, so that the rows below can join pieces with +.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// The number of replacements depends on the kind of fault. A well-formed but unwanted character,
// such as a control, a line separator or a noncharacter, becomes one mark: the two bytes C2 85
// give one R. Malformed input gives one mark per byte: the overlong C0 AF gives two, the surrogate
// ED A0 80 three. The NUL row passes its length, 4, because the literal alone would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, CaptionClean,
    testing::Values(
        CleanCase{"ascii", "pop 5 <&>\"'", "pop 5 <&>\"'"},
        CleanCase{"utf8_kept", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        CleanCase{"line_breaks", "a\nb\rc", "a" + R + "b" + R + "c"},
        CleanCase{"nul_and_del", std::string("a\0b\x7F", 4), "a" + R + "b" + R},
        CleanCase{"c1_control", "\xC2\x85", R},
        CleanCase{"line_separators", "\xE2\x80\xA8\xE2\x80\xA9", R + R},
        CleanCase{"lone_continuation", "\x80z", R + "z"},
        CleanCase{"overlong_slash", "\xC0\xAF", R + R},
        CleanCase{"overlong_three_bytes", "\xE0\x80\xAF", R + R + R},
        CleanCase{"surrogate", "\xED\xA0\x80", R + R + R},
        CleanCase{"past_10ffff", "\xF4\x90\x80\x80", R + R + R + R},
        CleanCase{"noncharacter", "\xEF\xBF\xBF", R},
        // A character cut short by the end of the text, then one cut short
        // by a good character.
        CleanCase{"truncated_at_end", "a\xE2\x82", "a" + R + R},
        CleanCase{"truncated_before_ascii", "\xE2x", R + "x"}),
    [](const auto& info) { return info.param.name; });

// The last string has characters of 2, 3 and 4 bytes: 9 bytes, but length 3.
TEST(CaptionLength, CountsCharactersNotBytes) {
    EXPECT_EQ(caption_length(""), 0u);
    EXPECT_EQ(caption_length("abc"), 3u);
    EXPECT_EQ(caption_length("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u);
}

// Shared by both wrap suites. The width is in characters, and lines is the complete expected
// output in order.
struct WrapCase {
    std::string name;
    Units units;
    size_t width;
    Units lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class CaptionWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(CaptionWrap, FillsLinesUnitByUnit) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(caption_wrap(c.units, c.width), c.lines);
}

// The joining space counts towards the width: "#1" and "pop 5" need 2 + 1 + 5 = 8, so they share a
// line at 8 and split at 7. A unit longer than the width starts a new line and is cut into full
// pieces, and its last piece stays open for the next unit: at width 4, "abcde" and "x" give "abcd"
// and "e x". Width 0 acts as 1, so that each line can take a character.
INSTANTIATE_TEST_SUITE_P(
    Units, CaptionWrap,
    testing::Values(
        WrapCase{"nothing", {}, 10, {}},
        WrapCase{"one_line", {"#1", "pop 5", "none"}, 20, {"#1 pop 5 none"}},
        WrapCase{"exactly_full", {"#1", "pop 5"}, 8, {"#1 pop 5"}},
        WrapCase{"next_line", {"#1", "pop 5"}, 7, {"#1", "pop 5"}},
        WrapCase{"long_unit_cut", {"#1", "abcdefghij"}, 4, {"#1", "abcd", "efgh", "ij"}},
        WrapCase{"after_cut_piece", {"abcde", "x"}, 4, {"abcd", "e x"}},
        WrapCase{"utf8_not_split", {"\xC3\xA9\xC3\xA9\xC3\xA9"}, 2, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        WrapCase{"width_0_is_1", {"ab"}, 0, {"a", "b"}}),
    [](const auto& info) { return info.param.name; });

// A fixture of its own lets this suite run a different table through the other wrap function while
// reusing WrapCase.
class CaptionWrapFields : public testing::TestWithParam<WrapCase> {};

TEST_P(CaptionWrapFields, BreaksOnlyBetweenFieldsAndCensusObjects) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(caption_wrap_fields(c.units, c.width), c.lines);
}

// Fields are never cut inside; a census may break only after a plus sign. "xs4_33+xs6_696" has 14
// characters, so at width 14 it moves whole to the next line. At 13 it cannot fit on any line, so
// it starts at once: "pop 5 xs4_33+" is exactly 13. A field with no plus sign may run past the
// width, as the 20-character key does at width 8.
INSTANTIATE_TEST_SUITE_P(
    Units, CaptionWrapFields,
    testing::Values(
        WrapCase{"nothing", {}, 10, {}},
        WrapCase{"one_line", {"#1", "pop 5", "none"}, 20, {"#1 pop 5 none"}},
        WrapCase{"exactly_full", {"#1", "pop 5"}, 8, {"#1 pop 5"}},
        WrapCase{"next_line", {"#1", "pop 5"}, 7, {"#1", "pop 5"}},
        // The apgcode that caption_wrap would cut as "xs5_2" / "53".
        WrapCase{"census_at_plus", {"#1", "xq4_153*2+xs5_253"}, 14, {"#1 xq4_153*2+", "xs5_253"}},
        WrapCase{"census_pieces_joined", {"xs4_33+xs4_33+xs4_33+xs4_33"}, 14,
                 {"xs4_33+xs4_33+", "xs4_33+xs4_33"}},
        WrapCase{"census_that_fits_a_line_moves_whole", {"pop 5", "xs4_33+xs6_696"}, 14,
                 {"pop 5", "xs4_33+xs6_696"}},
        WrapCase{"longer_census_starts_on_rest_of_line", {"pop 5", "xs4_33+xs6_696"}, 13,
                 {"pop 5 xs4_33+", "xs6_696"}},
        WrapCase{"long_unit_whole", {"#1", "key=0123456789abcdef", "x"}, 8,
                 {"#1", "key=0123456789abcdef", "x"}},
        WrapCase{"utf8_counted_as_characters", {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}, 4,
                 {"\xC3\xA9\xC3\xA9 \xC3\xA9"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
