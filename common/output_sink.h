// Where a program's results go: a stream the caller opened, or a growing
// buffer the caller owns.
//
// Library code writes its lines to the sink it is given and never to standard
// output itself, so one unit of work can fill a buffer of its own and a
// writer put the buffers out in order. A write that fails is remembered, not
// reported: the caller looks at `error` and decides what to say.
//
// A buffer may keep, beside its text, the key of each of its lines: what a
// later stage needs to keep one line of each key (distinct_stage.h) without
// reading the text back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

struct DistinctStage;
struct OutputSink;

// The 128 bits that name what a line reports: two lines of one key report
// the same thing (for the searcher, one collision up to symmetry).
struct LineKey {
    uint64_t high, low;
    friend bool operator==(const LineKey&, const LineKey&) = default;
};

struct LineKeyHash {
    size_t operator()(const LineKey& key) const { return static_cast<size_t>(key.low ^ key.high); }
};

// A buffer that may pass its whole lines on before it is complete: when it
// holds more than `at` bytes and its turn has come (*turn == number), its
// lines so far go to `next`, under `lock`, and leave the buffer, their keys
// with them. A writer that puts buffers out in turn keeps the memory of a
// long one bounded so.
struct SinkSpill {
    OutputSink* next;
    std::mutex* lock;                   // held by whoever writes to next
    const std::atomic<int64_t>* turn;  // the number of the buffer whose lines may go now
    int64_t number;                     // this buffer's number
    size_t at;
    int64_t lines = 0;  // lines passed on so far, before the stage
    // When set, the lines go through it to next: the buffer keeps keys, and
    // only the first line of each key goes on. Used under lock only.
    DistinctStage* distinct = nullptr;
};

struct OutputSink {
    FILE* file = nullptr;           // written to when not null...
    std::string* buffer = nullptr;  // ...else appended to; one of the two is set
    // Beside buffer, the key of each of its whole lines, in order: then every
    // line is ended by sink_end_line. Null when the lines carry no keys.
    std::vector<LineKey>* keys = nullptr;
    int error = 0;                  // errno of the first failed write (-1 when none was
                                    // given); 0 while every write went through
    SinkSpill* spill = nullptr;     // a buffer's early passing on; null for none
};

inline OutputSink sink_to_file(FILE* file) {
    OutputSink sink;
    sink.file = file;
    return sink;
}

inline OutputSink sink_to_buffer(std::string* buffer) {
    OutputSink sink;
    sink.buffer = buffer;
    return sink;
}

inline bool sink_failed(const OutputSink& sink) {
    return sink.error != 0;
}

// Appends `length` bytes. A stream's failure is noted in sink->error; after
// one failure later writes are dropped. A write is not tried again after
// EINTR (stdio has dropped its bytes by then): a program that catches
// signals installs its handlers with SA_RESTART.
void sink_write(OutputSink* sink, const char* text, size_t length);

// Appends a NUL-terminated text, one character, or a number in decimal.
void sink_puts(OutputSink* sink, const char* text);
void sink_putc(OutputSink* sink, char c);
void sink_int(OutputSink* sink, int64_t value);

// Ends a line that reports the thing named `key`: a newline, with the key
// kept beside it when the sink keeps keys.
void sink_end_line(OutputSink* sink, const LineKey& key);

// Hands what a stream holds to the system, so that a person or a pipe
// watching sees it now; a buffer needs nothing.
void sink_flush(OutputSink* sink);
