// The glider table (glider_cycle.h) against the reference: each phase's
// next is its generation one on, its box moved as the table says, and
// only the sixteen glider pictures are found as gliders.
#include "glider_cycle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "life_board_checks.h"

namespace {

// The cells of a 3 x 3 picture, its box's corner at (x, y).
Cells cells_of(uint16_t picture, int64_t x, int64_t y) {
    Cells cells;
    for (int i = 0; i < 9; ++i) {
        if ((picture >> i & 1) != 0) cells.push_back({x + i % 3, y + i / 3});
    }
    return sorted_cells(cells);
}

TEST(GliderPhases, StepToTheirNextPhaseWhereTheTableSays) {
    const GliderPhase* phases = glider_phases();
    std::set<uint16_t> pictures;
    for (int k = 0; k < GLIDER_PHASES; ++k) {
        const GliderPhase& p = phases[k];
        pictures.insert(p.picture);
        EXPECT_EQ(glider_phase_of(p.picture), k) << "phase " << k;
        ASSERT_LT(p.next, GLIDER_PHASES) << "phase " << k;
        const GliderPhase& next = phases[p.next];
        EXPECT_EQ(cells_of(next.picture, p.dx, p.dy), reference(cells_of(p.picture, 0, 0), 1)) << "phase " << k;
        // The box moves with the flight or not at all, and the flight is kept.
        EXPECT_TRUE(p.dx == 0 || p.dx == p.sx) << "phase " << k;
        EXPECT_TRUE(p.dy == 0 || p.dy == p.sy) << "phase " << k;
        EXPECT_EQ(next.sx, p.sx) << "phase " << k;
        EXPECT_EQ(next.sy, p.sy) << "phase " << k;
    }
    EXPECT_EQ(pictures.size(), static_cast<size_t>(GLIDER_PHASES));
    // Every other picture of 3 x 3 is none.
    for (uint32_t picture = 0; picture < 512; ++picture) {
        if (pictures.count(static_cast<uint16_t>(picture)) == 0) {
            EXPECT_EQ(glider_phase_of(static_cast<uint16_t>(picture)), -1) << "picture " << picture;
        }
    }
}

}  // namespace
