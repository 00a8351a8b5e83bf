// The census's dense board against the tile engine on random soups, and the
// shape comparisons the census relies on.
#include <gtest/gtest.h>

#include <random>

#include "cell_shape.h"
#include "census_fixtures.h"
#include "life_grid.h"

namespace {

Points grid_cells(const LifeGrid& grid) {
    Points out;
    grid_points(grid, &out);
    return out;
}

struct SoupCase {
    const char* name;
    uint32_t seed;
    int32_t x0, y0, size;
};

class GridStep : public testing::TestWithParam<SoupCase> {};

// Soups at places that put the live part across word boundaries and at
// negative positions; after hundreds of generations their debris and gliders
// have made the board grow and move.
TEST_P(GridStep, MatchesTheTileEngine) {
    const SoupCase& c = GetParam();
    std::mt19937 rng(c.seed);
    Points soup;
    for (int32_t y = 0; y < c.size; ++y) {
        for (int32_t x = 0; x < c.size; ++x) {
            if (rng() % 2 == 0) soup.push_back({c.x0 + x, c.y0 + y});
        }
    }
    LifeGrid grid;
    grid_fill(&grid, soup);
    int32_t done = 0;
    for (int32_t g : {0, 1, 2, 10, 100, 400}) {
        for (; done < g; ++done) grid_step(&grid);
        const Points expected = evolved(soup, g);
        EXPECT_EQ(grid.population, static_cast<int64_t>(expected.size())) << "generation " << g;
        const Points got = grid_cells(grid);
        ASSERT_EQ(picture_text(got), picture_text(expected)) << "soup " << picture_text(soup) << ", generation " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Soups, GridStep,
                         testing::Values(SoupCase{"origin", 1, 0, 0, 16}, SoupCase{"negative", 2, -40, -7, 16},
                                         SoupCase{"word_edge", 3, 56, 0, 16}, SoupCase{"wide", 4, -70, 3, 80},
                                         SoupCase{"far", 5, 1000000000, -1000000000, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridStep, EmptyStaysEmpty) {
    LifeGrid grid;
    grid_fill(&grid, {});
    grid_step(&grid);
    EXPECT_EQ(grid.population, 0);
    EXPECT_TRUE(box_empty(grid.live));
}

CellShape shape_from(const Points& cells) {
    CellShape shape;
    shape_of_points(cells, &shape);
    return shape;
}

TEST(CellShape, SameFormWhereverItStands) {
    const Points glider = picture(".*./..*/***");
    EXPECT_TRUE(shapes_same_form(shape_from(glider), shape_from(moved(glider, -100, 77))));
    EXPECT_FALSE(shapes_same_form(shape_from(glider), shape_from(oriented(glider, 1))));
}

struct ReachCase {
    const char* name;
    int32_t dx, dy;  // where the second block stands against the first
    bool within;
};

class ShapeReach : public testing::TestWithParam<ReachCase> {};

// Two blocks: within reach when a cell could have neighbours in both.
TEST_P(ShapeReach, TwoBlocks) {
    const ReachCase& c = GetParam();
    const CellShape block = shape_from(picture("**/**"));
    EXPECT_EQ(shapes_within_reach(block, 0, 0, block, c.dx, c.dy), c.within);
    EXPECT_EQ(shapes_within_reach(block, c.dx, c.dy, block, 0, 0), c.within);
}

INSTANTIATE_TEST_SUITE_P(Gaps, ShapeReach,
                         testing::Values(ReachCase{"gap1_right", 3, 0, true}, ReachCase{"gap2_right", 4, 0, false},
                                         ReachCase{"gap1_diagonal", -3, -3, true},
                                         ReachCase{"gap2_below", 1, 4, false},
                                         ReachCase{"far_across_words", 200, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
