// The summary of a run: its classes counted by the census of what each
// leaves, for -summary.
//
// Written as one line "COUNT CENSUS" per census, most classes first and,
// among equal counts, by census text (byte order), then "TOTAL total". The
// counts add: summaries of the parts of a run, merged, are the run's.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "output_sink.h"

struct CensusSummary {
    std::map<std::string, int64_t> counts;  // classes by census; every count above 0
    int64_t total = 0;                      // the sum of counts
};

// Counts one more class leaving `census`.
void summary_add(CensusSummary* summary, const std::string& census);

// Adds every count of `part` to *summary.
void summary_merge(CensusSummary* summary, const CensusSummary& part);

// Writes the summary's lines to the sink.
void summary_write(OutputSink* sink, const CensusSummary& summary);
