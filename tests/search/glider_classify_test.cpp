#include "glider_classify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glider_collisions.h"
#include "glider_fixtures.h"

namespace {

using namespace glider_fixtures;

constexpr int32_t DEPTH = 4;

std::string key_line(const GliderClass& c) {
    return "key=" + collision_key_text(c.key) + " gliders=" + std::to_string(c.set.size());
}

TEST(GliderClassify, RleBodies) {
    Cells cells;
    ASSERT_TRUE(rle_body_cells("bo$2bo$3o!", &cells));
    EXPECT_TRUE(same(cells, {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
    ASSERT_TRUE(rle_body_cells("2o 2$ 3b o", &cells)) << "blanks pass, no \"!\" needed";
    EXPECT_TRUE(same(cells, {{0, 0}, {1, 0}, {3, 2}}));
    for (const char* line : {"x = 3, y = 3", ".*!..*!***!", "3b$", "", "#C bo$2bo$3o!"}) {
        EXPECT_FALSE(rle_body_cells(line, &cells)) << line;
    }
}

TEST(GliderClassify, AClassFoundAnyWayItStandsHasItsKey) {
    std::atomic<bool> stop{false};
    const std::vector<GliderClass> pairs = glider_pairs();
    const std::vector<GliderClass> thirds = glider_thirds(pairs[30], DEPTH, &stop);
    ASSERT_FALSE(thirds.empty());
    for (const GliderClass* c : {&pairs[30], &thirds.front(), &thirds.back()}) {
        // Rewound, turned and moved: still the class.
        for (int s = 0; s < 8; ++s) {
            Cells cells;
            for (const LivePoint& p : at(c->set, -7 - s)) {
                const LivePoint q = symmetry_point(p, s);
                cells.push_back({q.x + 40, q.y - 3});
            }
            EXPECT_EQ(glider_classify_cells(cells, DEPTH), key_line(*c)) << s;
        }
    }
}

TEST(GliderClassify, WhyNot) {
    const GliderClass pair = glider_pairs()[30];
    // Two that pass each other by, seen before they touch or after: they
    // came from afar, and neither takes part. Two that met, seen as the
    // gliders they would have been flying on alone, did not.
    int passing = 0, met = 0;
    for (const GliderClass& c : glider_pairs()) {
        if (glider_set_all_take_part(c.set, 100)) {
            Cells both = at(c.set[0], 30);
            for (const LivePoint& p : at(c.set[1], 30)) both.push_back(p);
            EXPECT_EQ(glider_classify_cells(both, DEPTH), "refused: a glider not from afar");
            ++met;
            continue;
        }
        ++passing;
        EXPECT_EQ(glider_classify_cells(at(c.set, 30), DEPTH), "refused: fewer than 2 taking part");
        EXPECT_EQ(glider_classify_cells(at(c.set, -1), DEPTH), "refused: fewer than 2 taking part");
    }
    EXPECT_GT(passing, 0);
    EXPECT_GT(met, 0);
    EXPECT_EQ(glider_classify_cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, DEPTH), "refused: not gliders");
    EXPECT_EQ(glider_classify_cells(at(Glider{1, 2, 0, 0}, 0), DEPTH), "refused: not gliders");
    // Side by side too close: they interact at once.
    EXPECT_EQ(glider_classify_cells(at(GliderSet{Glider{0, 0, 0, 0}, Glider{0, 0, 3, -3}}, 0), DEPTH),
              "refused: a glider not from afar");
    EXPECT_EQ(glider_classify_cells(at(GliderSet{Glider{0, 0, 0, 0}, Glider{0, 0, 10, 0}}, 0), DEPTH),
              "refused: no contact");
    // A third glider far off the pair's reaction takes no part.
    GliderSet three = pair.set;
    three.push_back(Glider{0, 0, -200, 0});
    EXPECT_EQ(glider_classify_cells(at(three, -4), DEPTH), "refused: fewer than 3 taking part");
}

}  // namespace
