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

namespace {

// Random sparse cells over a box of the given size at (x0, y0).
Points sparse(std::mt19937* rng, int32_t x0, int32_t y0, int32_t width, int32_t height) {
    Points cells;
    const int32_t count = 1 + static_cast<int32_t>((*rng)() % static_cast<uint32_t>(1 + width * height / 40));
    for (int32_t i = 0; i < count; ++i) {
        cells.push_back({x0 + static_cast<int32_t>((*rng)() % static_cast<uint32_t>(width)),
                         y0 + static_cast<int32_t>((*rng)() % static_cast<uint32_t>(height))});
    }
    return cells;
}

// The shape of the cells as a followed object has it: from a board, so
// that a large one keeps its tiles.
CellShape board_shape(const Points& cells) {
    LifeGrid grid;
    grid_fill(&grid, cells);
    CellShape shape;
    shape_of_grid(grid, &shape);
    return shape;
}


// Narrow, wide and tall shapes (one to three words a row, with and without
// tiles), moved against each other: the word-wise comparison and the tiles
// agree with comparing cell by cell.
TEST(ShapeReach, AgreesWithCellByCellOnRandomShapes) {
    std::mt19937 rng(20270103);
    const int32_t sizes[] = {3, 20, 63, 64, 65, 100, 150};
    int32_t within = 0, apart = 0;
    for (int32_t trial = 0; trial < 600; ++trial) {
        const int32_t aw = sizes[rng() % 7], ah = sizes[rng() % 7], bw = sizes[rng() % 7], bh = sizes[rng() % 7];
        const Points a = sparse(&rng, 0, 0, aw, ah);
        const int32_t bx = static_cast<int32_t>(rng() % static_cast<uint32_t>(aw + bw + 8)) - bw - 4;
        const int32_t by = static_cast<int32_t>(rng() % static_cast<uint32_t>(ah + bh + 8)) - bh - 4;
        const Points b = sparse(&rng, bx, by, bw, bh);
        const CellShape sa = board_shape(a), sb = board_shape(b);
        const bool expected = within_two(a, b);
        (expected ? within : apart) += 1;
        EXPECT_EQ(shapes_within_reach(sa, 0, 0, sb, 0, 0), expected) << "trial " << trial;
        EXPECT_EQ(shapes_within_reach(sb, 0, 0, sa, 0, 0), expected) << "trial " << trial;
        // Moved as a whole, by a track's displacement.
        EXPECT_EQ(shapes_within_reach(sa, 7, -5, sb, 7, -5), expected) << "trial " << trial;
    }
    EXPECT_GT(within, 100);
    EXPECT_GT(apart, 100);
}

// The Chebyshev distance from the box to the nearest of the cells.
int64_t distance_to_box(const Points& cells, const CellBox& box) {
    int64_t best = INT64_MAX;
    for (const LivePoint& p : cells) {
        const int64_t gx = std::max<int64_t>({0, box.min_x - p.x, p.x - box.max_x});
        const int64_t gy = std::max<int64_t>({0, box.min_y - p.y, p.y - box.max_y});
        best = std::min(best, std::max(gx, gy));
    }
    return best;
}

// The clearance never exceeds the true distance (pairs are skipped by it),
// nor `most`; it is at least the gap between the boxes, and for a large
// shape with tiles it finds most of a distance far beyond that gap.
TEST(ShapeClearance, IsALowerBoundOnTheDistance) {
    std::mt19937 rng(20270104);
    const int32_t sizes[] = {3, 20, 64, 65, 150, 300};
    int32_t beyond_gap = 0;
    for (int32_t trial = 0; trial < 600; ++trial) {
        const int32_t w = sizes[rng() % 6], h = sizes[rng() % 6];
        const Points cells = sparse(&rng, 0, 0, w, h);
        const CellShape shape = board_shape(cells);
        const int64_t x = static_cast<int64_t>(rng() % static_cast<uint32_t>(w + 80)) - 40;
        const int64_t y = static_cast<int64_t>(rng() % static_cast<uint32_t>(h + 80)) - 40;
        const CellBox box{x, y, x + static_cast<int64_t>(rng() % 4), y + static_cast<int64_t>(rng() % 4)};
        const int64_t most = 1 + static_cast<int64_t>(rng() % 200);
        const int64_t distance = distance_to_box(cells, box);
        const int64_t clear = shape_clearance(shape, 0, 0, box, most);
        EXPECT_LE(clear, std::min(distance, most)) << "trial " << trial;
        EXPECT_GE(clear, std::min(std::max<int64_t>(0, box_gap(shape_box(shape, 0, 0), box)), most))
            << "trial " << trial;
        // Moved as a whole, with the box.
        EXPECT_EQ(shape_clearance(shape, 9, -4, {box.min_x + 9, box.min_y - 4, box.max_x + 9, box.max_y - 4}, most),
                  clear)
            << "trial " << trial;
        if (clear > std::max<int64_t>(0, box_gap(shape_box(shape, 0, 0), box))) ++beyond_gap;
    }
    EXPECT_GT(beyond_gap, 20);
    CellShape empty;
    EXPECT_EQ(shape_clearance(empty, 0, 0, {0, 0, 0, 0}, 17), 17);
}

}  // namespace
