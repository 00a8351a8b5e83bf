/*
 * Checks the measuring of a pattern line and the widening of a layout so that its blocks have room
 * to grow. spread_settings multiplies the spacing and the wrap column by one whole factor, chosen
 * from the largest side and the number of generations. The last test steps through the old and the
 * new layout together with layout_advance to show that they keep the same shape.
 */
#include "spread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(SpreadExtent, CountsRowsAndTheLongestRowUpToTheFirstSpace) {
    struct Case {
        const char* line;
        int64_t width, height;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"!", 0, 1},
        {".*!..*!***!", 3, 3},
        {"**!!.....*", 6, 3},          // a last row without "!" still counts
        {"*! ***********!!!! 7", 1, 1},  // the fields after the pattern do not
        {"ab!c", 2, 2},                // text is measured, not checked
    };
    for (const Case& c : cases) {
        const BlockExtent extent = spread_extent(c.line);
        EXPECT_EQ(extent.width, c.width) << c.line;
        EXPECT_EQ(extent.height, c.height) << c.line;
    }
}

TEST(SpreadSettings, ScalesSpacingAndWrapByOneWholeFactor) {
    struct Case {
        LayoutSettings given;
        int64_t side;
        int32_t generations;
        LayoutSettings expected;
    };
    // The distance needed is side + 2 * generations + 1, compared with the size of the spacing
    // whatever its sign. For side 5 and 1000 generations it is 2006; 2006 / 50 rounds up to 41,
    // giving 2050 and 20500. With spacing -30, side 4 and 13 generations need 31, so both values
    // double and stay negative.
    const Case cases[] = {
        {{50, 500}, 10, 0, {50, 500}},       // already apart
        {{50, 500}, 9, 20, {50, 500}},       // 9 + 41 = 50 exactly
        {{50, 500}, 10, 20, {100, 1000}},    // 51 needed
        {{50, 500}, 5, 1000, {2050, 20500}}, // 2006 needed: factor 41
        {{-30, -100}, 4, 3, {-30, -100}},
        {{-30, -100}, 4, 13, {-60, -200}},
        {{7, 0}, 0, 3, {7, 0}},
    };
    for (const Case& c : cases) {
        LayoutSettings out{0, 0};
        ASSERT_EQ(spread_settings(c.given, c.side, c.generations, &out), SPREAD_OK);
        EXPECT_EQ(out.space, c.expected.space) << c.side << " " << c.generations;
        EXPECT_EQ(out.maxcol, c.expected.maxcol) << c.side << " " << c.generations;
    }
}

// No factor can widen a spacing of 0. In the second case the spacing would still fit after
// scaling, but the wrap column would not. A refusal leaves the output as it was, here 1 and 2.
TEST(SpreadSettings, RefusesWhatCannotBeSpread) {
    LayoutSettings out{1, 2};
    EXPECT_EQ(spread_settings({0, 500}, 3, 10, &out), SPREAD_NO_SPACE);
    EXPECT_EQ(spread_settings({50, INT32_MAX}, 3, 100, &out), SPREAD_BEYOND_32_BITS);
    EXPECT_EQ(spread_settings({1, 1}, INT64_C(1) << 40, INT32_MAX, &out), SPREAD_BEYOND_32_BITS);
    EXPECT_EQ(out.space, 1);
    EXPECT_EQ(out.maxcol, 2);
}

// The layout scaled by a whole factor is the old one times that factor, so
// every row holds as many blocks as before.
TEST(SpreadSettings, KeepsTheBlocksOfEachRow) {
    const LayoutSettings given{50, 120};
    LayoutSettings spread{0, 0};
    ASSERT_EQ(spread_settings(given, 30, 40, &spread), SPREAD_OK);
    // Side 30 and 40 generations need 111, so the factor is 3 and the division is exact.
    const int32_t factor = spread.space / given.space;
    LayoutPosition a{0, 0}, b{0, 0};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(b.x, a.x * factor);
        EXPECT_EQ(b.y, a.y * factor);
        // Both positions must advance, or the comparisons in the next round would mean nothing.
        ASSERT_TRUE(layout_advance(a, given, &a));
        ASSERT_TRUE(layout_advance(b, spread, &b));
    }
}

}  // namespace
