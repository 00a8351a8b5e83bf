// The period board_evolve reports of its result (result_period.h): the
// least one where the run knows it, never back where it jumped with ships
// flying away, and what a look past the result finds.
#include "result_period.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "life_board_checks.h"

namespace {

struct PeriodCase {
    const char* name;
    Cells start;
    int64_t generations;
    int period;  // what the run reports: 0 where it does not know
    int ahead = 0;  // generations the run may look past its result
};

// The generations over which a result that never comes back is checked.
constexpr int NEVER_BACK_CHECKED = 12;

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class LifeBoardPeriod : public testing::TestWithParam<PeriodCase> {};

// The cells moved so that their box starts at the origin.
Cells from_corner(const Cells& cells) {
    if (cells.empty()) return cells;
    Pt corner = cells.front();
    for (const Pt& p : cells) corner = {std::min(corner.x, p.x), std::min(corner.y, p.y)};
    return moved(cells, -corner.x, -corner.y);
}

// A period reported is the least one after which the result comes back,
// moved or not, and it comes back unmoved then; a result reported never to
// come back does not, moved or not.
TEST_P(LifeBoardPeriod, IsTheLeastPeriodOfTheResult) {
    const PeriodCase& c = GetParam();
    std::vector<LivePoint> board;
    for (const Pt& p : c.start) board.push_back({p.x, p.y});
    int period = -1;
    ASSERT_TRUE(board_evolve(&board, c.generations, nullptr, nullptr, &period, c.ahead)) << c.name;
    Cells result;
    for (const LivePoint& p : board) result.push_back({p.x, p.y});
    result = sorted_cells(result);
    EXPECT_EQ(result, reference(c.start, c.generations)) << c.name;
    EXPECT_EQ(period, c.period) << c.name;
    if (period == RESULT_NEVER_BACK || period == RESULT_NOT_WITHIN) {
        const int checked = period == RESULT_NEVER_BACK ? NEVER_BACK_CHECKED : c.ahead;
        for (int j = 1; j <= checked; ++j) {
            EXPECT_NE(from_corner(reference(result, j)), from_corner(result)) << c.name << " comes back after " << j;
        }
        return;
    }
    if (period <= 0) return;
    for (int j = 1; j < period; ++j) {
        EXPECT_NE(from_corner(reference(result, j)), from_corner(result)) << c.name << " comes back after " << j;
    }
    EXPECT_EQ(reference(result, period), result) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Results, LifeBoardPeriod,
    testing::Values(PeriodCase{"Block", BLOCK, 100, 1}, PeriodCase{"Blinker", BLINKER, 101, 2},
                    PeriodCase{"Pulsar", PULSAR, 50, 3},
                    PeriodCase{"PulsarAndBlinker", joined({PULSAR, moved(BLINKER, -8, 6)}), 200, 6},
                    // Longer periods are looked for once a run is long.
                    PeriodCase{"PentadecathlonEarly", TEN_IN_A_ROW, 400, 0},
                    PeriodCase{"PentadecathlonLate", TEN_IN_A_ROW, 1500, 15},
                    // Ships alone come back moved, which the run does not
                    // tell; ships flying away from what stays never come
                    // back, once the run has jumped.
                    PeriodCase{"Glider", GLIDER_SE, 100, 0},
                    PeriodCase{"BlinkerAndGlider", joined({BLINKER, moved(GLIDER_SE, 4, 3)}), 300, RESULT_NEVER_BACK},
                    PeriodCase{"BlinkerAndGliderBeforeTheJump", joined({BLINKER, moved(GLIDER_SE, 4, 3)}), 5, 0},
                    PeriodCase{"RPentominoReacting", R_PENTOMINO, 50, 0},
                    PeriodCase{"RPentominoSettled", R_PENTOMINO, 2000, RESULT_NEVER_BACK},
                    // Looking past the result: a blinker made in the last
                    // generation, once the look reaches its period; a
                    // reaction, alone and with a glider flown off; a glider
                    // still on the board, which comes back moved.
                    PeriodCase{"BlinkerMadeLastLookedPast", drawn({"***.....*"}), 1, 2, 2},
                    PeriodCase{"BlinkerMadeLastLookedPastTooLittle", drawn({"***.....*"}), 1, RESULT_NOT_WITHIN, 1},
                    PeriodCase{"RPentominoReactingLookedPast", R_PENTOMINO, 50, RESULT_NOT_WITHIN, 4},
                    PeriodCase{"RPentominoAndItsGliderLookedPast", R_PENTOMINO, 400, RESULT_NOT_WITHIN, 12},
                    // Gliders just flown off, put back for the look.
                    PeriodCase{"RPentominoAndNearGlidersLookedPast", R_PENTOMINO, 200, RESULT_NOT_WITHIN, 12},
                    PeriodCase{"GliderOnTheBoardLookedPast", GLIDER_SE, 2, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A gun's glider stream stays off the board past the result too: the look
// runs on as the run did, and tells that the gun's result does not come
// back, where a board holding the whole stream (1,500 cells along the
// diagonal) would have outgrown its window and told nothing.
TEST(LifeBoardPeriodAhead, GunStreamStaysOffForTheLook) {
    constexpr int64_t generations = 6000;
    constexpr int ahead = MAX_LOOK_AHEAD;
    std::vector<LivePoint> cells, without;
    for (const Pt& p : GOSPER_GUN) cells.push_back({p.x, p.y});
    without = cells;
    int period = 0;
    ASSERT_TRUE(board_evolve(&cells, generations, nullptr, nullptr, &period, ahead));
    ASSERT_TRUE(board_evolve(&without, generations));
    EXPECT_EQ(period, RESULT_NOT_WITHIN);
    auto sorted = [](std::vector<LivePoint> v) {
        Cells c;
        for (const LivePoint& p : v) c.push_back({p.x, p.y});
        return sorted_cells(c);
    };
    const Cells result = sorted(cells);
    EXPECT_EQ(result, sorted(without));
    // One glider for every 30 generations, less those still forming.
    EXPECT_GE(result.size(), GOSPER_GUN.size() + 5 * (generations / 30 - 2));
    for (int j = 1; j <= ahead; ++j) {
        EXPECT_NE(from_corner(reference(result, j)), from_corner(result)) << "comes back after " << j;
    }
}

}  // namespace
