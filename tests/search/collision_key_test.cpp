#include "collision_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cells = std::vector<LivePoint>;

// A block at the origin and a glider heading for it from the upper left.
const Cells BLOCK = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
const Cells GLIDER = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

CollisionKey key(const Cells& a, const Cells& b, int32_t bx, int32_t by) {
    std::vector<LivePoint> scratch;
    return collision_key(a, b, bx, by, &scratch);
}

Cells moved(Cells cells, int32_t dx, int32_t dy) {
    for (LivePoint& p : cells) p = {p.x + dx, p.y + dy};
    return cells;
}

// The 8 symmetries, as collision_key's canonical form must see them.
Cells mapped(Cells cells, int t) {
    for (LivePoint& p : cells) {
        int64_t x = p.x, y = p.y;
        if (t & 4) std::swap(x, y);
        if (t & 1) x = -x;
        if (t & 2) y = -y;
        p = {x, y};
    }
    return cells;
}

TEST(CollisionKey, SameStateUpToMovesAndSymmetriesIsOneKey) {
    const CollisionKey base = key(BLOCK, GLIDER, -5, -4);
    EXPECT_EQ(key(moved(BLOCK, 100, -7), GLIDER, 95, -11), base) << "moved as a whole";
    for (int t = 1; t < 8; ++t) {
        Cells a = mapped(BLOCK, t);
        Cells b = mapped(moved(GLIDER, -5, -4), t);
        EXPECT_EQ(key(a, b, 0, 0), base) << "symmetry " << t;
    }
    // A and B swapped: the same cells together.
    EXPECT_EQ(key(moved(GLIDER, -5, -4), BLOCK, 0, 0), base);
}

TEST(CollisionKey, DifferentStatesHaveDifferentKeys) {
    const CollisionKey base = key(BLOCK, GLIDER, -5, -4);
    EXPECT_NE(key(BLOCK, GLIDER, -5, -5), base) << "another lane";
    EXPECT_NE(key(BLOCK, GLIDER, -6, -4), base) << "another lane";
    // An asymmetric object and its mirror image are one shape, but the glider
    // beside each comes from the same side: the pair is not folded.
    const Cells hook = {{0, 0}, {1, 0}, {2, 0}, {2, 1}};
    EXPECT_NE(key(hook, GLIDER, -5, -4), key(mapped(hook, 1), GLIDER, -5, -4));
}

TEST(CollisionKey, CellsNamedTwiceCountOnce) {
    EXPECT_EQ(key(BLOCK, BLOCK, 0, 0), key(BLOCK, {}, 0, 0));
}

TEST(CollisionKey, TextIs32HexDigits) {
    EXPECT_EQ(collision_key_text(CollisionKey{0x0123456789abcdefULL, 0xfedcba9876543210ULL}),
              "0123456789abcdeffedcba9876543210");
    const std::string text = collision_key_text(key(BLOCK, GLIDER, -5, -4));
    EXPECT_EQ(text.size(), 32u);
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
