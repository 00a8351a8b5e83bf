/*
 * Reads keyed report lines one at a time and keeps the first line of each key, either writing it
 * out or adding its census to a summary. The key is parsed from the line's end and the census from
 * its start, so neither depends on the fields between. One DistinctStage lives for the whole call,
 * so repeats are found across all the joined parts.
 */
#include "join_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "distinct_stage.h"

namespace {

constexpr char KEY_FIELD[] = " key=";
constexpr size_t KEY_FIELD_SIZE = sizeof KEY_FIELD - 1;
constexpr size_t KEY_DIGITS = 32;

// The value of a lower-case hexadecimal digit, or -1; the key's own text
// has no other.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The next line of `in` into *line, without its newline; false at the end
// of the input or on a failed read (ferror tells which).
bool read_line(FILE* in, std::string* line, char** buffer, size_t* capacity) {
    // Cleared so that, after a failed read, join_lines can tell an error this call set from a
    // stale one.
    errno = 0;
    const ssize_t length = getline(buffer, capacity, in);
    if (length < 0) return false;
    const size_t size = static_cast<size_t>(length);
    line->assign(*buffer, size > 0 && (*buffer)[size - 1] == '\n' ? size - 1 : size);
    return true;
}

}  // namespace

bool join_line_key(const std::string& line, LineKey* key, size_t* field_at) {
    if (line.size() < KEY_FIELD_SIZE + KEY_DIGITS) return false;
    const size_t at = line.size() - KEY_FIELD_SIZE - KEY_DIGITS;
    if (line.compare(at, KEY_FIELD_SIZE, KEY_FIELD) != 0) return false;
    uint64_t halves[2] = {0, 0};
    for (size_t i = 0; i < KEY_DIGITS; ++i) {
        const int value = digit_value(line[at + KEY_FIELD_SIZE + i]);
        if (value < 0) return false;
        // The first 16 digits fill halves[0] and the rest halves[1], most significant first: "1f"
        // gives 1, then 1 << 4 | 15 = 31.
        halves[i / 16] = halves[i / 16] << 4 | static_cast<uint64_t>(value);
    }
    *key = LineKey{halves[0], halves[1]};
    *field_at = at;
    return true;
}

bool join_line_census(const std::string& line, std::string* census) {
    // Pattern line, remainder, population, ending, census: the census is
    // the fifth field, and unlike -where's fields and the key it holds no
    // "=".
    size_t at = 0;
    for (int field = 0; field < 4; ++field) {
        at = line.find(' ', at);
        if (at == std::string::npos) return false;
        ++at;
    }
    // Without a later space, find gives npos, the largest size_t, and min picks the line's end.
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end == at) return false;
    const std::string_view text(line.data() + at, end - at);
    if (text.find('=') != std::string_view::npos) return false;
    census->assign(text);
    return true;
}

JoinEnd join_lines(FILE* in, OutputSink* sink, JoinOutput output, JoinReport* report) {
    DistinctStage stage;
    CensusSummary summary;
    std::string census;
    std::string line;
    char* buffer = nullptr;
    size_t capacity = 0;
    JoinEnd end = JOIN_DONE;
    while (read_line(in, &line, &buffer, &capacity)) {
        ++report->line;
        LineKey key;
        size_t field_at = 0;
        if (!join_line_key(line, &key, &field_at)) {
            end = JOIN_NO_KEY;
            break;
        }
        if (output == JOIN_SUMMARY) {
            if (!join_line_census(line, &census)) {
                end = JOIN_NO_CENSUS;
                break;
            }
            // The census was checked before this, so even a repeated line without one stops a
            // summary.
            if (stage.seen.insert(key).second) summary_add(&summary, census);
            continue;
        }
        if (output == JOIN_LINES) line.resize(field_at);
        // Restores the newline read_line removed; a last line that had none gains one.
        line.push_back('\n');
        distinct_write(&stage, sink, line.data(), line.size(), &key, 1);
        if (sink_failed(*sink)) {
            end = JOIN_WRITE_FAILED;
            break;
        }
    }
    if (end == JOIN_DONE && ferror(in)) {
        // Copied before free and the sink calls, which may change errno.
        report->error = errno != 0 ? errno : EIO;
        end = JOIN_READ_FAILED;
    }
    free(buffer);
    if (end == JOIN_DONE && output == JOIN_SUMMARY) summary_write(sink, summary);
    sink_flush(sink);
    // Flushing can be what fails. A line that could not be joined keeps its own result, so
    // report->line still explains the stop.
    if ((end == JOIN_DONE || end == JOIN_READ_FAILED) && sink_failed(*sink)) end = JOIN_WRITE_FAILED;
    return end;
}
