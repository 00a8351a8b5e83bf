// The census cache: keys that see the cells up to translation, and only
// that, and a cache that stays within its bounds.
#include <gtest/gtest.h>

#include "census_cache.h"
#include "census_fixtures.h"

namespace {

std::string key_of(const Points& cells, int64_t limit = 1000, int32_t horizon = 1000) {
    std::string key;
    // An EXPECT, since ASSERT macros cannot be used in a function that returns a value; a refused
    // key fails the test but the comparison still runs.
    EXPECT_TRUE(census_key(cells, limit, horizon, &key));
    return key;
}

TEST(CensusKey, SameForTheCellsMovedReorderedOrRepeated) {
    const Points pi = picture("***/*.*/*.*");
    Points shuffled(pi.rbegin(), pi.rend());
    shuffled.push_back(pi[2]);
    EXPECT_EQ(key_of(moved(pi, -70000, 123456)), key_of(pi));
    EXPECT_EQ(key_of(shuffled), key_of(pi));
    // The picture is three cells wide, so its largest x becomes INT32_MAX - 1 and nothing
    // overflows.
    EXPECT_EQ(key_of(moved(pi, INT32_MAX - 3, INT32_MIN)), key_of(pi));
}

TEST(CensusKey, DiffersForOtherCellsOrSettings) {
    const Points pi = picture("***/*.*/*.*");
    // Orientation 2 flips top to bottom. A left-right mirror would not do here, as this pattern is
    // its own mirror image that way.
    EXPECT_NE(key_of(oriented(pi, 2)), key_of(pi));
    // Both pictures have four cells, so a key made from the count alone would fail.
    EXPECT_NE(key_of(picture("**/**")), key_of(picture("**./..**")));
    EXPECT_NE(key_of(pi, 999), key_of(pi));
    EXPECT_NE(key_of(pi, 1000, 999), key_of(pi));
    EXPECT_NE(key_of({}), key_of(picture("*")));
}

TEST(CensusKey, LargePatternsAreNotKept) {
    Points row;
    // The loop includes its bound, giving one distinct cell more than the maximum.
    for (int32_t x = 0; x <= static_cast<int32_t>(CENSUS_CACHE_MAX_CELLS); ++x) row.push_back({2 * x, 0});
    std::string key;
    EXPECT_FALSE(census_key(row, 1000, 1000, &key));
    // Only two cells, so it is their spread that has the key refused.
    EXPECT_FALSE(census_key({{INT32_MIN, 0}, {INT32_MAX, 0}}, 1000, 1000, &key));
}

TEST(CensusCache, FindsWhatWasStoredAndForgetsWhenFull) {
    CensusCache cache;
    const std::vector<CensusCount> block = {{"xs4_33", 1}};
    census_cache_store(&cache, "a", block);
    // Stops the test on null, because the next line dereferences the result.
    ASSERT_NE(census_cache_find(cache, "a"), nullptr);
    EXPECT_EQ(census_cache_find(cache, "a")->at(0).name, "xs4_33");
    EXPECT_EQ(census_cache_find(cache, "b"), nullptr);
    // None of these keys is "a", so with it one more key is stored than the cache may hold.
    for (size_t i = 0; i < CENSUS_CACHE_ENTRIES; ++i) census_cache_store(&cache, std::to_string(i), block);
    EXPECT_LE(cache.entries.size(), CENSUS_CACHE_ENTRIES);
    EXPECT_EQ(census_cache_find(cache, "a"), nullptr);
    EXPECT_LE(cache.bytes, CENSUS_CACHE_BYTES);
}

// A census met again through a cache, moved, is the census of the pattern
// there, as taken without one; a turned pattern, or another limit, is
// another entry.
TEST(CensusCache, CensusesOfMovedPatternsAgree) {
    const Points herschel = picture("*../***/*.*/..*");
    CensusCache cache;
    const std::string first = census_text(herschel, CensusSettings{}, &cache);
    EXPECT_EQ(cache.entries.size(), 1u);
    EXPECT_EQ(first, census_text(herschel, CensusSettings{}));
    EXPECT_EQ(census_text(moved(herschel, 5000, -5000), CensusSettings{}, &cache), first);
    EXPECT_EQ(census_text(oriented(herschel, 5), CensusSettings{}, &cache), first);
    CensusSettings short_run;
    short_run.settle_limit = 10;
    // Here the number counts the cells alive after the 10 generations run, not those passed in.
    EXPECT_EQ(census_text(moved(herschel, 1, 1), short_run, &cache),
              "unsettled_" + std::to_string(evolved(herschel, 10).size()));
    // The three are the first pattern, its turned copy and the short run; the moved copy added
    // none.
    EXPECT_EQ(cache.entries.size(), 3u);
}

}  // namespace
