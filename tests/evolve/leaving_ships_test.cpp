// Ships that leave a run and come back (leaving_ships.h): gliders and
// spaceships taken off the board, met again by each other or by what stays,
// put back in time, run through board_evolve against the reference.
#include "leaving_ships.h"

#include <gtest/gtest.h>

#include <string>

#include "life_board_checks.h"

namespace {

class LifeBoardScenario : public testing::TestWithParam<Scenario> {};

TEST_P(LifeBoardScenario, MatchesTheReference) {
    expect_scenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Flights, LifeBoardScenario,
    testing::Values(
        // Gliders that fly some 800 generations before they meet.
        Scenario{"GlidersHeadOnLeaveDebris", {GLIDER_SE, moved(GLIDER_NW, 803, 798)},
                 {1000, 1700, 2000}, true},
        Scenario{"GlidersHeadOnAnnihilate", {GLIDER_SE, moved(GLIDER_NW, 800, 800)},
                 {1500, 1700, 2001}, true},
        Scenario{"GlidersCrossAtRightAngles", {GLIDER_SE, moved(GLIDER_NE, 0, 799)},
                 {1000, 1700, 2000}, true},
        Scenario{"GlidersCrossIntoABeehive", {GLIDER_SE, moved(GLIDER_NE, -3, 798)},
                 {1700, 2002}, true},
        Scenario{"GlidersFlyInParallel", {GLIDER_SE, moved(GLIDER_SE, -6, 2)},
                 {1000, 2001}, false},
        // A glider that flies some 600 generations into a block.
        Scenario{"GliderDestroyedByBlock", {GLIDER_SE, moved(BLOCK, 594, 600)},
                 {2000, 2600, 2601}, true},
        Scenario{"GliderAndBlockReact", {GLIDER_SE, moved(BLOCK, 596, 600)},
                 {2400, 2600, 3001}, true},
        Scenario{"GliderAndBlockAnnihilate", {GLIDER_SE, moved(BLOCK, 600, 600)},
                 {2600}, true},
        Scenario{"GliderGrazesBlock", {GLIDER_SE, moved(BLOCK, 606, 600)}, {2000, 2600}, false},
        Scenario{"GliderHitsBlockBehindBlinker",
                 {GLIDER_SE, moved(BLINKER, -8, -8), moved(BLOCK, 596, 600)},
                 {2600, 2601}, true},
        Scenario{"GliderHitsBlockNearFar",
                 {moved(GLIDER_SE, -50000000, -50000000), moved(BLOCK, -49999406, -49999400)},
                 {2600}, true},
        // A lightweight spaceship never settles; it runs into a glider that
        // has long left.
        Scenario{"LwssHitsFlyingGlider", {GLIDER_SE, moved(LWSS_W, 897, 300)},
                 {1000, 1600, 1601}, true},
        // A reaction that settles into still lifes and blinkers while its
        // gliders fly off, one of which hits a block some 500 cells away.
        Scenario{"RPentomino", {R_PENTOMINO}, {1102, 1103, 1500, 2000, 2001}, false},
        Scenario{"RPentominoGliderHitsBlock", {R_PENTOMINO, moved(BLOCK, 563, -585)},
                 {2000, 2700}, true},
        Scenario{"RPentominoBesidePulsar", {R_PENTOMINO, moved(PULSAR, -170, 150)},
                 {1500, 1501, 1502, 1503, 1504, 1505}, false},
        // Ships flying side by side, which fly off as one, then (with
        // something in their way) come back onto the board to meet it.
        Scenario{"GliderPairLeavesBlock", {GLIDER_PAIR, moved(BLOCK, 12, -10)},
                 {100, 1000, 4000, 4001, 4002, 4003, 10000}, false},
        Scenario{"GliderPairHitsBlock", {GLIDER_PAIR, moved(BLOCK, -300, 304)},
                 {1000, 1300, 1500, 2000}, true},
        Scenario{"LwssPairSideBySide", {LWSS_W, moved(LWSS_W, 0, 6), moved(BLOCK, 20, 2)},
                 {1000, 1001, 3002}, false},
        Scenario{"MwssBesideHwssHitBlock", {MWSS_W, moved(HWSS_W, 0, 7), moved(BLOCK, -400, 6)},
                 {500, 900, 1200}, true},
        Scenario{"LwssMeetsGliderPair", {moved(LWSS_W, 4, 12), GLIDER_PAIR}, {600, 1503}, true},
        // A gun's stream, more than SHIP_BLOCK gliders in flight, that
        // meets a glider head on: the debris sends ships of its own
        // across the stream.
        Scenario{"GunStreamMeetsGlider", {GOSPER_GUN, moved(GLIDER_NW, 1213, 1200)}, {2400, 4000}, true},
        // A period above the longest the board jumps over.
        Scenario{"PentadecathlonAndGlider", {TEN_IN_A_ROW, moved(GLIDER_SE, 12, 6)},
                 {1000, 2999, 3007}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
