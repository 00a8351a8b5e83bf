#include "output_sink.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "distinct_stage.h"

namespace {

void note_stream_error(OutputSink* sink) {
    if (sink->error == 0 && ferror(sink->file)) sink->error = errno != 0 ? errno : -1;
}

// Passes the buffer's whole lines on; a failure there is this sink's too.
// Kept out of line: it runs once a megabyte, and sink_write, on the path of
// every write, stays small enough for its callers to take in.
[[gnu::noinline]] void spill_lines(OutputSink* sink) {
    SinkSpill& spill = *sink->spill;
    std::string& buffer = *sink->buffer;
    const size_t end = buffer.rfind('\n');
    if (end == std::string::npos) return;
    {
        std::lock_guard<std::mutex> hold(*spill.lock);
        if (spill.distinct != nullptr) {
            distinct_write(spill.distinct, spill.next, buffer.data(), end + 1, sink->keys->data(),
                           sink->keys->size());
        } else {
            sink_write(spill.next, buffer.data(), end + 1);
        }
        sink_flush(spill.next);
        sink->error = spill.next->error;
    }
    spill.lines += std::count(buffer.data(), buffer.data() + end + 1, '\n');
    buffer.erase(0, end + 1);
    // A line's key is kept before its newline is written: every key so far
    // is of a line that went.
    if (sink->keys != nullptr) sink->keys->clear();
}

}  // namespace

void sink_write(OutputSink* sink, const char* text, size_t length) {
    if (sink->error != 0) return;
    if (sink->file == nullptr) {
        sink->buffer->append(text, length);
        const SinkSpill* spill = sink->spill;
        if (spill != nullptr && sink->buffer->size() > spill->at &&
            spill->turn->load(std::memory_order_acquire) == spill->number) {
            spill_lines(sink);
        }
        return;
    }
    // errno is cleared first: a failed write's own cause is what is kept.
    errno = 0;
    if (fwrite(text, 1, length, sink->file) != length) note_stream_error(sink);
}

void sink_puts(OutputSink* sink, const char* text) {
    sink_write(sink, text, strlen(text));
}

void sink_putc(OutputSink* sink, char c) {
    sink_write(sink, &c, 1);
}

void sink_int(OutputSink* sink, int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters; to_chars writes no NUL, so the
    // length comes from end.ptr.
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    sink_write(sink, digits, static_cast<size_t>(end.ptr - digits));
}

void sink_end_line(OutputSink* sink, const LineKey& key) {
    if (sink->error != 0) return;
    // Before the newline: the newline may pass the line on at once.
    if (sink->keys != nullptr) sink->keys->push_back(key);
    sink_putc(sink, '\n');
}

void sink_flush(OutputSink* sink) {
    if (sink->error != 0 || sink->file == nullptr) return;
    errno = 0;
    if (fflush(sink->file) != 0) sink->error = errno != 0 ? errno : -1;
    note_stream_error(sink);
}
