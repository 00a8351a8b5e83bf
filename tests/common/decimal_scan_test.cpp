/*
 * Checks two ways of turning decimal text into integers: a scan that reads a number from the front
 * of a text and reports where it stopped, and 32-bit and 64-bit parsers that accept a text only
 * when the whole of it is the number. The same text can therefore pass one and fail the other:
 * "0x10" scans as 0 with one character consumed, but parse_int32 gives DECIMAL_NONE. Each suite
 * feeds a table of cases to one test body, and no state passes between cases. On failure the scan
 * yields 0, while the parsers must leave the caller's variable alone.
 */
#include "decimal_scan.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct ScanCase {
    const char* name;
    const char* text;
    DecimalStatus status;
    int32_t value;
    int consumed;  // characters up to the end of the digits; 0 when none
};

class ScanDecimal : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanDecimal, ReadsLikePercentD) {
    const ScanCase& c = GetParam();
    DecimalScan s = scan_decimal(c.text);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.value, c.value);
    // The end pointer has to point into c.text itself for this difference to be a count. Skipped
    // white space and the sign are included: "  -7x" gives two blanks, a sign and a digit, so 4.
    // When no number is found the end is back at the start, so three blanks give 0 and not 3.
    EXPECT_EQ(s.end - c.text, c.consumed);
}

// The sign takes part in the range check: 2147483648 is out of range, yet the same digits behind a
// minus are INT32_MIN. A number out of range is still consumed to its last digit, 23 characters in
// many_digits. Length alone does not make a number too large, since twenty zeros before a 1 still
// scan as 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScanDecimal,
    testing::Values(
        ScanCase{"plain", "42", DECIMAL_OK, 42, 2}, ScanCase{"zero", "0", DECIMAL_OK, 0, 1},
        ScanCase{"leading_zeros", "007", DECIMAL_OK, 7, 3},
        ScanCase{"negative", "-7", DECIMAL_OK, -7, 2}, ScanCase{"plus", "+3", DECIMAL_OK, 3, 2},
        ScanCase{"white_space_first", " \t\n\v\f\r12", DECIMAL_OK, 12, 8},
        ScanCase{"text_after", "  -7x", DECIMAL_OK, -7, 4},
        ScanCase{"stops_at_sign", "3-4", DECIMAL_OK, 3, 1},
        ScanCase{"stops_at_exponent", "1e5", DECIMAL_OK, 1, 1},
        ScanCase{"stops_at_hex_mark", "0x10", DECIMAL_OK, 0, 1},
        ScanCase{"largest", "2147483647", DECIMAL_OK, INT32_MAX, 10},
        ScanCase{"smallest", "-2147483648", DECIMAL_OK, INT32_MIN, 11},
        ScanCase{"one_past_largest", "2147483648", DECIMAL_OUT_OF_RANGE, 0, 10},
        ScanCase{"one_past_smallest", "-2147483649", DECIMAL_OUT_OF_RANGE, 0, 11},
        ScanCase{"many_digits", "99999999999999999999999 1", DECIMAL_OUT_OF_RANGE, 0, 23},
        ScanCase{"many_leading_zeros", "000000000000000000001", DECIMAL_OK, 1, 21},
        ScanCase{"empty", "", DECIMAL_NONE, 0, 0},
        ScanCase{"blanks_only", "   ", DECIMAL_NONE, 0, 0},
        ScanCase{"word", "abc", DECIMAL_NONE, 0, 0},
        ScanCase{"sign_alone", "-", DECIMAL_NONE, 0, 0},
        ScanCase{"sign_then_blank", "+ 5", DECIMAL_NONE, 0, 0},
        ScanCase{"two_signs", "--5", DECIMAL_NONE, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    const char* text;
    DecimalStatus status;
    int32_t value;  // what *out holds afterwards; it starts at 77
};

class ParseInt32 : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseInt32, TakesOnlyAWholeInteger) {
    const ParseCase& c = GetParam();
    // No case that succeeds expects 77, so a failing parse that stores anything else, even 0, is
    // noticed.
    int32_t out = 77;
    EXPECT_EQ(parse_int32(c.text, &out), c.status) << '"' << c.text << '"';
    EXPECT_EQ(out, c.value) << '"' << c.text << '"';
}

// Form is judged before range: eleven nines are DECIMAL_OUT_OF_RANGE, but with an x behind them
// the result is DECIMAL_NONE, so the parser cannot settle its answer at the digit that overflows.
// Blanks are refused at both ends, unlike in scan_decimal, which skips leading ones.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInt32,
    testing::Values(
        ParseCase{"plain", "10", DECIMAL_OK, 10}, ParseCase{"zero", "0", DECIMAL_OK, 0},
        ParseCase{"minus_zero", "-0", DECIMAL_OK, 0},
        ParseCase{"plus", "+25", DECIMAL_OK, 25}, ParseCase{"negative", "-10", DECIMAL_OK, -10},
        ParseCase{"leading_zeros", "0000000000000000000050", DECIMAL_OK, 50},
        ParseCase{"largest", "2147483647", DECIMAL_OK, INT32_MAX},
        ParseCase{"smallest", "-2147483648", DECIMAL_OK, INT32_MIN},
        ParseCase{"one_past_largest", "2147483648", DECIMAL_OUT_OF_RANGE, 77},
        ParseCase{"one_past_smallest", "-2147483649", DECIMAL_OUT_OF_RANGE, 77},
        ParseCase{"eleven_nines", "99999999999", DECIMAL_OUT_OF_RANGE, 77},
        ParseCase{"many_digits", "+99999999999999999999999", DECIMAL_OUT_OF_RANGE, 77},
        ParseCase{"empty", "", DECIMAL_NONE, 77}, ParseCase{"word", "abc", DECIMAL_NONE, 77},
        ParseCase{"text_after", "10x", DECIMAL_NONE, 77},
        ParseCase{"exponent", "1e3", DECIMAL_NONE, 77},
        ParseCase{"hex", "0x10", DECIMAL_NONE, 77},
        ParseCase{"decimal_point", "1.0", DECIMAL_NONE, 77},
        ParseCase{"plus_alone", "+", DECIMAL_NONE, 77},
        ParseCase{"minus_alone", "-", DECIMAL_NONE, 77},
        ParseCase{"two_signs", "+-5", DECIMAL_NONE, 77},
        ParseCase{"blank_first", " 5", DECIMAL_NONE, 77},
        ParseCase{"tab_first", "\t5", DECIMAL_NONE, 77},
        ParseCase{"blank_after", "5 ", DECIMAL_NONE, 77},
        ParseCase{"newline_after", "5\n", DECIMAL_NONE, 77},
        ParseCase{"blank_after_sign", "- 5", DECIMAL_NONE, 77},
        ParseCase{"out_of_range_then_text", "99999999999x", DECIMAL_NONE, 77}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct Int64Case {
    const char* name;
    const char* text;
    DecimalStatus status;
    int64_t value;  // stored when DECIMAL_OK
};

class ParseInt64 : public testing::TestWithParam<Int64Case> {};

TEST_P(ParseInt64, TakesOnlyAWholeInteger) {
    const Int64Case& c = GetParam();
    int64_t value = 42;
    EXPECT_EQ(parse_int64(c.text, &value), c.status);
    // The value of a failing case is not looked at; the 0 in those rows only fills the field. What
    // counts there is that 42, which no succeeding case expects, is still in place.
    EXPECT_EQ(value, c.status == DECIMAL_OK ? c.value : 42);
}

// Eleven nines, out of range for parse_int32, must fit here. The smallest value has a magnitude
// one above INT64_MAX, so a parser that built it up as a positive int64_t would overflow before
// applying the sign.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInt64,
    testing::Values(Int64Case{"beyond_32_bits", "99999999999", DECIMAL_OK, 99999999999},
                    Int64Case{"largest", "9223372036854775807", DECIMAL_OK, INT64_MAX},
                    Int64Case{"smallest", "-9223372036854775808", DECIMAL_OK, INT64_MIN},
                    Int64Case{"plus_sign", "+7", DECIMAL_OK, 7},
                    Int64Case{"one_past_largest", "9223372036854775808", DECIMAL_OUT_OF_RANGE, 0},
                    Int64Case{"one_past_smallest", "-9223372036854775809", DECIMAL_OUT_OF_RANGE, 0},
                    Int64Case{"empty", "", DECIMAL_NONE, 0},
                    Int64Case{"sign_alone", "-", DECIMAL_NONE, 0},
                    Int64Case{"trailing_text", "12x", DECIMAL_NONE, 0},
                    Int64Case{"leading_blank", " 1", DECIMAL_NONE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
