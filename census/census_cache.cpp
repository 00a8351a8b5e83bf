/*
 * Turns a pattern into a byte string that is the same for translated copies, and keeps censuses in
 * a hash map under it. A full map is emptied whole, so no order of use is tracked.
 */
#include "census_cache.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

bool census_key(const std::vector<LivePoint>& cells, int64_t limit, int32_t horizon, std::string* key) {
    if (cells.size() > CENSUS_CACHE_MAX_CELLS) return false;
    int64_t min_x = INT64_MAX, min_y = INT64_MAX, max_x = INT64_MIN, max_y = INT64_MIN;
    for (const LivePoint& p : cells) {
        min_x = std::min(min_x, p.x), min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x), max_y = std::max(max_y, p.y);
    }
    // Cells as 32-bit (x, y) pairs from the corner, packed row first so that
    // sorting the 64-bit words sorts the cells.
    std::vector<uint64_t> packed;
    packed.reserve(cells.size());
    if (!cells.empty()) {
        // Both offsets then fit in 31 bits, so x cannot spill into the y half.
        if (max_x - min_x > INT32_MAX || max_y - min_y > INT32_MAX) return false;
        for (const LivePoint& p : cells) {
            // With corner (4, 7), cell (5, 7) packs to 1 and (4, 8) to 2^32.
            packed.push_back(static_cast<uint64_t>(p.y - min_y) << 32 | static_cast<uint64_t>(p.x - min_x));
        }
        std::sort(packed.begin(), packed.end());
        packed.erase(std::unique(packed.begin(), packed.end()), packed.end());
    }
    const int64_t settings[2] = {limit, horizon};
    key->resize(sizeof settings + packed.size() * sizeof(uint64_t));
    std::memcpy(key->data(), settings, sizeof settings);
    if (!packed.empty()) std::memcpy(key->data() + sizeof settings, packed.data(), packed.size() * sizeof(uint64_t));
    return true;
}

const std::vector<CensusCount>* census_cache_find(const CensusCache& cache, const std::string& key) {
    const auto it = cache.entries.find(key);
    // The pointer survives later inserts, but not the clear in census_cache_store.
    return it == cache.entries.end() ? nullptr : &it->second;
}

void census_cache_store(CensusCache* cache, const std::string& key, const std::vector<CensusCount>& counts) {
    size_t bytes = key.size();
    for (const CensusCount& c : counts) bytes += c.name.size() + sizeof c;
    if (cache->entries.size() >= CENSUS_CACHE_ENTRIES || cache->bytes + bytes > CENSUS_CACHE_BYTES) {
        // key and counts must not refer into entries, which this destroys.
        cache->entries.clear();
        cache->bytes = 0;
    }
    // A key already present keeps its census, and its bytes are not counted twice.
    if (cache->entries.emplace(key, counts).second) cache->bytes += bytes;
}
