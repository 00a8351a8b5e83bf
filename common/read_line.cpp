#include "read_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fatal.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Copies a kept line into s->text, NUL bytes included.
void hand_out(PatternStream* s, const std::string& kept) {
    if (s->capacity < kept.size() + 1) {
        char* grown = static_cast<char*>(realloc(s->text, kept.size() + 1));
        if (grown == nullptr) fatal_out_of_memory();
        s->text = grown;
        s->capacity = kept.size() + 1;
    }
    memcpy(s->text, kept.data(), kept.size());
    s->text[kept.size()] = '\0';
}

// getline into s->text without the newline; the length read, or -1 at the end
// of the file or on a read error (errno then says which). A line too long for
// the memory stops the program: getline fails then as at the end of the
// file, with no error on the stream, and the lines after it would be lost.
ssize_t read_file_line(PatternStream* s) {
    errno = 0;
    ssize_t length = getline(&s->text, &s->capacity, s->file);
    if (length < 0 && errno == ENOMEM) fatal_out_of_memory();
    if (length > 0 && s->text[length - 1] == '\n') s->text[--length] = '\0';
    return length;
}

}  // namespace

LineRead stream_line_next(PatternStream* s, PatternError* error) {
    // One comparison on the path of every line of the file: the kept lines
    // are only those of the file's start.
    if (s->ahead_next < s->ahead.size()) {
        hand_out(s, s->ahead[s->ahead_next]);
        if (++s->ahead_next == s->ahead.size()) {
            s->ahead.clear();
            s->ahead_next = 0;
        }
        ++s->line;
        return LINE_READ;
    }
    if (read_file_line(s) < 0) {
        if (!ferror(s->file)) return LINE_END;
        const int cause = errno != 0 ? errno : EIO;
        ++s->line;
        stream_bad_input(s, std::string("read error: ") + strerror(cause), error);
        return LINE_FAILED;
    }
    ++s->line;
    return LINE_READ;
}

bool stream_line_look_ahead(PatternStream* s) {
    const ssize_t length = read_file_line(s);
    if (length < 0) return false;
    s->ahead.emplace_back(s->text, static_cast<size_t>(length));
    return true;
}

bool stream_bad_input(const PatternStream* s, const std::string& what, PatternError* error) {
    error->failure = PATTERN_BAD_INPUT;
    error->message = std::string(s->path) + ":" + std::to_string(s->line) + ": " + what;
    return false;
}

void stream_note(const PatternStream* s, int64_t line, const std::string& what) {
    pattern_notes_say(s->notes, std::string(s->path) + ":" + std::to_string(line) + ": " + what);
}

std::string coord_out_of_range_text() {
    return "coordinate out of range; coordinates must lie between " + std::to_string(-COORD_LIMIT) +
           " and " + std::to_string(COORD_LIMIT);
}

bool stream_put_live(const PatternStream* s, int64_t x, int64_t y, Cell* table[], int n,
                     PatternError* error) {
    if (!coord_in_range(x) || !coord_in_range(y)) {
        return stream_bad_input(s, coord_out_of_range_text(), error);
    }
    cell_put(static_cast<int32_t>(x), static_cast<int32_t>(y), 1, 1, table, n);
    return true;
}

bool line_is_blank(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (!is_blank(*p)) return false;
    }
    return true;
}

size_t line_trimmed_length(const char* text) {
    size_t length = strlen(text);
    while (length > 0 && is_blank(text[length - 1])) --length;
    return length;
}

std::string quoted_char(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) return std::string("\"") + c + "\"";
    char hex[16];
    snprintf(hex, sizeof hex, "byte 0x%02x", u);
    return hex;
}
