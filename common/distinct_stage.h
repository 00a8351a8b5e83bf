// The stage that keeps, of the lines that pass through it in order, only
// the first line of each key (-distinct).
//
// Lines come with their keys (output_sink.h: LineKey), never read back from
// their text, so the stage works the same whatever a line shows. The stage
// remembers every key it has let through for as long as it lives; lines
// pass it in output order, one caller at a time.
#pragma once

#include <cstddef>
#include <unordered_set>

#include "output_sink.h"

struct DistinctStage {
    std::unordered_set<LineKey, LineKeyHash> seen;  // the keys of the lines let through
};

// Writes to `to` those of the whole lines `lines` (`length` bytes, each
// ending in a newline; the i-th reports keys[i]) whose key has not passed
// the stage before, in order, and notes their keys. Lines past the
// `count`-th have no key and are dropped.
void distinct_write(DistinctStage* stage, OutputSink* to, const char* lines, size_t length,
                    const LineKey* keys, size_t count);
