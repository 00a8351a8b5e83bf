/*
 * Runs 5000 random positions through the index beside a std::map that holds the expected numbers,
 * then resets the used index and checks that numbering starts again at 0.
 */
#include "position_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace {

// Numbers follow first meeting, repeats keep theirs, and growing the table
// (from a small start, far keys, negative keys) loses nothing.
TEST(PositionIndex, NumbersPositionsInOrderOfFirstMeeting) {
    PositionIndex index;
    position_index_reset(&index, 1);
    std::map<std::pair<int32_t, int32_t>, int32_t> expected;
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) {
        // Every third x is shifted down by 2^30, which gives far keys without overflow; the narrow
        // ranges make repeats likely.
        const int32_t x = static_cast<int32_t>(rng() % 90) - 45 + (i % 3 == 0 ? INT32_MIN / 2 : 0);
        const int32_t y = static_cast<int32_t>(rng() % 90) - 45;
        bool added = false;
        const int32_t k = position_index_put(&index, x, y, &added);
        auto it = expected.find({x, y});
        if (it == expected.end()) {
            ASSERT_TRUE(added);
            // The map has not taken the new position yet, so its size is the next free number.
            ASSERT_EQ(k, static_cast<int32_t>(expected.size()));
            expected[{x, y}] = k;
        } else {
            ASSERT_FALSE(added);
            ASSERT_EQ(k, it->second);
        }
        ASSERT_EQ(index.positions[k].x, x);
        ASSERT_EQ(index.positions[k].y, y);
    }
    position_index_reset(&index, 10);
    bool added = false;
    EXPECT_EQ(position_index_put(&index, 3, 4, &added), 0);
    EXPECT_TRUE(added);
}

}  // namespace
