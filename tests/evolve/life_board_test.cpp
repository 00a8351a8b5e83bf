// board_evolve as a whole against the brute-force reference: random soups,
// jumps over a periodic remainder to the end of a run, small and empty
// starts, and known facts of long-lived patterns.
#include "life_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "life_board_checks.h"
#include "life_step.h"

namespace {

// --- The reference itself ---------------------------------------------------------

TEST(LifeBoardReference, AgreesWithTheCellTableStep) {
    // Everything below trusts the reference, so it is checked first against
    // the system's own per-cell step.
    std::mt19937 rng(41);
    Cells start;
    for (int64_t y = 0; y < 16; ++y) {
        for (int64_t x = 0; x < 16; ++x) {
            if (rng() % 100 < 40) start.push_back({x - 8, y - 3});
        }
    }
    TestTable t;
    for (const Pt& p : start) {
        cell_put(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 1, 1, t.b(), CELL_BUCKETS);
    }
    Cells live = sorted_cells(start);
    for (int32_t g = 1; g <= 120; ++g) {
        life_step(g, t.b(), CELL_BUCKETS);
        cells_clear(g, t.b(), CELL_BUCKETS);
        live = reference(live, 1);
        Cells stepped;
        for (const Pos& p : layer_cells(t.b(), CELL_BUCKETS, g + 1)) stepped.push_back({p.x, p.y});
        ASSERT_EQ(live, sorted_cells(stepped)) << "generation " << g << " of " << shown(start);
    }
}

// --- Soups --------------------------------------------------------------------------

struct SoupCase {
    const char* name;
    int32_t width, height;
    unsigned density;  // percent of live cells
    int64_t x, y;      // top left corner
    uint32_t seed;
    int64_t generations;  // the last count compared
};

// Test names, not bytes, in listings.
void PrintTo(const SoupCase& c, std::ostream* os) { *os << c.name; }

Cells soup(const SoupCase& c) {
    std::mt19937 rng(c.seed);
    // Drawn at the origin, then moved, to reach beyond the table's coordinates.
    Cells cells = widened(::soup(rng, c.width, c.height, c.density, 0, 0), c.x, c.y);
    // Any order: the board must not depend on being given sorted cells.
    std::shuffle(cells.begin(), cells.end(), rng);
    return cells;
}

class LifeBoardSoup : public testing::TestWithParam<SoupCase> {};

TEST_P(LifeBoardSoup, MatchesTheReferenceAtEveryCheckpoint) {
    const SoupCase& c = GetParam();
    const Cells start = soup(c);
    const int64_t checkpoints[] = {0, 1, 2, 3, 4, 5, 7, 8, 13, 21, 34, 55, 89, 144, 233, 300, 377};
    Cells live = sorted_cells(start);
    int64_t g = 0;
    for (int64_t n : checkpoints) {
        if (n > c.generations) break;
        live = reference(live, n - g);
        g = n;
        ASSERT_EQ(evolved(start, n), live) << shown(start) << ", n = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Soups, LifeBoardSoup,
    testing::Values(SoupCase{"Tiny4x4", 4, 4, 60, 0, 0, 1, 377},
                    SoupCase{"Dense8x8", 8, 8, 70, -3, -3, 2, 377},
                    SoupCase{"Half10x10", 10, 10, 50, 5, -9, 3, 377},
                    SoupCase{"Sparse16x16", 16, 16, 15, -8, -8, 4, 377},
                    SoupCase{"Mid20x20", 20, 20, 37, 0, 0, 5, 377},
                    SoupCase{"Wide32x8", 32, 8, 40, -16, 100, 6, 377},
                    SoupCase{"Tall6x40", 6, 40, 45, 63, -20, 7, 377},
                    SoupCase{"Mid32x32", 32, 32, 33, -17, -15, 8, 300},
                    SoupCase{"Big40x40", 40, 40, 35, -20, -20, 9, 300},
                    SoupCase{"Dense40x40", 40, 40, 60, 11, 13, 10, 233},
                    SoupCase{"Far50M", 24, 24, 37, 50000000, 50000000, 11, 377},
                    SoupCase{"FarNegative50M", 28, 20, 40, -50000014, -49999990, 12, 377},
                    SoupCase{"FarMixedSigns", 16, 16, 45, 49999995, -50000003, 13, 377},
                    SoupCase{"AcrossZero", 12, 12, 50, -6, -6, 14, 377},
                    SoupCase{"BeyondInt32", 20, 20, 40, 1000000000000, -1000000000000, 15, 300}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Jumps over a periodic remainder ------------------------------------------------

struct Flyer {
    Cells cells;
    int64_t dx, dy;  // move per four generations
};

struct JumpCase {
    const char* name;
    Cells ash;                   // oscillators that stay
    int64_t period;              // the ash's period
    std::vector<Flyer> gliders;  // fly away from the ash and from each other
    std::vector<int64_t> ends;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class LifeBoardJump : public testing::TestWithParam<JumpCase> {};

TEST_P(LifeBoardJump, LandsOnThePhaseOfTheEnd) {
    const JumpCase& c = GetParam();
    Cells start = c.ash;
    for (const Flyer& f : c.gliders) start = joined({start, f.cells});
    auto expected = [&](int64_t n) {
        Cells cells = reference(c.ash, n % c.period);
        for (const Flyer& f : c.gliders) {
            cells = joined({cells, moved(reference(f.cells, n % 4), n / 4 * f.dx, n / 4 * f.dy)});
        }
        return cells;
    };
    // The gliders leave without touching anything.
    ASSERT_EQ(reference(start, 120), expected(120)) << c.name;

    for (int64_t n : c.ends) EXPECT_EQ(evolved(start, n), expected(n)) << c.name << ", n = " << n;
}

// Every phase of a period 6 remainder against a glider's period 4, then far out.
const std::vector<int64_t> JUMP_ENDS = {100,  999,  1000,  1001,  1002,   1003,   1004,
                                        1005, 1006, 1007,  1008,  1009,   1010,   1011,
                                        4001, 4002, 60003, 60004, 999999, 1000000, 1000001};

// Two billion generations: a run that did not jump would not end.
const std::vector<int64_t> LONG_JUMP_ENDS = {1000, 1001, 2999, 2000000001, 2000000007};

INSTANTIATE_TEST_SUITE_P(
    Remainders, LifeBoardJump,
    testing::Values(
        JumpCase{"BlinkerAndGlider", BLINKER, 2, {{moved(GLIDER_SE, 4, 3), 1, 1}}, JUMP_ENDS},
        JumpCase{"PulsarAndGlider", PULSAR, 3, {{moved(GLIDER_NE, 15, -5), 1, -1}}, JUMP_ENDS},
        JumpCase{"BlinkerPulsarAndGlider", joined({PULSAR, moved(BLINKER, -8, 6)}), 6,
                 {{moved(GLIDER_SW, -4, 16), -1, 1}}, JUMP_ENDS},
        JumpCase{"BlockAndTwoGliders", BLOCK, 1,
                 {{moved(GLIDER_NW, -6, -6), -1, -1}, {moved(GLIDER_SE, 5, 5), 1, 1}}, JUMP_ENDS},
        JumpCase{"BlinkerAndFourGliders", moved(BLINKER, 0, 1), 2,
                 {{moved(GLIDER_NW, -6, -6), -1, -1},
                  {moved(GLIDER_SE, 6, 6), 1, 1},
                  {moved(GLIDER_NE, 6, -6), 1, -1},
                  {moved(GLIDER_SW, -6, 6), -1, 1}},
                 JUMP_ENDS},
        JumpCase{"FarBlinkerAndGlider", moved(BLINKER, -50000000, 50000000), 2,
                 {{moved(GLIDER_NW, -50000005, 49999995), -1, -1}}, JUMP_ENDS},
        // Two gliders flying the same way too close for a bound on their
        // boxes to tell them apart, though they never meet.
        JumpCase{"BlinkerAndGlidersInParallel", BLINKER, 2,
                 {{moved(GLIDER_SE, 4, 3), 1, 1}, {moved(GLIDER_SE, 10, 1), 1, 1}}, LONG_JUMP_ENDS},
        // Periods above a blinker's and a pulsar's together: one looked for
        // from the start, one only once the run has gone on for long.
        JumpCase{"FigureEightAndGlider", FIGURE_EIGHT, 8, {{moved(GLIDER_SE, 9, 7), 1, 1}}, JUMP_ENDS},
        JumpCase{"PentadecathlonAndGlider", reference(TEN_IN_A_ROW, 45), 15, {{moved(GLIDER_SE, 12, 6), 1, 1}},
                 LONG_JUMP_ENDS}),
    [](const auto& info) { return std::string(info.param.name); });
// --- Small cases --------------------------------------------------------------------

TEST(LifeBoard, NoGenerationsLeaveTheCells) {
    const Cells start = soup({"", 12, 12, 40, -5, 7, 21, 0});
    for (int64_t n : {0, -1, -1000}) {
        EXPECT_EQ(evolved(start, n), sorted_cells(start)) << "n = " << n;
    }
}

TEST(LifeBoard, EmptyStaysEmpty) {
    for (int64_t n : {-1, 0, 1, 2, 1000}) EXPECT_TRUE(evolved({}, n).empty()) << "n = " << n;
}

TEST(LifeBoard, DiehardDiesOutAfter130Generations) {
    EXPECT_EQ(evolved(DIEHARD, 129), reference(DIEHARD, 129));
    EXPECT_FALSE(evolved(DIEHARD, 129).empty());
    for (int64_t n : {130, 131, 500, 100000}) EXPECT_TRUE(evolved(DIEHARD, n).empty()) << "n = " << n;
    EXPECT_TRUE(evolved(moved(DIEHARD, -50000000, -50000000), 130).empty());
}

TEST(LifeBoard, LoneCellsDieAtOnce) {
    const Cells scattered = {{0, 0}, {5, 5}, {-40, 3}, {2, 0}};
    EXPECT_TRUE(evolved(scattered, 1).empty());
    EXPECT_TRUE(evolved(scattered, 7).empty());
}

// --- Known facts -----------------------------------------------------------------------

TEST(LifeBoard, RPentominoSettlesAt116WithSixGliders) {
    EXPECT_EQ(evolved(R_PENTOMINO, 1102).size(), 118u);
    EXPECT_EQ(evolved(R_PENTOMINO, 1103).size(), 116u);
    const Cells at2000 = evolved(R_PENTOMINO, 2000);
    EXPECT_EQ(at2000.size(), 116u);
    EXPECT_EQ(glider_count(at2000), 6);
    EXPECT_EQ(evolved(R_PENTOMINO, 10000).size(), 116u);
}

TEST(LifeBoard, AcornSettlesAt633WithThirteenGliders) {
    EXPECT_EQ(evolved(ACORN, 5205).size(), 635u);
    const Cells settled = evolved(ACORN, 5206);
    EXPECT_EQ(settled.size(), 633u);
    const Cells at6000 = evolved(ACORN, 6000);
    EXPECT_EQ(at6000.size(), 633u);
    EXPECT_EQ(glider_count(at6000), 13);
    // The last 794 generations by the reference, from the settled pattern.
    EXPECT_EQ(at6000, reference(settled, 794));
    // Stopping on the way changes nothing, also when the second run starts
    // with gliders already far out.
    EXPECT_EQ(evolved(evolved(ACORN, 1000), 5000), at6000);
}

TEST(LifeBoard, AcornMatchesTheReferenceWhileItGrows) {
    Cells live = ACORN;
    int64_t g = 0;
    for (int64_t n : {100, 400, 700, 1000}) {
        live = reference(live, n - g);
        g = n;
        EXPECT_EQ(evolved(ACORN, n), live) << "n = " << n;
    }
}

}  // namespace
