#include "layer_period.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "life_step.h"
#include "shifted_cells.h"

namespace {

constexpr int N = 256;
constexpr int32_t BASE = 7;

// The loop layer_period stands for, run in the table itself.
LayerPeriod by_steps(Cell* table[]) {
    LayerPeriod found{0, 0, 0, cells_count(table, N, BASE)};
    for (int32_t j = 1; j <= 4; ++j) {
        life_step(BASE + j - 1, table, N);
        if (cells_same_shifted(BASE, BASE + j, table, N, &found.dx, &found.dy)) {
            found.period = j;
            break;
        }
    }
    return found;
}

// layer_period on the table, then the loop on it, which must agree.
void expect_same_as_steps(Cell* table[], const std::string& what) {
    LayerPeriod fast{-1, -1, -1, -1};
    const int32_t before = cells_count(table, N, BASE);
    ASSERT_TRUE(layer_period(BASE, 4, table, N, &fast)) << what;
    EXPECT_EQ(cells_count(table, N, BASE), before) << what << ": the table is left as it was";
    EXPECT_EQ(cells_count(table, N, BASE + 1), 0) << what;
    const LayerPeriod slow = by_steps(table);
    EXPECT_EQ(fast.period, slow.period) << what;
    EXPECT_EQ(fast.dx, slow.dx) << what;
    EXPECT_EQ(fast.dy, slow.dy) << what;
    EXPECT_EQ(fast.population, slow.population) << what;
}

struct Shape {
    const char* name;
    std::vector<std::string> rows;
    int32_t period;  // what the loop must find, 0 for none
};

class LayerPeriodShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(LayerPeriodShapes, AgreesWithSteppingTheTable) {
    const Shape& shape = GetParam();
    // Near the origin, and across the 64-cell word borders of the picture.
    for (int32_t x0 : {0, -3, 61, -70}) {
        TestTable table;
        put_cells(table.b(), N, BASE, picture(shape.rows, x0, -2));
        expect_same_as_steps(table.b(), std::string(shape.name) + " at " + std::to_string(x0));
        LayerPeriod fast{-1, -1, -1, -1};
        TestTable again;
        put_cells(again.b(), N, BASE, picture(shape.rows, x0, -2));
        ASSERT_TRUE(layer_period(BASE, 4, again.b(), N, &fast));
        EXPECT_EQ(fast.period, shape.period) << shape.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayerPeriodShapes,
    ::testing::Values(Shape{"block", {"**", "**"}, 1}, Shape{"blinker", {"***"}, 2},
                      Shape{"glider", {".*.", "..*", "***"}, 4},
                      Shape{"glider_up_left", {"***", "*..", ".*."}, 4},
                      Shape{"pair_dies", {"**"}, 0},  // no later generation matches the living first
                      Shape{"r_pentomino", {".**", "**.", ".*."}, 0},
                      Shape{"pulsar_part", {"..***...***", "", "*....*.*....*"}, 0},
                      // Its bottom rows empty by two in one generation and
                      // fill again: rows left live in a buffer would be read.
                      Shape{"shrinks_and_regrows", {".********", "*.****.**"}, 0},
                      Shape{"wide", {"*" + std::string(130, '.') + "**", std::string(131, '.') + "**"}, 0}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(LayerPeriod, RandomSoupsAgreeWithSteppingTheTable) {
    std::mt19937 rng(20261222);
    for (int trial = 0; trial < 300; ++trial) {
        const int width = 1 + static_cast<int>(rng() % 90), height = 1 + static_cast<int>(rng() % 12);
        const unsigned density = 15 + rng() % 50;
        TestTable table;
        const int32_t x0 = static_cast<int32_t>(rng() % 200) - 100, y0 = static_cast<int32_t>(rng() % 50) - 25;
        put_cells(table.b(), N, BASE, soup(rng, width, height, density, x0, y0));
        expect_same_as_steps(table.b(), "soup " + std::to_string(trial));
        if (HasFailure()) return;
    }
}

TEST(LayerPeriod, EmptyLayerIsPeriodOneWithoutMove) {
    TestTable table;
    cell_put(3, 3, BASE - 1, 1, table.b(), N);  // another layer only
    expect_same_as_steps(table.b(), "empty");
}

TEST(LayerPeriod, LeavesWhatItDoesNotPictureToTheTable) {
    LayerPeriod out{0, 0, 0, 0};
    TestTable dead;
    cell_put(0, 0, BASE, 1, dead.b(), N);
    cell_put(1, 0, BASE, 0, dead.b(), N);
    EXPECT_FALSE(layer_period(BASE, 4, dead.b(), N, &out)) << "a dead cell";
    TestTable far;
    cell_put(INT32_MAX - 1, 0, BASE, 1, far.b(), N);
    EXPECT_FALSE(layer_period(BASE, 4, far.b(), N, &out)) << "near the end of the range";
    // Cells a few apart along a long diagonal: one part, and too large a box.
    TestTable huge;
    for (int32_t i = 0; i < 4000; i += 4) cell_put(i, i, BASE, 1, huge.b(), N);
    EXPECT_FALSE(layer_period(BASE, 4, huge.b(), N, &out)) << "too large a box";
}

}  // namespace

TEST(PointsPeriod, AgreesWithTheTablesPicture) {
    std::mt19937 rng(20261223);
    // One storage for every layer, as a worker keeps it: what one layer leaves
    // in it may not change the next one's answer.
    PeriodScratch scratch;
    for (int trial = 0; trial < 300; ++trial) {
        const int width = 1 + static_cast<int>(rng() % 140), height = 1 + static_cast<int>(rng() % 14);
        const int32_t x0 = static_cast<int32_t>(rng() % 200) - 100, y0 = static_cast<int32_t>(rng() % 50) - 25;
        std::vector<Pos> cells = soup(rng, width, height, 10 + rng() % 55, x0, y0);
        if (trial % 7 == 0) {
            // Still lifes, oscillators and gliders, apart and across words.
            cells = picture({"**", "**"}, x0, y0);
            for (const Pos& p : picture({".*", "..*", "***"}, x0 + 60 + trial % 9, y0 + 3)) cells.push_back(p);
            if (trial % 2 == 0) cells = picture({"***"}, x0, y0);
        }
        if (trial == 1) cells.clear();
        TestTable table;
        put_cells(table.b(), N, BASE, cells);
        LayerPeriod slow{-1, -1, -1, -1}, fast{-2, -2, -2, -2};
        ASSERT_TRUE(layer_period(BASE, 4, table.b(), N, &slow));
        std::vector<LivePoint> points;
        for (const Pos& p : cells) points.push_back({p.x, p.y});
        ASSERT_TRUE(points_period(points, 4, &fast, &scratch)) << trial;
        EXPECT_EQ(fast.period, slow.period) << trial;
        EXPECT_EQ(fast.dx, slow.dx) << trial;
        EXPECT_EQ(fast.dy, slow.dy) << trial;
        EXPECT_EQ(fast.population, slow.population) << trial;
    }
    LayerPeriod out{0, 0, 0, 0};
    std::vector<LivePoint> diagonal;
    for (int64_t i = 0; i < 4000; i += 4) diagonal.push_back({i, i});
    EXPECT_FALSE(points_period(diagonal, 4, &out)) << "too large a picture";
    EXPECT_FALSE(points_period({{0, 0}}, 0, &out));
}
