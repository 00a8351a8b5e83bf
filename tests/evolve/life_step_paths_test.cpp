// life_step gathers its counts outside the table; life_step_cell_by_cell does
// both passes in the table itself. They must leave every chain alike.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cell_fixtures.h"
#include "life_step.h"
#include "pattern_text.h"

namespace {

struct StepCase {
    const char* name;
    int buckets;
    int size, density_percent;
    int32_t x0, y0;
};

class LifeStepPaths : public testing::TestWithParam<StepCase> {};

TEST_P(LifeStepPaths, LeaveTheSameChains) {
    const StepCase& c = GetParam();
    std::mt19937 rng(1234);
    for (int round = 0; round < 20; ++round) {
        TestTable fast, plain;
        // Layer 3 is stepped; other layers, value-0 cells of layer 3 and
        // LAYER_MARK cells share the chains.
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                if (static_cast<int>(rng() % 100) < c.density_percent) {
                    cell_put(c.x0 + x, c.y0 + y, 3, rng() % 9 == 0 ? 0 : 1, fast.b(), c.buckets);
                }
                if (rng() % 11 == 0) cell_put(c.x0 + x, c.y0 + y, 7, 1, fast.b(), c.buckets);
                if (rng() % 13 == 0) cell_put(c.x0 + x, c.y0 + y, LAYER_MARK, 1, fast.b(), c.buckets);
            }
        }
        cells_copy(0, 0, LAYER_KEEP, plain.b(), c.buckets, fast.b(), c.buckets);
        ASSERT_EQ(bucket_walk(fast.b(), c.buckets), bucket_walk(plain.b(), c.buckets));
        for (int32_t g = 3; g < 6; ++g) {
            life_step(g, fast.b(), c.buckets);
            life_step_cell_by_cell(g, plain.b(), c.buckets);
            std::string text;
            ASSERT_EQ(bucket_walk(fast.b(), c.buckets), bucket_walk(plain.b(), c.buckets))
                << "round " << round << ", generation " << g << " of "
                << pattern_format(g, &text, plain.b(), c.buckets);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Soups, LifeStepPaths,
    testing::Values(StepCase{"SparseFullTable", CELL_BUCKETS, 12, 20, 0, 0},
                    StepCase{"DenseFullTable", CELL_BUCKETS, 16, 45, -8, -8},
                    StepCase{"OneChain", 1, 7, 40, 3, -2},
                    StepCase{"FewBuckets", 7, 14, 35, 100, -300},
                    StepCase{"FarAway", CELL_BUCKETS, 10, 40, 50000000, -50000000},
                    // Wider than the counting grid: the position index counts.
                    StepCase{"WideSparse", CELL_BUCKETS, 300, 1, -150, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With layer g + 1 not empty its cells' values are counts to start from; the
// step then works in the table itself, as the plain one does.
TEST(LifeStepPaths, NonEmptyTargetLayerMatchesThePlainStep) {
    TestTable fast, plain;
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {5, 5}}) cell_put(x, y, 1, 1, fast.b(), CELL_BUCKETS);
    cell_put(1, 1, 2, 1, fast.b(), CELL_BUCKETS);
    cell_put(6, 6, 2, 2, fast.b(), CELL_BUCKETS);
    cells_copy(0, 0, LAYER_KEEP, plain.b(), CELL_BUCKETS, fast.b(), CELL_BUCKETS);
    life_step(1, fast.b(), CELL_BUCKETS);
    life_step_cell_by_cell(1, plain.b(), CELL_BUCKETS);
    EXPECT_EQ(bucket_walk(fast.b(), CELL_BUCKETS), bucket_walk(plain.b(), CELL_BUCKETS));
}

}  // namespace
