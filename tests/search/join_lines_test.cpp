#include "join_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr char KEY_A[] = "0123456789abcdef00000000000000ff";
constexpr char KEY_B[] = "ffffffffffffffff0000000000000001";

struct Joined {
    JoinEnd end;
    std::string out;
    uint64_t line;
};

Joined join_text(const std::string& input, JoinOutput output) {
    FILE* in = tmpfile();
    fwrite(input.data(), 1, input.size(), in);
    rewind(in);
    Joined joined{JOIN_DONE, "", 0};
    OutputSink sink = sink_to_buffer(&joined.out);
    JoinReport report;
    joined.end = join_lines(in, &sink, output, &report);
    joined.line = report.line;
    fclose(in);
    return joined;
}

std::string keyed(const std::string& fields, const char* key) {
    return fields + " key=" + key + "\n";
}

TEST(JoinLineKey, ReadsTheLastField) {
    LineKey key{};
    size_t at = 0;
    ASSERT_TRUE(join_line_key(std::string("*! 4 (1,0,0) key=") + KEY_A, &key, &at));
    EXPECT_EQ(key, (LineKey{0x0123456789abcdefULL, 0xffULL}));
    EXPECT_EQ(at, 12u);
    ASSERT_TRUE(join_line_key(std::string(" key=") + KEY_B, &key, &at));
    EXPECT_EQ(key, (LineKey{~0ULL, 1}));
    EXPECT_EQ(at, 0u);
}

TEST(JoinLineKey, RefusesWhatIsNotAKeyField) {
    LineKey key{};
    size_t at = 0;
    for (const std::string& line : {std::string("*! 4 (1,0,0)"), std::string("key=") + KEY_A,
                                   std::string("*! key=") + KEY_A + " 4",
                                   std::string("*! key=") + std::string(KEY_A).substr(1),
                                   std::string("*! key=0123456789ABCDEF00000000000000ff"),
                                   std::string("*! key=0123456789abcdeg00000000000000ff"),
                                   std::string("*! kex=") + KEY_A}) {
        EXPECT_FALSE(join_line_key(line, &key, &at)) << line;
    }
}

// The first line of each key, in order, with or without the field; a line
// of a key met before goes whatever its other fields.
TEST(JoinLines, KeepsTheFirstLineOfEachKey) {
    const std::string input = keyed("*! 1 (1,0,0)", KEY_A) + keyed("**! 2 (1,0,0)", KEY_B) +
                              keyed("*!*! 1 (1,0,0)", KEY_A) + keyed("***! 3 (2,0,0)", KEY_B);
    const Joined plain = join_text(input, JOIN_LINES);
    EXPECT_EQ(plain.end, JOIN_DONE);
    EXPECT_EQ(plain.out, "*! 1 (1,0,0)\n**! 2 (1,0,0)\n");
    EXPECT_EQ(plain.line, 4u);
    const Joined with_key = join_text(input, JOIN_LINES_AND_KEYS);
    EXPECT_EQ(with_key.out, keyed("*! 1 (1,0,0)", KEY_A) + keyed("**! 2 (1,0,0)", KEY_B));
    EXPECT_EQ(join_text("", JOIN_LINES).out, "");
}

// The last line needs no newline; a line without a key stops the join after
// the lines before it, naming it.
TEST(JoinLines, StopsAtALineWithoutAKey) {
    const Joined last = join_text("*! key=" + std::string(KEY_A), JOIN_LINES);
    EXPECT_EQ(last.end, JOIN_DONE);
    EXPECT_EQ(last.out, "*!\n");
    const Joined bad = join_text(keyed("*! 1", KEY_A) + "**! 2 (1,0,0)\n" + keyed("***! 3", KEY_B), JOIN_LINES);
    EXPECT_EQ(bad.end, JOIN_NO_KEY);
    EXPECT_EQ(bad.line, 2u);
    EXPECT_EQ(bad.out, "*! 1\n");
}

// The census is the fifth field, whatever follows it; fields with "=" are
// -where's or the key.
TEST(JoinLineCensus, ReadsTheFifthField) {
    std::string census;
    ASSERT_TRUE(join_line_census("*! **!**! 4 (1,0,0) xs4_33 g1=se,0,1 key=" + std::string(KEY_A), &census));
    EXPECT_EQ(census, "xs4_33");
    ASSERT_TRUE(join_line_census("*! ! 0 (1,0,0) empty", &census));
    EXPECT_EQ(census, "empty");
    for (const std::string& line : {std::string("*! ! 0 (1,0,0)"), std::string("*! ! 0 (1,0,0) key=") + KEY_A,
                                   std::string("*! ! 0 (1,0,0) a=1 b=1"), std::string("*! ! 0 (1,0,0) "),
                                   std::string("*!")}) {
        EXPECT_FALSE(join_line_census(line, &census)) << line;
    }
}

// A summary counts the first line of each key by its census, most first,
// and is written only when every line could be counted.
TEST(JoinLines, SummaryCountsTheKeptLinesByCensus) {
    const std::string input = keyed("*! **!**! 4 (1,0,0) xs4_33", KEY_A) + keyed("*! ! 0 (1,0,0) empty", KEY_B) +
                              keyed("**! **!**! 4 (1,0,0) xs4_33", KEY_A) +
                              keyed("*! ! 0 (1,0,0) empty", "00000000000000000000000000000003") +
                              keyed("*! **!**! 4 (1,0,0) xs4_33", "00000000000000000000000000000004");
    const Joined joined = join_text(input, JOIN_SUMMARY);
    EXPECT_EQ(joined.end, JOIN_DONE);
    EXPECT_EQ(joined.out, "2 empty\n2 xs4_33\n4 total\n");
    EXPECT_EQ(join_text("", JOIN_SUMMARY).out, "0 total\n");
    const Joined bad = join_text(input + keyed("*! ! 0 (1,0,0)", KEY_B), JOIN_SUMMARY);
    EXPECT_EQ(bad.end, JOIN_NO_CENSUS);
    EXPECT_EQ(bad.line, 6u);
    EXPECT_EQ(bad.out, "");
}

}  // namespace
