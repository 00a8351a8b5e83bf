// Far parts (far_parts.h) through board_evolve: parts that lie far apart on
// boards of their own, which become one when they come within reach; and
// starts too wide for a board, where board_evolve may give up but never be
// wrong.
#include "far_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "life_board_checks.h"

namespace {

class FarPartsScenario : public testing::TestWithParam<Scenario> {};

TEST_P(FarPartsScenario, MatchesTheReference) {
    expect_scenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Flights, FarPartsScenario,
    testing::Values(
        // Parts too far apart for one board, each on its own, until one
        // part's glider reaches the other.
        Scenario{"FarPartsEachSettle", {R_PENTOMINO, moved(PULSAR, 3000, 2500)}, {1200, 1500, 1503}, false},
        Scenario{"FarPartsGliderReachesTheOther", {GLIDER_SE, moved(BLOCK, 2394, 2400)},
                 {9000, 9600, 9700}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Starts too wide for the board ----------------------------------------------------

TEST(LifeBoard, GivesUpOrIsExactOnWidelySpreadCells) {
    // Still lifes and oscillators far apart: the board may give up, but must
    // neither give a wrong answer nor try to cover the whole box.
    for (int64_t d : {3000, 1000000, 1000000000}) {
        const Cells start = joined({BLINKER, moved(BLINKER, d, d), moved(BLOCK, -d, d)});
        for (int64_t n : {1, 2, 7}) {
            const std::optional<Cells> result = attempted(start, n);
            const Cells expected = joined({reference(BLINKER, n), moved(reference(BLINKER, n), d, d),
                                           moved(BLOCK, -d, d)});
            if (result) {
                EXPECT_EQ(*result, expected) << "d = " << d << ", n = " << n;
            }
        }
    }
}

TEST(LifeBoard, GivesUpOrIsExactOnShipsFlyingApart) {
    // Spaceships that are not gliders stay on the board, which then spreads.
    const Cells start = joined({LWSS_W, moved(LWSS_E, 10, 0)});
    auto expected_at = [&](int64_t n) {
        return joined({moved(reference(LWSS_W, n % 4), -n / 4 * 2, 0),
                       moved(reference(moved(LWSS_E, 10, 0), n % 4), n / 4 * 2, 0)});
    };
    ASSERT_EQ(reference(start, 41), expected_at(41)) << "the ships touch";
    for (int64_t n : {400, 4000, 20000}) {
        const std::optional<Cells> result = attempted(start, n);
        const Cells expected = expected_at(n);
        if (result) {
            EXPECT_EQ(*result, expected) << "n = " << n;
        }
    }
}

}  // namespace
