// What came out of a search, and how often: the outcomes of a grid's
// blocks counted.
//
// A report line's outcome is its census when it has one ("xs4_33*2+xp2_7"),
// else its class ("(1,0,0)", "none", "other", "remove_failed"); a line that
// is no report line counts under OUTCOME_NO_REPORT. Outcomes are compared as
// text, exactly: "xs4_33*2+xp2_7" and "xp2_7+xs4_33*2" would be two, though
// quarrix writes a census in one order only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid_block.h"

inline constexpr const char OUTCOME_NO_REPORT[] = "pattern line (no outcome)";

struct OutcomeCount {
    std::string label;  // the outcome as clean text (caption_clean)
    uint64_t count;     // blocks with it, at least 1
};

struct OutcomeSummary {
    std::vector<OutcomeCount> outcomes;  // most frequent first; ties in the order first seen
    std::vector<size_t> of_block;        // for each block, its outcome's place in `outcomes`
};

// The outcomes of `blocks`, counted. The counts add up to blocks.size().
OutcomeSummary outcome_summary(const std::vector<GridBlock>& blocks);
