#include "read_rle.h"

#include <cstring>
#include <string>

#include "decimal_scan.h"
#include "life_rule_name.h"
#include "read_line.h"

namespace {

// Counts and positions stop growing here: past every coordinate a cell may
// have, so that a refused run is still refused, and far from overflow however
// many runs follow one another.
constexpr int64_t RUN_CAP = 4 * static_cast<int64_t>(COORD_LIMIT);

int64_t capped_sum(int64_t a, int64_t b) {
    return a + b > RUN_CAP ? RUN_CAP : a + b;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Where the pattern's cell (0, 0) goes; (0, 0) unless "#CXRLE Pos=" says.
struct RlePlace {
    int64_t x = 0, y = 0;
};

// "#CXRLE ... Pos=x,y ...": the corner. False only for a Pos that reads but
// lies beyond the bound; one that does not read is passed over.
bool read_cxrle(const char* text, const PatternStream* s, RlePlace* place, PatternError* error) {
    const char* pos = strstr(text, "Pos=");
    if (pos == nullptr) return true;
    const DecimalScan x = scan_decimal(pos + 4);
    if (x.status == DECIMAL_NONE || *x.end != ',') return true;
    const DecimalScan y = scan_decimal(x.end + 1);
    if (y.status == DECIMAL_NONE) return true;
    if (x.status != DECIMAL_OK || y.status != DECIMAL_OK || !coord_in_range(x.value) ||
        !coord_in_range(y.value)) {
        return stream_bad_input(s, coord_out_of_range_text(), error);
    }
    place->x = x.value;
    place->y = y.value;
    return true;
}

// The header's rule, when it names one, must be Life. The rule is the rest
// of the line: a bounded grid's size has a comma of its own (":T10,10").
bool read_header(const char* text, const PatternStream* s, PatternError* error) {
    const std::string line = text;
    size_t start = 0;
    while (start <= line.size()) {
        size_t comma = line.find(',', start);
        if (comma == std::string::npos) comma = line.size();
        const size_t equals = line.find('=', start);
        if (equals < comma && trimmed(line.substr(start, equals - start)) == "rule") {
            const std::string rule = trimmed(line.substr(equals + 1));
            // An empty rule is no rule: the default, Life.
            if (!rule.empty() && !rule_is_life(rule)) {
                return stream_bad_input(s, rule_not_life_text(rule), error);
            }
            return true;
        }
        start = comma + 1;
    }
    return true;
}

// Where the cells stand while they are read, from one line to the next.
struct RleCursor {
    RlePlace place;
    int64_t x = 0, y = 0;  // the next cell, from the corner; capped at RUN_CAP
    int64_t count = 0;     // the run count being read; 0: none yet
    int64_t live = 0;      // live cells placed so far
    bool ended = false;    // "!" was read
    int64_t passed = 0;    // characters passed over that are not RLE, blanks aside
    int64_t passed_first = 0, passed_last = 0;  // the lines of the first and the last
};

// Counts a character that is not RLE, met at the stream's current line.
void pass_over(char ch, RleCursor* c, const PatternStream* s) {
    if (ch == ' ' || ch == '\t') return;
    if (c->passed++ == 0) c->passed_first = s->line;
    c->passed_last = s->line;
}

// The note on the characters passed over, if there were any.
void note_passed_over(const RleCursor& c, const PatternStream* s) {
    if (c.passed == 0) return;
    std::string what = std::to_string(c.passed) +
                       (c.passed == 1 ? " character that is not RLE was passed over"
                                      : " characters that are not RLE were passed over");
    if (c.passed_last != c.passed_first) {
        what += " (lines " + std::to_string(c.passed_first) + " to " + std::to_string(c.passed_last) + ")";
    }
    stream_note(s, c.passed_first, what);
}

int64_t take_run(RleCursor* c) {
    const int64_t run = c->count == 0 ? 1 : c->count;
    c->count = 0;
    return run;
}

// A run of live cells; its bounds are checked before the first is placed.
bool place_run(RleCursor* c, const PatternStream* s, Cell* table[], int n, PatternError* error) {
    const int64_t run = take_run(c);
    const int64_t y = c->place.y + c->y;
    const int64_t last_x = c->place.x + c->x + run - 1;
    if (!coord_in_range(y) || !coord_in_range(last_x)) {
        return stream_bad_input(s, coord_out_of_range_text(), error);
    }
    if (c->live + run > RLE_CELL_LIMIT) {
        return stream_bad_input(s, "more than " + std::to_string(RLE_CELL_LIMIT) + " live cells",
                                error);
    }
    for (int64_t x = c->place.x + c->x; x <= last_x; ++x) {
        cell_put(static_cast<int32_t>(x), static_cast<int32_t>(y), 1, 1, table, n);
    }
    c->live += run;
    c->x = capped_sum(c->x, run);
    return true;
}

bool is_state_letter(char c) {
    return c >= 'A' && c <= 'X';
}

// One line of cells. Stops at "!", setting c->ended.
bool read_cells(const char* text, RleCursor* c, const PatternStream* s, Cell* table[], int n,
                PatternError* error) {
    for (const char* p = text; *p != '\0'; ++p) {
        const char ch = *p;
        if (ch >= '0' && ch <= '9') {
            c->count = c->count * 10 + (ch - '0');
            if (c->count > RUN_CAP) c->count = RUN_CAP;
        } else if (ch == 'b' || ch == '.') {
            c->x = capped_sum(c->x, take_run(c));
        } else if (ch == 'o' || ch == 'A') {
            if (!place_run(c, s, table, n, error)) return false;
        } else if (is_state_letter(ch) || (ch >= 'p' && ch <= 'y' && is_state_letter(p[1]))) {
            const std::string state = ch >= 'p' ? std::string{ch, p[1]} : std::string{ch};
            return stream_bad_input(
                s, "cell state \"" + state + "\" is not one of Life's two states", error);
        } else if (ch >= 'p' && ch <= 'y') {
            if (!place_run(c, s, table, n, error)) return false;
        } else if (ch == '$') {
            c->y = capped_sum(c->y, take_run(c));
            c->x = 0;
        } else if (ch == '!') {
            c->ended = true;
            return true;
        } else {
            pass_over(ch, c, s);
            c->count = 0;
        }
    }
    return true;
}

}  // namespace

bool rle_is_header(const char* text) {
    if (text[0] != 'x') return false;
    const char* p = text + 1;
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '=';
}

PatternRead read_rle(PatternStream* s, Cell* table[], int n, PatternError* error) {
    RleCursor cursor;
    LineRead line = stream_line_next(s, error);
    for (; line == LINE_READ; line = stream_line_next(s, error)) {
        if (rle_is_header(s->text)) break;
        if (s->text[0] == '#') {
            if (strncmp(s->text, "#CXRLE", 6) == 0 &&
                !read_cxrle(s->text, s, &cursor.place, error)) {
                return PATTERN_FAILED;
            }
            continue;
        }
        if (line_is_blank(s->text)) continue;
        stream_bad_input(s, "no RLE header \"x = m, y = n\" before the cells", error);
        return PATTERN_FAILED;
    }
    if (line == LINE_FAILED) return PATTERN_FAILED;
    if (line == LINE_END) {
        if (s->line == 0) s->line = 1;
        stream_bad_input(s, "no RLE header \"x = m, y = n\" before the end of the file", error);
        return PATTERN_FAILED;
    }
    if (!read_header(s->text, s, error)) return PATTERN_FAILED;
    while (!cursor.ended) {
        line = stream_line_next(s, error);
        if (line == LINE_FAILED) return PATTERN_FAILED;
        if (line == LINE_END) break;
        if (s->text[0] == '#') continue;
        // A carriage return before the newline is part of the line end, and
        // leaves a run count standing as the newline does.
        const size_t length = strlen(s->text);
        if (length > 0 && s->text[length - 1] == '\r') s->text[length - 1] = '\0';
        if (!read_cells(s->text, &cursor, s, table, n, error)) return PATTERN_FAILED;
    }
    note_passed_over(cursor, s);
    return PATTERN_GOT;
}
