#include "life_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell_fixtures.h"

namespace {

struct StepCase {
    const char* name;
    std::vector<Pos> before;
    std::vector<Pos> after;
};

// Test names, not bytes, in listings.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class LifeStepCase : public testing::TestWithParam<StepCase> {};

TEST_P(LifeStepCase, NextLayerHoldsTheNextGenerationWithValueOne) {
    const StepCase& c = GetParam();
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, c.before);

    life_step(1, t.b(), CELL_BUCKETS);

    EXPECT_EQ(layer_cells(t.b(), CELL_BUCKETS, 2), sorted(c.after));
    for (int32_t v : layer_values(t.b(), CELL_BUCKETS, 2)) EXPECT_EQ(v, 1);
    EXPECT_EQ(layer_cells(t.b(), CELL_BUCKETS, 1), sorted(c.before)) << "layer 1 changed";
    EXPECT_EQ(walk(t.b(), CELL_BUCKETS).size(), c.before.size() + c.after.size())
        << "cells left over from counting";
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, LifeStepCase,
    testing::Values(
        StepCase{"Empty", {}, {}},
        StepCase{"LoneCell", {{4, 4}}, {}},
        StepCase{"Block", picture({"**", "**"}), picture({"**", "**"})},
        StepCase{"Blinker", picture({"***"}, -1, 0), picture({"*", "*", "*"}, 0, -1)},
        StepCase{"BlinkerNegative", picture({"***"}, -101, -7),
                 picture({"*", "*", "*"}, -100, -8)},
        StepCase{"Glider", picture({".*", "..*", "***"}), picture({"*.*", ".**", ".*"}, 0, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LifeStep, OtherLayersNeitherCountNorChange) {
    TestTable t;
    // Two live cells of layer 1 and, at the spot that would complete a row of
    // three, cells of other layers: counted, they would make a blinker.
    put_cells(t.b(), CELL_BUCKETS, 1, {{0, 0}, {1, 0}});
    put_cells(t.b(), CELL_BUCKETS, LAYER_MARK, {{2, 0}, {0, 1}}, 7);
    put_cells(t.b(), CELL_BUCKETS, 5, {{2, 0}, {1, -1}});
    put_cells(t.b(), CELL_BUCKETS, 3, {{1, 1}}, 0);
    std::vector<CellView> before = walk(t.b(), CELL_BUCKETS);

    life_step(1, t.b(), CELL_BUCKETS);

    EXPECT_TRUE(layer_cells(t.b(), CELL_BUCKETS, 2).empty());
    EXPECT_EQ(walk_without(t.b(), CELL_BUCKETS, 2), before);
}

TEST(LifeStep, DeadCellsOfTheLayerCountAsNeighbours) {
    // The counting pass looks at layers only: a value-0 cell adds to its
    // neighbours' counts but takes the dead row of the rule for itself.
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, {{0, 0}, {1, 0}});
    put_cells(t.b(), CELL_BUCKETS, 1, {{2, 0}}, 0);

    life_step(1, t.b(), CELL_BUCKETS);

    EXPECT_EQ(layer_cells(t.b(), CELL_BUCKETS, 2), sorted({{1, -1}, {1, 0}, {1, 1}}));
}

TEST(LifeStep, NewGenerationStandsInCountingOrder) {
    // With one bucket the whole table is one chain. Layer 1 is the L-tromino
    // put as (0, 1), (1, 0), (0, 0); its next generation is the block.
    // Counting (0, 1) first creates, in neighbour order, (-1, 0), (0, 0),
    // (1, 0), (-1, 1), (1, 1), ...; counting (1, 0) next creates (0, 1) among
    // others. The survivors keep that creation order.
    TestTable t;
    put_cells(t.b(), 1, 1, {{0, 1}, {1, 0}, {0, 0}});

    life_step(1, t.b(), 1);

    EXPECT_EQ(layer_order(t.b(), 1, 2), (std::vector<Pos>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(layer_order(t.b(), 1, 1), (std::vector<Pos>{{0, 1}, {1, 0}, {0, 0}}));
}

}  // namespace
