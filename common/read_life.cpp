/*
 * Reads Life 1.05 and Life 1.06 files into the cell table. Both readers pass the header first,
 * then go line by line to the end of the file, which is success even with no cell placed. Life
 * 1.06 names each cell by its coordinates, while Life 1.05 keeps a corner and a row count that
 * "#P" lines set and picture rows advance. Cells placed before a bad line are left in the table;
 * pattern_next clears them.
 */
#include "read_life.h"

#include <cstring>
#include <string>

#include "decimal_scan.h"
#include "life_rule_name.h"
#include "read_line.h"

namespace {

bool is_header(const char* text, const char* header) {
    const size_t length = strlen(header);
    // Blanks may follow the header, but "#Life 1.050" is no match.
    return strncmp(text, header, length) == 0 && line_is_blank(text + length);
}

// Whether the header comes first, blank lines aside; the format was chosen by
// it, so only a read error can make this false.
bool skip_to_header(PatternStream* s, PatternError* error, LineRead* line) {
    for (*line = stream_line_next(s, error); *line == LINE_READ;
         *line = stream_line_next(s, error)) {
        if (!line_is_blank(s->text)) return true;
    }
    return false;
}

// Two integers and nothing after them but blanks; "#P" and 1.06 cells alike.
bool scan_pair(const char* text, DecimalScan* x, DecimalScan* y) {
    *x = scan_decimal(text);
    if (x->status == DECIMAL_NONE) return false;
    *y = scan_decimal(x->end);
    if (y->status == DECIMAL_NONE) return false;
    // "%d %d" would take "3-4"; a cell line wants its blank.
    const char between = *x->end;
    if (between != ' ' && between != '\t') return false;
    // "1 2 3" fails here, at the third number.
    return line_is_blank(y->end);
}

// A number beyond 32 bits passes scan_pair, which refuses only DECIMAL_NONE, and is caught here by
// its status, so the message names the range and not the syntax.
bool pair_in_range(const DecimalScan& x, const DecimalScan& y) {
    return x.status == DECIMAL_OK && y.status == DECIMAL_OK && coord_in_range(x.value) &&
           coord_in_range(y.value);
}

// Cuts the blanks around a rule name.
std::string rule_text(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return std::string(text, line_trimmed_length(text));
}

// One "#" line of a Life 1.05 file. A "#P" starts a block at its corner.
bool read_105_hash_line(const char* text, const PatternStream* s, int64_t* corner_x,
                        int64_t* corner_y, int64_t* row, PatternError* error) {
    if (text[1] == 'R') {
        const std::string rule = rule_text(text + 2);
        if (!rule_is_life(rule)) return stream_bad_input(s, rule_not_life_text(rule), error);
        return true;
    }
    if (text[1] != 'P') return true;
    DecimalScan x{}, y{};
    // A bare "#P" puts the corner at (0, 0).
    if (line_is_blank(text + 2)) {
        x = {DECIMAL_OK, 0, text};
        y = {DECIMAL_OK, 0, text};
    } else if (!scan_pair(text + 2, &x, &y) || (text[2] != ' ' && text[2] != '\t')) {
        // "#P3 4" ends here as well: scan_pair takes its numbers, but text[2] is no blank.
        return stream_bad_input(s, "\"#P\" takes two integers, x and y", error);
    }
    if (!pair_in_range(x, y)) return stream_bad_input(s, coord_out_of_range_text(), error);
    *corner_x = x.value;
    *corner_y = y.value;
    *row = 0;
    return true;
}

}  // namespace

bool life_105_is_header(const char* text) {
    return is_header(text, "#Life 1.05");
}

bool life_106_is_header(const char* text) {
    return is_header(text, "#Life 1.06");
}

PatternRead read_life_106(PatternStream* s, Cell* table[], int n, PatternError* error) {
    LineRead line;
    if (!skip_to_header(s, error, &line)) return line == LINE_FAILED ? PATTERN_FAILED : PATTERN_GOT;
    for (line = stream_line_next(s, error); line == LINE_READ; line = stream_line_next(s, error)) {
        // A "#" counts only in the first column; after a space it reaches scan_pair and fails.
        if (s->text[0] == '#' || line_is_blank(s->text)) continue;
        DecimalScan x{}, y{};
        if (!scan_pair(s->text, &x, &y)) {
            stream_bad_input(s, "expected a cell \"x y\", two integers", error);
            return PATTERN_FAILED;
        }
        if (!pair_in_range(x, y)) {
            stream_bad_input(s, coord_out_of_range_text(), error);
            return PATTERN_FAILED;
        }
        cell_put(x.value, y.value, 1, 1, table, n);
    }
    return line == LINE_FAILED ? PATTERN_FAILED : PATTERN_GOT;
}

PatternRead read_life_105(PatternStream* s, Cell* table[], int n, PatternError* error) {
    LineRead line;
    if (!skip_to_header(s, error, &line)) return line == LINE_FAILED ? PATTERN_FAILED : PATTERN_GOT;
    // Rows ahead of the first "#P" line are placed from (0, 0).
    int64_t corner_x = 0, corner_y = 0;
    int64_t row = 0;  // rows of the block read so far
    for (line = stream_line_next(s, error); line == LINE_READ; line = stream_line_next(s, error)) {
        const char* text = s->text;
        if (text[0] == '#') {
            if (!read_105_hash_line(text, s, &corner_x, &corner_y, &row, error)) {
                return PATTERN_FAILED;
            }
            continue;
        }
        // A blank line does not advance row, so an empty picture row needs a character such as
        // ".".
        if (line_is_blank(text)) continue;
        for (int64_t j = 0; text[j] != '\0'; ++j) {
            // After "#P -2 3", a second row ".*" has row 1 and its star at j 1, giving the cell
            // (-1, 4). The sums are 64-bit, so a corner near the limit plus a long row does not
            // wrap.
            if (text[j] == '*' &&
                !stream_put_live(s, corner_x + j, corner_y + row, table, n, error)) {
                return PATTERN_FAILED;
            }
        }
        ++row;
    }
    return line == LINE_FAILED ? PATTERN_FAILED : PATTERN_GOT;
}
