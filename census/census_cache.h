// The censuses of recent patterns, kept by their cells up to translation:
// a search meets the same debris again and again (about one pattern in
// three of its censuses is new), and a census depends only on the shape of
// the pattern and the settings, not on where it stands.
//
// A cache belongs to one caller, lent to census_take, and is used by one
// thread at a time (a search's worker keeps one in its tables); it holds at most
// CENSUS_CACHE_ENTRIES patterns and CENSUS_CACHE_BYTES of keys and names,
// and forgets everything when either is reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "census.h"

inline constexpr size_t CENSUS_CACHE_ENTRIES = size_t{1} << 14;
inline constexpr size_t CENSUS_CACHE_BYTES = size_t{16} << 20;
// Patterns of more cells are not kept: their keys would cost more than
// most censuses.
inline constexpr size_t CENSUS_CACHE_MAX_CELLS = 4096;

struct CensusCache {
    std::unordered_map<std::string, std::vector<CensusCount>> entries;
    size_t bytes = 0;  // keys and names held
    std::string key;   // scratch: the key of the pattern being looked up
};

// The key of the pattern `cells` (duplicates allowed) under the settings
// as census_take clamps them: the settings, then the distinct cells moved
// so that the least x and the least y are 0, sorted. False when the
// pattern is not to be kept (too many cells, or too wide for the key).
bool census_key(const std::vector<LivePoint>& cells, int64_t limit, int32_t horizon, std::string* key);

// The census kept under key, or null.
const std::vector<CensusCount>* census_cache_find(const CensusCache& cache, const std::string& key);

// Keeps the census under key, first forgetting everything when the cache is
// full.
void census_cache_store(CensusCache* cache, const std::string& key, const std::vector<CensusCount>& counts);
