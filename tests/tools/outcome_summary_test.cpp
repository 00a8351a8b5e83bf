/*
 * Runs outcome_summary on small grids and checks its two linked results: the outcomes with their
 * counts, and of_block, which gives a block's index into that list. A line is counted under its
 * census if it has one, otherwise under its class, and a line without report fields under
 * OUTCOME_NO_REPORT.
 */
#include "outcome_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid_blocks.h"

namespace {

using Counts = std::vector<std::pair<std::string, uint64_t>>;

Counts counts_of(const OutcomeSummary& summary) {
    Counts counts;
    for (const OutcomeCount& outcome : summary.outcomes) counts.push_back({outcome.label, outcome.count});
    return counts;
}

TEST(OutcomeSummary, CountsCensusElseClassMostFrequentFirst) {
    const OutcomeSummary summary = outcome_summary(blocks_of({
        "*! ! 0 (1,0,0) a=1",             // no census: the class
        "*! **!**! 4 (1,0,0) xs4_33 a=2",  // census
        "*! not_shown 9 other xs4_33",
        "*! ! 0 (1,0,0)",
        "*! not_shown 3 none empty",
        "*!",                              // no report fields
        "*! **!**! 4 (1,0,0) xs4_33",
    }));
    EXPECT_EQ(counts_of(summary), (Counts{{"xs4_33", 3}, {"(1,0,0)", 2}, {"empty", 1},
                                          {OUTCOME_NO_REPORT, 1}}));
    // The indexes refer to the sorted list, not to the order of appearance: the first block's
    // "(1,0,0)" is seen first but has 2 blocks against 3 for "xs4_33", so it gets index 1.
    EXPECT_EQ(summary.of_block, (std::vector<size_t>{1, 0, 0, 1, 2, 3, 0}));
}

TEST(OutcomeSummary, KeepsTheOrderFirstSeenAmongEqualCounts) {
    const OutcomeSummary summary =
        outcome_summary(blocks_of({"*! ! 0 none", "*! ! 0 other", "*! ! 0 (2,0,0)", "*! ! 0 other",
                                   "*! ! 0 (2,0,0)", "*! ! 0 none"}));
    EXPECT_EQ(counts_of(summary), (Counts{{"none", 2}, {"other", 2}, {"(2,0,0)", 2}}));
}

TEST(OutcomeSummary, LabelsAreCleanText) {
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \x escape.
    const OutcomeSummary summary = outcome_summary(blocks_of({"*! ! 0 none a\x01" "b"}));
    ASSERT_EQ(summary.outcomes.size(), 1u);
    EXPECT_EQ(summary.outcomes[0].label, "a\xEF\xBF\xBD" "b");
}

TEST(OutcomeSummary, NoBlocksNoOutcomes) {
    const OutcomeSummary summary = outcome_summary({});
    EXPECT_TRUE(summary.outcomes.empty());
    EXPECT_TRUE(summary.of_block.empty());
}

}  // namespace
