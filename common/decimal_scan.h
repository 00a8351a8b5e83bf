// Reading a decimal integer the way the "%d" conversion of scanf does:
// leading white space skipped, an optional sign, then decimal digits; what
// follows the digits is left for the caller.
//
// Unlike scanf, a number outside the 32-bit range is not undefined: it is
// reported as DECIMAL_OUT_OF_RANGE so that callers can refuse it.
//
// parse_int32 is the strict form for a whole argument: the text must be an
// integer and nothing else.
#pragma once

#include <cstdint>

enum DecimalStatus {
    DECIMAL_NONE,          // no number at the start: nothing converted
    DECIMAL_OK,            // value holds the number
    DECIMAL_OUT_OF_RANGE,  // digits were there, but the number does not fit in 32 bits
};

struct DecimalScan {
    DecimalStatus status;
    int32_t value;    // the number when status is DECIMAL_OK, else 0
    const char* end;  // the first character after the digits; text itself when none
};

DecimalScan scan_decimal(const char* text);

// Reads `text` as one whole decimal integer: an optional "+" or "-", then one
// or more digits, then the end of the text; no blanks anywhere. DECIMAL_OK
// stores the number in *out. DECIMAL_OUT_OF_RANGE: the text is such an integer
// but does not fit in 32 bits. DECIMAL_NONE: anything else ("", "-", " 5",
// "10x", "1e3"). *out is left alone unless the status is DECIMAL_OK.
DecimalStatus parse_int32(const char* text, int32_t* out);

// The same for a 64-bit integer.
DecimalStatus parse_int64(const char* text, int64_t* out);
