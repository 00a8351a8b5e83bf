// The census of a pattern: the objects it settles into, each named by its
// apgcode (apgcode.h), counted.
//
// The pattern is run forward until it has settled, that is until it is made
// of objects that are each periodic alone and can never meet again
// (objects.h), or until the settling limit. Spaceships that fly away from
// everything else are taken off the pattern as they go, and counted like any
// other object. Pseudo objects are counted as their parts: a bi-block is two
// blocks, "xs4_33*2".
//
// Text: the names in ASCII order, each once as "name" or "name*N" for N
// objects of that name, joined by "+" ("xp2_7*5+xs4_33*6+xs8_6996*2", the
// debris of the pi-heptomino); "empty" when nothing is left.
//
// What has not settled by the limit is named
// "unsettled_<population>" (CENSUS_UNSETTLED and the group's population at
// the limit), one such name for each group of cells that may still affect
// one another: a glider gun is one of them, beside the gliders it has shot.
//
// Safe to run on several threads at once: every state is the caller's or
// the call's own. A caller that meets the same patterns again (a search's
// worker, plendor's run) lends a cache of recent censuses, kept up to
// translation and bounded (census_cache.h), one a thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plane_geometry.h"

struct CensusCache;

inline constexpr int32_t CENSUS_MAX_LIMIT = 1 << 24;   // settle_limit is cut to this
inline constexpr int32_t CENSUS_MAX_PERIOD = 1 << 16;  // max_period is cut to this

struct CensusSettings {
    // Generations the pattern is run at most before it is taken as it is
    // (negative: 0). The pattern is judged at generation 0, 64, 128, 256 and
    // so on, and at the limit at last.
    int32_t settle_limit = 1000;
    // The longest period recognised (below 1: 1). An object is followed on
    // its own for up to this many generations to find its period, so the
    // cost of a census grows with it.
    int32_t max_period = 1000;
};

// Prefix of the name of what has not settled; the population follows.
inline constexpr char CENSUS_UNSETTLED[] = "unsettled_";

struct CensusCount {
    std::string name;  // an apgcode, or CENSUS_UNSETTLED and a population
    int32_t count;     // objects of that name, at least 1
};

// The census of the pattern of live cells `cells` (any order, duplicates
// allowed; at 32-bit positions, as a cell table holds them): one entry per
// name, in ASCII order of the names; none for an empty result. Answered
// from `cache` when it holds the pattern, and kept there; null: no cache.
std::vector<CensusCount> census_take(const std::vector<LivePoint>& cells, const CensusSettings& settings,
                                     CensusCache* cache = nullptr);

// The census text of counts in the order given (see above).
std::string census_format(const std::vector<CensusCount>& counts);

// census_format(census_take(cells, settings, cache)).
std::string census_text(const std::vector<LivePoint>& cells, const CensusSettings& settings,
                        CensusCache* cache = nullptr);

// Cells spread over this many columns or rows are no one object.
inline constexpr int64_t CENSUS_MAX_SPREAD = 1 << 16;

// The apgcode of the cells taken as one object in one phase, as they are
// (not run to settle, not split into parts): found periodic within
// max_period generations, else "unsettled_<population>" (at once when they
// spread over CENSUS_MAX_SPREAD columns or rows).
// "xs0_0" when there are no cells.
std::string apgcode_of(const std::vector<LivePoint>& cells, int32_t max_period);
