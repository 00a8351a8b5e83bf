/*
 * Tallies classes by census text, folds partial tallies together and prints them ranked by count;
 * adding and merging both raise the total alongside the counts, so printing need not sum again.
 */
#include "census_summary.h"

#include <algorithm>
#include <utility>
#include <vector>

void summary_add(CensusSummary* summary, const std::string& census) {
    ++summary->counts[census];
    ++summary->total;
}

void summary_merge(CensusSummary* summary, const CensusSummary& part) {
    // A census new to the summary starts at 0 here.
    for (const auto& [census, count] : part.counts) summary->counts[census] += count;
    summary->total += part.total;
}

void summary_write(OutputSink* sink, const CensusSummary& summary) {
    // The map is in census order already; a stable sort by count keeps it
    // among equal counts.
    std::vector<std::pair<int64_t, const std::string*>> order;
    // Points at the map's own keys, which stay put while the summary is unchanged.
    for (const auto& [census, count] : summary.counts) order.push_back({count, &census});
    // Compares counts only: a 2, b 5, c 2 comes out b, a, c.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [count, census] : order) {
        sink_int(sink, count);
        sink_putc(sink, ' ');
        sink_puts(sink, census->c_str());
        sink_putc(sink, '\n');
    }
    sink_int(sink, summary.total);
    sink_puts(sink, " total\n");
}
