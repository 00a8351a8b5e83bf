/*
 * Each line that does not start with "!" becomes one picture row, its "O" cells placed as the scan
 * meets them, so a failure leaves the cells before it in the table.
 */
#include "read_plaintext.h"

#include <string>

#include "read_line.h"

PatternRead read_plaintext(PatternStream* s, Cell* table[], int n, PatternError* error) {
    int64_t row = 0;  // rows read so far
    LineRead line = stream_line_next(s, error);
    for (; line == LINE_READ; line = stream_line_next(s, error)) {
        if (s->text[0] == '!') continue;
        // Rows count from 0, so row COORD_LIMIT is the last one taken; testing here refuses even
        // an empty row beyond it, which would place no cell.
        if (row > COORD_LIMIT) {
            stream_bad_input(s, "picture taller than " + std::to_string(COORD_LIMIT + 1) + " rows",
                             error);
            return PATTERN_FAILED;
        }
        const size_t length = line_trimmed_length(s->text);
        for (size_t j = 0; j < length; ++j) {
            const char c = s->text[j];
            if (c == 'O') {
                if (!stream_put_live(s, static_cast<int64_t>(j), row, table, n, error)) {
                    return PATTERN_FAILED;
                }
            } else if (c != '.') {
                stream_bad_input(
                    s,
                    quoted_char(c) +
                        " in a plaintext row, which holds \"O\" (live) and \".\" (dead) only",
                    error);
                return PATTERN_FAILED;
            }
        }
        ++row;
    }
    // On LINE_FAILED, stream_line_next has already set *error.
    return line == LINE_FAILED ? PATTERN_FAILED : PATTERN_GOT;
}
