/*
 * Feeds batches of lines and their keys to a DistinctStage and compares what reaches a string sink
 * with the lines that should survive. One stage serves all batches of a case, so its memory of
 * keys spans calls.
 */
#include "distinct_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The upper 32 bits go into the first half and the whole of n into the second, so a small key such
// as 7 becomes {0, 7} and differs from its neighbours in the second half alone.
LineKey key(uint64_t n) { return LineKey{n >> 32, n}; }

// Lines handed to the stage in batches, in order, and what comes out.
struct StageCase {
    const char* name;
    std::vector<std::string> batches;        // whole lines, each batch one call
    // Needs an entry for each batch, since both are read by the same index; an entry may hold
    // fewer keys than its batch has lines.
    std::vector<std::vector<uint64_t>> keys;  // the key of each line of each batch
    std::string out;
};

class DistinctStageOut : public testing::TestWithParam<StageCase> {};

TEST_P(DistinctStageOut, KeepsTheFirstLineOfEachKeyInOrder) {
    const StageCase& c = GetParam();
    DistinctStage stage;
    std::string out;
    OutputSink sink = sink_to_buffer(&out);
    for (size_t i = 0; i < c.batches.size(); ++i) {
        std::vector<LineKey> keys;
        for (uint64_t k : c.keys[i]) keys.push_back(key(k));
        distinct_write(&stage, &sink, c.batches[i].data(), c.batches[i].size(), keys.data(), keys.size());
    }
    EXPECT_EQ(out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DistinctStageOut,
    testing::Values(
        StageCase{"nothing", {""}, {{}}, ""},
        StageCase{"all_new", {"a\nb\nc\n"}, {{1, 2, 3}}, "a\nb\nc\n"},
        StageCase{"repeats_dropped", {"a\nb\nc\nd\n"}, {{1, 2, 1, 2}}, "a\nb\n"},
        StageCase{"first_of_key_whatever_its_text", {"x 1\ny 1\n"}, {{7, 7}}, "x 1\n"},
        StageCase{"same_text_other_key", {"a\na\n"}, {{1, 2}}, "a\na\n"},
        StageCase{"dropped_between_kept", {"a\nb\nc\nd\ne\n"}, {{1, 1, 2, 2, 3}}, "a\nc\ne\n"},
        StageCase{"remembered_across_batches", {"a\nb\n", "c\nd\n"}, {{1, 2}, {2, 3}}, "a\nb\nd\n"},
        StageCase{"empty_lines_are_lines", {"\n\na\n"}, {{1, 1, 2}}, "\na\n"},
        StageCase{"lines_without_keys_dropped", {"a\nb\nc\n"}, {{1}}, "a\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DistinctStage, KeysDifferingOnlyInOneHalfAreDistinct) {
    // The hash folds the halves together; equality must not.
    DistinctStage stage;
    std::string out;
    OutputSink sink = sink_to_buffer(&out);
    // 5 ^ 9 and 12 ^ 0 are both 12, so the first four keys would collide under an xor of their
    // halves and must still count as four. The fifth repeats the first, which drops e.
    const LineKey keys[] = {{5, 9}, {9, 5}, {12, 0}, {0, 12}, {5, 9}};
    const std::string lines = "a\nb\nc\nd\ne\n";
    distinct_write(&stage, &sink, lines.data(), lines.size(), keys, 5);
    EXPECT_EQ(out, "a\nb\nc\nd\n");
}

}  // namespace
