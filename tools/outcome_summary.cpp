/*
 * Counts blocks by outcome text in one pass, then ranks the outcomes by count and turns each
 * block's first-seen index into that rank. Grouping uses the text before cleaning, so two outcomes
 * may share a label and still be counted apart.
 */
#include "outcome_summary.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "caption.h"

OutcomeSummary outcome_summary(const std::vector<GridBlock>& blocks) {
    // Counted in the order first seen, then sorted: a stable sort keeps that
    // order among equal counts.
    std::vector<OutcomeCount> seen;
    std::unordered_map<std::string, size_t> place;  // outcome text to its index in `seen`
    std::vector<size_t> seen_of_block;
    seen_of_block.reserve(blocks.size());
    for (const GridBlock& block : blocks) {
        const std::string& outcome = block.outcome.empty() ? std::string(OUTCOME_NO_REPORT) : block.outcome;
        // try_emplace leaves a known outcome's index alone; for a new one, seen.size() is the
        // index of the entry pushed next.
        auto [at, added] = place.try_emplace(outcome, seen.size());
        if (added) seen.push_back(OutcomeCount{caption_clean(outcome), 0});
        ++seen[at->second].count;
        seen_of_block.push_back(at->second);
    }
    std::vector<size_t> order(seen.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return seen[a].count > seen[b].count; });
    // The inverse of `order`: counts 1, 5, 3 as first seen give order 1, 2, 0 and rank 2, 0, 1.
    std::vector<size_t> rank(seen.size());
    OutcomeSummary summary;
    summary.outcomes.reserve(seen.size());
    for (size_t r = 0; r < order.size(); ++r) {
        rank[order[r]] = r;
        summary.outcomes.push_back(std::move(seen[order[r]]));
    }
    summary.of_block.reserve(blocks.size());
    for (size_t s : seen_of_block) summary.of_block.push_back(rank[s]);
    return summary;
}
