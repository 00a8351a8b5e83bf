// boxes_near against every pair compared, on fixed-seed random boxes of
// mixed sizes (so that the bucket side changes), and on edge cases.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "box_pairs.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs every_pair_near(const std::vector<CellBox>& boxes, int64_t reach) {
    Pairs pairs;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        for (int j = i + 1; j < static_cast<int>(boxes.size()); ++j) {
            if (!boxes_apart(boxes[i], boxes[j], reach)) pairs.emplace_back(i, j);
        }
    }
    return pairs;
}

std::string box_text(const CellBox& b) {
    // Appended, not added: g++ 12 warns falsely (-Wrestrict) on a literal + to_string.
    std::string text = "(";
    for (int64_t v : {b.min_x, b.min_y, b.max_x, b.max_y}) text += std::to_string(v) + ",";
    text.back() = ')';
    return text;
}

struct Spread {
    const char* name;
    int boxes;
    int64_t field;     // boxes lie in -field..field
    int64_t largest;   // sides up to this
    int64_t reach;
};

class BoxesNear : public testing::TestWithParam<Spread> {};

TEST_P(BoxesNear, FindsTheSamePairsAsComparingEveryPair) {
    const Spread& s = GetParam();
    std::mt19937_64 random(20270103);
    for (int round = 0; round < 20; ++round) {
        std::vector<CellBox> boxes;
        for (int k = 0; k < s.boxes; ++k) {
            std::uniform_int_distribution<int64_t> at(-s.field, s.field);
            // Mostly small boxes, a few large ones, now and then an empty one.
            std::uniform_int_distribution<int64_t> side(0, k % 10 == 0 ? s.largest : 8);
            const int64_t x = at(random), y = at(random);
            boxes.push_back(k % 17 == 5 ? EMPTY_BOX : CellBox{x, y, x + side(random), y + side(random)});
        }
        const Pairs found = boxes_near(boxes, s.reach);
        const Pairs expected = every_pair_near(boxes, s.reach);
        if (found != expected) {
            std::string text;
            for (const CellBox& b : boxes) text += box_text(b) + " ";
            FAIL() << "round " << round << ": " << found.size() << " pairs found, " << expected.size()
                   << " expected; boxes " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BoxesNear,
    testing::Values(Spread{"dense", 300, 60, 20, 2}, Spread{"sparse", 300, 5000, 40, 2},
                    Spread{"large_boxes", 200, 2000, 3000, 2}, Spread{"touching_only", 300, 100, 6, 0},
                    Spread{"far_reach", 100, 500, 30, 70}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxesNear, PairsAtExactlyTheReach) {
    // Two cells apart (one dead cell between) is near, three is not, on
    // either axis and across a bucket edge (16 cells).
    const std::vector<CellBox> boxes = {{14, 0, 14, 0}, {16, 0, 16, 0}, {19, 0, 19, 0},
                                        {14, 2, 14, 2}, {14, -3, 14, -3}, {-3, -3, -1, -1}};
    EXPECT_EQ(boxes_near(boxes, 2), (Pairs{{0, 1}, {0, 3}, {1, 3}}));
}

TEST(BoxesNear, NoneForEmptyOrSingleBoxes) {
    EXPECT_TRUE(boxes_near({}, 2).empty());
    EXPECT_TRUE(boxes_near({{0, 0, 5, 5}}, 2).empty());
    EXPECT_TRUE(boxes_near({EMPTY_BOX, EMPTY_BOX, {0, 0, 0, 0}}, 2).empty());
}

TEST(BoxesNear, BoxesFarOutInTheRange) {
    // Cells at the ends of the 32-bit range, with covers that drift past them.
    const int64_t far = int64_t{1} << 31;
    const std::vector<CellBox> boxes = {{-far - 500, -far, -far + 3, -far + 3},
                                        {-far + 5, -far + 1, -far + 6, -far + 2},
                                        {far - 10, far - 10, far + 70000, far + 70000},
                                        {far + 4000, far + 5000, far + 4001, far + 5001},
                                        {0, 0, 1, 1}};
    EXPECT_EQ(boxes_near(boxes, 2), (Pairs{{0, 1}, {2, 3}}));
}

}  // namespace
