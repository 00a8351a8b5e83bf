// Ships: the cycles found for groups run alone (flying_ships.h), and ships
// run through board_evolve, which takes them off the board and moves them
// by their cycle, exactly where Life takes them.
#include "flying_ships.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "life_board_checks.h"

namespace {

// The shape of `cells` as ship_cycle takes it.
ShipShape shape_of_cells(const Cells& cells) {
    std::vector<LivePoint> points;
    for (const Pt& p : cells) points.push_back({p.x, p.y});
    ShipShape shape;
    EXPECT_TRUE(shape_of(points.data(), points.size(), &shape));
    return shape;
}

struct CycleCase {
    const char* name;
    Cells cells;
    int period;      // 0: no ship
    int64_t dx, dy;  // move per period
};

void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class ShipCycleOf : public testing::TestWithParam<CycleCase> {};

// Every phase of a cycle found is the reference's generation of the group,
// moved by the cycle; a group that stays where it is, dies or never comes
// back to its shape within MAX_SHIP_PERIOD is no ship.
TEST_P(ShipCycleOf, IsTheGroupsOwnCycle) {
    const CycleCase& c = GetParam();
    ShipCycle cycle;
    const bool found = ship_cycle(shape_of_cells(c.cells), &cycle);
    ASSERT_EQ(found, c.period > 0) << c.name;
    if (!found) return;
    EXPECT_EQ(cycle.period, c.period) << c.name;
    EXPECT_EQ(cycle.dx, c.dx) << c.name;
    EXPECT_EQ(cycle.dy, c.dy) << c.name;
    ASSERT_EQ(cycle.cells.size(), static_cast<size_t>(c.period)) << c.name;
    const ShipShape start = shape_of_cells(c.cells);
    CellBox hull = EMPTY_BOX;
    for (int k = 0; k < c.period; ++k) {
        // Phase k from the anchor, the anchor at the start's corner.
        Cells phase;
        for (const LivePoint& p : cycle.cells[k]) phase.push_back({p.x + start.corner.x, p.y + start.corner.y});
        EXPECT_EQ(sorted_cells(phase), reference(c.cells, k)) << c.name << ", phase " << k;
        hull = box_union(hull, cycle.boxes[k]);
    }
    EXPECT_TRUE(hull.min_x == cycle.hull.min_x && hull.min_y == cycle.hull.min_y && hull.max_x == cycle.hull.max_x &&
                hull.max_y == cycle.hull.max_y)
        << c.name << ": the hull is not the union of the phases' boxes";
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ShipCycleOf,
    testing::Values(CycleCase{"GliderSouthEast", GLIDER_SE, 4, 1, 1},
                    CycleCase{"GliderNorthWest", GLIDER_NW, 4, -1, -1},
                    CycleCase{"LwssWest", LWSS_W, 4, -2, 0},
                    CycleCase{"MwssWest", MWSS_W, 4, -2, 0},
                    CycleCase{"HwssWest", HWSS_W, 4, -2, 0},
                    CycleCase{"GliderPair", GLIDER_PAIR, 4, -1, 1},
                    CycleCase{"BlockStays", BLOCK, 0, 0, 0},
                    CycleCase{"BlinkerStays", BLINKER, 0, 0, 0},
                    CycleCase{"RPentominoNeverComesBack", R_PENTOMINO, 0, 0, 0},
                    CycleCase{"DiagonalDies", drawn({"*", ".*", "..*"}), 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The glider kinds are the glider table's: phase k of kind d is the
// reference's generation k of its phase 0, and each kind flies its way.
TEST(GliderKinds, AreTheGlidersOwnCycles) {
    const ShipCycle* kinds = glider_kinds();
    for (int d = 0; d < GLIDER_KINDS; ++d) {
        const ShipCycle& c = kinds[d];
        ASSERT_EQ(c.period, 4) << "kind " << d;
        EXPECT_EQ(std::abs(c.dx), 1) << "kind " << d;
        EXPECT_EQ(std::abs(c.dy), 1) << "kind " << d;
        Cells start;
        for (const LivePoint& p : c.cells[0]) start.push_back({p.x, p.y});
        for (int k = 0; k < 4; ++k) {
            Cells phase;
            for (const LivePoint& p : c.cells[k]) phase.push_back({p.x, p.y});
            EXPECT_EQ(sorted_cells(phase), reference(start, k)) << "kind " << d << ", phase " << k;
        }
        EXPECT_EQ(sorted_cells(moved(start, c.dx, c.dy)), reference(start, 4)) << "kind " << d;
    }
}

// Ships that can never meet, and ships that will: flying apart or side by
// side at the same speed, head on, or side by side too close.
struct PairCase {
    const char* name;
    Cells a, b;  // at their places
    bool clear;  // they can never come within reach of each other
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class ShipPair : public testing::TestWithParam<PairCase> {};

TEST_P(ShipPair, IsClearOnlyWhenTheyNeverMeet) {
    const PairCase& c = GetParam();
    ShipCycle ka, kb;
    const ShipShape sa = shape_of_cells(c.a), sb = shape_of_cells(c.b);
    ASSERT_TRUE(ship_cycle(sa, &ka) && ship_cycle(sb, &kb)) << c.name;
    const FlyingShip a{0, 0, sa.corner.x, sa.corner.y, true}, b{0, 0, sb.corner.x, sb.corner.y, true};
    EXPECT_EQ(pair_clear(ka, a, kb, b), c.clear) << c.name;
    EXPECT_EQ(pair_clear(kb, b, ka, a), c.clear) << c.name << ", the other way round";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShipPair,
    testing::Values(PairCase{"GlidersFlyingApart", GLIDER_NW, moved(GLIDER_SE, 10, 10), true},
                    PairCase{"GlidersHeadOn", GLIDER_SE, moved(GLIDER_NW, 40, 40), false},
                    PairCase{"GlidersSideBySide", GLIDER_SE, moved(GLIDER_SE, -6, 2), true},
                    PairCase{"GlidersSideBySideTouching", GLIDER_SE, moved(GLIDER_SE, -3, 1), false},
                    PairCase{"LwssesHeadOn", LWSS_E, moved(LWSS_W, 40, 0), false},
                    PairCase{"LwssesFlyingApart", LWSS_W, moved(LWSS_E, 14, 0), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A block clears a ship only where pair_clear holds for it and each ship of
// the block, however long after the block was made: blocks of ships alike
// and of mixed kinds, at random places and phases, made of ships or joined
// from two blocks made earlier, against ships of every kind.
TEST(ShipBlock, ClearsOnlyWhereEveryShipIsClear) {
    std::vector<ShipCycle> kinds(glider_kinds(), glider_kinds() + GLIDER_KINDS);
    for (const Cells& ship : {LWSS_W, LWSS_E}) {
        ASSERT_TRUE(ship_cycle(shape_of_cells(ship), &kinds.emplace_back()));
    }
    uint64_t state = 20270103;
    auto next = [&state](int64_t n) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int64_t>((state >> 33) % static_cast<uint64_t>(n));
    };
    auto ship_of_kind = [&](int k, int64_t spread, int64_t at) {
        FlyingShip s{k, static_cast<int>(next(kinds[k].period)), next(spread) - spread / 2, next(spread) - spread / 2,
                     true};
        s.at = at;
        return s;
    };
    int cleared = 0;
    for (int trial = 0; trial < 30000; ++trial) {
        const bool joined = trial % 3 == 0;
        const int alike = static_cast<int>(next(static_cast<int64_t>(kinds.size())));
        std::vector<FlyingShip> ships;
        // A block of a few ships made at `at`.
        auto made_at = [&](int64_t at) {
            ShipBlock block;
            block.at = at;
            for (int i = 1 + static_cast<int>(next(6)); i > 0; --i) {
                const int k = trial % 4 == 0 ? static_cast<int>(next(static_cast<int64_t>(kinds.size()))) : alike;
                ships.push_back(ship_of_kind(k, 40, at));
                block_add(&block, kinds[k], ships.back());
            }
            return block;
        };
        ShipBlock block = made_at(next(100));
        if (joined) {
            const ShipBlock later = made_at(block.at + next(50));
            ShipBlock group;
            group.at = later.at + next(50);
            block_join(&group, block);
            block_join(&group, later);
            block = group;
        }
        const int64_t t = block.at + next(200);
        const FlyingShip s = ship_of_kind(static_cast<int>(next(static_cast<int64_t>(kinds.size()))), 80, t);
        if (!block_clear(block, kinds[s.kind], s, t)) continue;
        ++cleared;
        for (FlyingShip other : ships) {
            ship_at(kinds[other.kind], &other, t);
            EXPECT_TRUE(pair_clear(kinds[other.kind], other, kinds[s.kind], s)) << "trial " << trial;
        }
    }
    EXPECT_GT(cleared, 3000);
}

// The gliders a gun leaves, 30 generations apart, make a block that clears
// the glider taken off two after its last: a long stream is passed over a
// block at a time.
TEST(ShipBlock, ClearsTheGliderBehindAStream) {
    const ShipCycle* gliders = glider_kinds();
    int se = 0;
    while (gliders[se].dx != 1 || gliders[se].dy != 1) ++se;
    const int64_t made = 30 * static_cast<int64_t>(SHIP_BLOCK - 1);
    ShipBlock block;
    block.at = made;
    for (int64_t i = 0; i < static_cast<int64_t>(SHIP_BLOCK); ++i) {
        FlyingShip s{se, 0, 0, 0, true};
        s.at = 30 * i;
        ship_at(gliders[se], &s, made);
        block_add(&block, gliders[se], s);
    }
    FlyingShip behind{se, 0, 0, 0, true};
    behind.at = made + 60;
    EXPECT_TRUE(block_clear(block, gliders[se], behind, behind.at));
    EXPECT_TRUE(block.alike);
}

// --- Things that move ------------------------------------------------------------

struct MoverCase {
    const char* name;
    Cells cells;
    int64_t dx, dy;  // move per four generations
    Pt at;           // where the run starts
};

void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }

class LifeBoardMover : public testing::TestWithParam<MoverCase> {};

TEST_P(LifeBoardMover, IsExactlyWhereItsCycleTakesIt) {
    // 2000 generations are 500 periods; the three generations after it check
    // the phase as well as the place.
    const MoverCase& c = GetParam();
    const Cells start = moved(c.cells, c.at.x, c.at.y);
    for (int64_t n = 2000; n < 2004; ++n) {
        const Cells expected = moved(reference(start, n % 4), n / 4 * c.dx, n / 4 * c.dy);
        EXPECT_EQ(evolved(start, n), expected) << c.name << " after " << n << " generations";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ships, LifeBoardMover,
    testing::Values(MoverCase{"GliderSouthEast", GLIDER_SE, 1, 1, {0, 0}},
                    MoverCase{"GliderNorthWest", GLIDER_NW, -1, -1, {0, 0}},
                    MoverCase{"GliderNorthEast", GLIDER_NE, 1, -1, {0, 0}},
                    MoverCase{"GliderSouthWest", GLIDER_SW, -1, 1, {0, 0}},
                    MoverCase{"GliderFarNegative", GLIDER_NW, -1, -1, {-50000000, -50000000}},
                    MoverCase{"GliderFarPositive", GLIDER_SE, 1, 1, {50000000, 49999999}},
                    MoverCase{"LwssWest", LWSS_W, -2, 0, {0, 0}},
                    MoverCase{"LwssEastFar", LWSS_E, 2, 0, {-50000000, 50000000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
