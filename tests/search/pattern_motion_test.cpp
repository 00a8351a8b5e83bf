/*
 * Checks pattern_motion, which finds after how many generations a Life pattern comes back to its
 * shape and how far it has moved by then, and motion_at, which places a step count in that cycle.
 * Drawn rows become points through picture and points, and known objects supply the expected
 * period, move and cycle length. Patterns with no cycle to find must be refused.
 */
#include "pattern_motion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell_fixtures.h"

namespace {

std::vector<LivePoint> points(const std::vector<Pos>& cells) {
    std::vector<LivePoint> out;
    for (const Pos& p : cells) out.push_back({p.x, p.y});
    return out;
}

struct MotionCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t period;
    // The move over one whole period, not per generation, with y growing downwards: the glider
    // going down and right has 1, 1 after its 4 generations.
    int64_t dx, dy;
};

class PatternMotionOf : public testing::TestWithParam<MotionCase> {};

// Known Life facts: what each object does on its own.
TEST_P(PatternMotionOf, FindsPeriodAndMove) {
    const MotionCase& c = GetParam();
    PatternMotion motion;
    // The picture stands at (7, -3), away from the origin, so a move that wrongly took in the
    // pattern's position would not match the expected one.
    ASSERT_TRUE(pattern_motion(points(picture(c.rows, 7, -3)), MOTION_PERIOD_MAX, &motion));
    EXPECT_EQ(motion.period, c.period);
    EXPECT_EQ(motion.dx, c.dx);
    EXPECT_EQ(motion.dy, c.dy);
    // The cycle holds one entry for each generation of the period, the pattern as given first. The
    // assertion guards the read of entry 0 below.
    ASSERT_EQ(motion.cycle.size(), static_cast<size_t>(c.period));
    EXPECT_EQ(motion.cycle[0].size(), picture(c.rows).size());
}

INSTANTIATE_TEST_SUITE_P(
    Objects, PatternMotionOf,
    testing::Values(MotionCase{"block", {"**", "**"}, 1, 0, 0},
                    MotionCase{"empty", {"."}, 1, 0, 0},
                    MotionCase{"blinker", {"***"}, 2, 0, 0},
                    MotionCase{"toad", {".***", "***."}, 2, 0, 0},
                    MotionCase{"pulsar", {"..***...***..", ".............", "*....*.*....*", "*....*.*....*",
                                          "*....*.*....*", "..***...***..", ".............", "..***...***..",
                                          "*....*.*....*", "*....*.*....*", "*....*.*....*", ".............",
                                          "..***...***.."},
                               3, 0, 0},
                    MotionCase{"glider_down_right", {".*.", "..*", "***"}, 4, 1, 1},
                    MotionCase{"glider_up_left", {"***", "*..", ".*."}, 4, -1, -1},
                    MotionCase{"lwss_left", {".*..*", "*....", "*...*", "****."}, 4, -2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A reaction in progress, and a pattern that dies, come back to no shape.
TEST(PatternMotion, RefusesPatternsThatDoNotComeBack) {
    PatternMotion motion;
    EXPECT_FALSE(pattern_motion(points(picture({".**", "**.", ".*."})), 500, &motion));  // R-pentomino
    // A lone cell is gone after one generation. Dying out is no return, although a pattern that is
    // empty from the start has period 1.
    EXPECT_FALSE(pattern_motion(points(picture({"*"})), 50, &motion));
}

// A glider's generations 1 + n for n below 0 are its cycle moved back.
TEST(MotionAt, CountsBackwardsInWholeCycles) {
    PatternMotion motion;
    ASSERT_TRUE(pattern_motion(points(picture({".*.", "..*", "***"})), 10, &motion));
    struct Step {
        int64_t n, index, moves;
    };
    // The index must stay within 0 to 3 for negative n as well, so the division rounds down: -5 is
    // -2 cycles of 4 plus 3, giving index 3 and moves -2. Rounding towards zero would give index
    // -1.
    for (const Step& s : {Step{0, 0, 0}, Step{3, 3, 0}, Step{4, 0, 1}, Step{-1, 3, -1}, Step{-4, 0, -1},
                          Step{-5, 3, -2}, Step{-9, 3, -3}}) {
        // No case expects index -1, so an index that was left unwritten fails the check.
        int64_t index = -1, moves = -1;
        motion_at(motion, s.n, &index, &moves);
        EXPECT_EQ(index, s.index) << "n = " << s.n;
        EXPECT_EQ(moves, s.moves) << "n = " << s.n;
    }
}

}  // namespace
