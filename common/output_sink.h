// Where a program's results go: a stream the caller opened, or a growing
// buffer the caller owns.
//
// Library code writes its lines to the sink it is given and never to standard
// output itself, so one unit of work can fill a buffer of its own and a
// writer put the buffers out in order. A write that fails is remembered, not
// reported: the caller looks at `error` and decides what to say.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

struct OutputSink;

// A buffer that may pass its whole lines on before it is complete: when it
// holds more than `at` bytes and its turn has come (*turn == number), its
// lines so far go to `next`, under `lock`, and leave the buffer. A writer
// that puts buffers out in turn keeps the memory of a long one bounded so.
struct SinkSpill {
    OutputSink* next;
    std::mutex* lock;                   // held by whoever writes to next
    const std::atomic<int64_t>* turn;  // the number of the buffer whose lines may go now
    int64_t number;                     // this buffer's number
    size_t at;
    int64_t lines = 0;  // lines passed on so far
    // Run on the lines, under lock, before they go to next; null for none.
    void (*filter)(void* context, std::string* lines) = nullptr;
    void* filter_context = nullptr;
};

struct OutputSink {
    FILE* file = nullptr;           // written to when not null...
    std::string* buffer = nullptr;  // ...else appended to; one of the two is set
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
// one failure later writes are dropped.
void sink_write(OutputSink* sink, const char* text, size_t length);

// Appends a NUL-terminated text, one character, or a number in decimal.
void sink_puts(OutputSink* sink, const char* text);
void sink_putc(OutputSink* sink, char c);
void sink_int(OutputSink* sink, int64_t value);

// Hands what a stream holds to the system, so that a person or a pipe
// watching sees it now; a buffer needs nothing.
void sink_flush(OutputSink* sink);
