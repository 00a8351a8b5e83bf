#include "decimal_scan.h"

#include <charconv>

namespace {

bool is_space(char c) {
    // The C locale's white space, as isspace sees it.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

DecimalScan scan_decimal(const char* text) {
    const char* p = text;
    while (is_space(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') return DecimalScan{DECIMAL_NONE, 0, text};
    // Accumulate in 64 bits and stop growing once past the range, so that any
    // run of digits is consumed without overflow.
    int64_t magnitude = 0;
    bool too_large = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (!too_large) {
            magnitude = magnitude * 10 + (*p - '0');
            if (magnitude > 2147483648LL) too_large = true;
        }
    }
    int64_t v = negative ? -magnitude : magnitude;
    if (too_large || v > INT32_MAX || v < INT32_MIN) return DecimalScan{DECIMAL_OUT_OF_RANGE, 0, p};
    return DecimalScan{DECIMAL_OK, static_cast<int32_t>(v), p};
}

DecimalStatus parse_int64(const char* text, int64_t* out) {
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return DECIMAL_NONE;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p != '\0') return DECIMAL_NONE;
    // from_chars takes no "+"; the digits are converted alone and the sign
    // applied after, in a range that holds both ends of int64_t.
    uint64_t magnitude = 0;
    const std::from_chars_result r = std::from_chars(digits, p, magnitude);
    const bool negative = *text == '-';
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (r.ec != std::errc() || magnitude > limit) return DECIMAL_OUT_OF_RANGE;
    *out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return DECIMAL_OK;
}

DecimalStatus parse_int32(const char* text, int32_t* out) {
    // scan_decimal would skip leading white space; a whole argument may not
    // have any, so the first character must already be a sign or a digit.
    bool starts_well = *text == '+' || *text == '-' || (*text >= '0' && *text <= '9');
    if (!starts_well) return DECIMAL_NONE;
    DecimalScan scan = scan_decimal(text);
    // Text after the digits makes the whole no integer, also when the digits
    // alone would be out of range: "99999999999x" is a typo, not a big number.
    if (scan.status == DECIMAL_NONE || *scan.end != '\0') return DECIMAL_NONE;
    if (scan.status == DECIMAL_OK) *out = scan.value;
    return scan.status;
}
