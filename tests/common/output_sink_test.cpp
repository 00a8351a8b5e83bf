/*
 * Tests sinks that collect text in a string or write it to a stdio stream, and the spill that
 * moves whole lines from a buffer to a second sink. A spilling buffer keeps its text until it is
 * over its size and the shared turn equals its number; keys recorded at the line ends go with
 * their lines, through a distinct stage when one is set. A write error stays in the sink that met
 * it and also shows in the buffer that spills into it.
 */
#include "output_sink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "distinct_stage.h"

namespace {

TEST(OutputSink, BufferTakesEveryKindOfWrite) {
    std::string text;
    OutputSink sink = sink_to_buffer(&text);
    sink_puts(&sink, "x=");
    // The smallest 64-bit value is built by subtraction, since its digits alone do not fit a
    // signed literal.
    sink_int(&sink, -9223372036854775807LL - 1);
    sink_putc(&sink, ' ');
    sink_write(&sink, "a\0b", 3);
    sink_end_line(&sink, LineKey{1, 2});
    // 2 + 20 + 1 + 3 + 1 = 27 bytes; without the length the string would end at the NUL.
    EXPECT_EQ(text, std::string("x=-9223372036854775808 a\0b\n", 27));
    EXPECT_FALSE(sink_failed(sink));
}

TEST(OutputSink, KeysAreKeptOnlyWhenAsked) {
    std::string text;
    std::vector<LineKey> keys;
    OutputSink sink = sink_to_buffer(&text);
    sink_end_line(&sink, LineKey{1, 2});
    sink.keys = &keys;
    sink_puts(&sink, "a");
    sink_end_line(&sink, LineKey{3, 4});
    sink_end_line(&sink, LineKey{5, 6});
    EXPECT_EQ(text, "\na\n\n");
    EXPECT_EQ(keys, (std::vector<LineKey>{{3, 4}, {5, 6}}));
}

TEST(OutputSink, StreamFailureIsNotedAndLaterWritesDropped) {
    FILE* full = fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
    OutputSink sink = sink_to_file(full);
    sink_puts(&sink, "line\n");
    EXPECT_FALSE(sink_failed(sink));  // still in the stream's buffer
    sink_flush(&sink);
    EXPECT_TRUE(sink_failed(sink));
    EXPECT_EQ(sink.error, ENOSPC);
    sink_puts(&sink, "more\n");
    EXPECT_EQ(sink.error, ENOSPC);
    fclose(full);
}

// A buffer that spills into `out` once it holds more than `at` bytes.
struct Spilling {
    std::string out, lines;
    std::vector<LineKey> keys;
    OutputSink next = sink_to_buffer(&out);
    std::mutex lock;
    std::atomic<int64_t> turn{1};
    SinkSpill spill;
    OutputSink sink = sink_to_buffer(&lines);

    // The spill and the sink hold pointers to sibling members, so an object must stay where it was
    // built.
    Spilling(int64_t number, size_t at, DistinctStage* distinct)
        : spill{&next, &lock, &turn, number, at} {
        spill.distinct = distinct;
        sink.spill = &spill;
        if (distinct != nullptr) sink.keys = &keys;
    }

    // Writes a line of `text` with key (n, n).
    void line(const char* text, uint64_t n) {
        sink_puts(&sink, text);
        sink_end_line(&sink, LineKey{n, n});
    }
};

TEST(SinkSpill, InTurnPassesWholeLinesOnceOverTheSize) {
    Spilling s(1, 6, nullptr);
    s.line("abc", 0);  // 4 bytes: kept
    EXPECT_EQ(s.out, "");
    sink_puts(&s.sink, "def");  // 7 bytes: the whole line goes, the part stays
    EXPECT_EQ(s.out, "abc\n");
    EXPECT_EQ(s.lines, "def");
    EXPECT_EQ(s.spill.lines, 1);
    sink_end_line(&s.sink, LineKey{0, 0});
    // "def\n" leaves as soon as "ghijkl" makes 10 bytes; the newline then makes 7, again over 6,
    // so that line goes too.
    s.line("ghijkl", 0);
    EXPECT_EQ(s.out, "abc\ndef\nghijkl\n");
    EXPECT_EQ(s.lines, "");
    EXPECT_EQ(s.spill.lines, 3);
}

TEST(SinkSpill, OutOfTurnKeepsEverything) {
    // The turn is still 1, so number 2 holds all 50 bytes although its size is 4.
    Spilling s(2, 4, nullptr);
    for (int i = 0; i < 10; ++i) s.line("line", 0);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.spill.lines, 0);
    s.turn = 2;
    s.line("last", 0);
    EXPECT_EQ(s.spill.lines, 11);
    EXPECT_EQ(s.lines, "");
    EXPECT_EQ(s.out.size(), 55u);
}

TEST(SinkSpill, KeysGoWithTheirLinesThroughTheStage) {
    DistinctStage stage;
    Spilling s(1, 5, &stage);
    s.line("a1", 1);
    // Without its newline b2 brings the buffer to 5 bytes, which is not yet over 5; the newline
    // makes it 6.
    s.line("b2", 2);  // over the size: both go
    EXPECT_EQ(s.out, "a1\nb2\n");
    EXPECT_TRUE(s.keys.empty());
    s.line("c1", 1);
    s.line("d3", 3);  // c1 was seen in the lines passed before
    EXPECT_EQ(s.out, "a1\nb2\nd3\n");
    EXPECT_EQ(s.spill.lines, 4);  // lines passed on, the dropped one too
    s.line("e3", 3);
    EXPECT_EQ(s.lines, "e3\n");
    ASSERT_EQ(s.keys.size(), 1u);
    // What stays is the writer's to pass on, through the same stage.
    distinct_write(&stage, &s.next, s.lines.data(), s.lines.size(), s.keys.data(), s.keys.size());
    EXPECT_EQ(s.out, "a1\nb2\nd3\n");
}

TEST(SinkSpill, FailureDownstreamIsTheBuffersToo) {
    FILE* full = fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
    Spilling s(1, 2, nullptr);
    s.next = sink_to_file(full);
    s.line("abc", 0);
    // The test makes no flush of its own: the error must have reached both sinks once the line has
    // ended.
    EXPECT_TRUE(sink_failed(s.next));
    EXPECT_TRUE(sink_failed(s.sink));
    EXPECT_EQ(s.sink.error, ENOSPC);
    fclose(full);
}

}  // namespace
