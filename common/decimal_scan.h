// Reading a decimal integer the way the "%d" conversion of scanf does:
// leading white space skipped, an optional sign, then decimal digits; what
// follows the digits is left for the caller.
//
// Unlike scanf, a number outside the 32-bit range is not undefined: it is
// reported as DECIMAL_OUT_OF_RANGE so that callers can refuse it.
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
