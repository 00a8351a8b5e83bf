// Ships run through board_evolve, which takes them off the board and moves
// them by their cycle (flying_ships.h), exactly where Life takes them.
#include "flying_ships.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "life_board_checks.h"

namespace {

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
