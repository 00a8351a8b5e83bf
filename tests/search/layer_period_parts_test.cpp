// The period search of a layer that falls into parts far apart, each
// stepped in its own picture, against the stepping loop in the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "layer_period.h"
#include "life_step.h"
#include "shifted_cells.h"

namespace {

constexpr int N = 256;
constexpr int32_t BASE = 7;

LayerPeriod by_steps(Cell* table[], int max_period) {
    LayerPeriod found{0, 0, 0, cells_count(table, N, BASE)};
    for (int32_t j = 1; j <= max_period; ++j) {
        life_step(BASE + j - 1, table, N);
        if (cells_same_shifted(BASE, BASE + j, table, N, &found.dx, &found.dy)) {
            found.period = j;
            break;
        }
    }
    return found;
}

void expect_same_as_steps(const std::vector<Pos>& cells, int max_period, const std::string& what) {
    TestTable table;
    put_cells(table.b(), N, BASE, cells);
    LayerPeriod fast{-1, -1, -1, -1};
    ASSERT_TRUE(layer_period(BASE, max_period, table.b(), N, &fast)) << what;
    std::vector<LivePoint> points;
    for (const Pos& p : cells) points.push_back({p.x, p.y});
    LayerPeriod from_points{-2, -2, -2, -2};
    ASSERT_TRUE(points_period(points, max_period, &from_points)) << what;
    const LayerPeriod slow = by_steps(table.b(), max_period);
    EXPECT_EQ(fast.period, slow.period) << what;
    EXPECT_EQ(fast.dx, slow.dx) << what;
    EXPECT_EQ(fast.dy, slow.dy) << what;
    EXPECT_EQ(fast.population, slow.population) << what;
    EXPECT_EQ(from_points.period, slow.period) << what;
    EXPECT_EQ(from_points.dx, slow.dx) << what;
    EXPECT_EQ(from_points.dy, slow.dy) << what;
}

}  // namespace

TEST(LayerPeriod, LayersInFarPartsAgreeWithSteppingTheTable) {
    // Pieces a few cells to far apart, in rows, columns and both: some
    // close enough to meet, some far enough to be stepped apart.
    // Small pieces that settle, oscillate, move or grow.
    const std::vector<std::vector<std::string>> PIECES = {
        {"**", "**"},          {"***"},         {".*.", "..*", "***"}, {"***", "*..", ".*."},
        {"*..", "*.*", "**."}, {".**", "**.", ".*."}, {"**"},      {".*", "*.*", ".*"},
    };
    std::mt19937 rng(20261224);
    for (int trial = 0; trial < 400; ++trial) {
        const int pieces = 2 + static_cast<int>(rng() % 5);
        std::vector<Pos> cells;
        int32_t x = static_cast<int32_t>(rng() % 200) - 100, y = static_cast<int32_t>(rng() % 200) - 100;
        for (int i = 0; i < pieces; ++i) {
            const std::vector<std::string>& piece = PIECES[rng() % PIECES.size()];
            for (const Pos& p : picture(piece, x, y)) cells.push_back(p);
            const int32_t step = 6 + static_cast<int32_t>(rng() % 10) + (rng() % 4 == 0 ? 60 : 0);
            switch (rng() % 4) {
                case 0: y += step; break;
                case 1: x += step; break;
                case 2: x += step, y += step; break;
                default: x -= step, y += step; break;
            }
        }
        if (trial % 5 == 0) {
            // The same glider again further down its own path.
            const int32_t far = 40 + static_cast<int32_t>(rng() % 60);
            cells = picture(PIECES[2], x, y);
            for (const Pos& p : picture(PIECES[2], x + far, y + far)) cells.push_back(p);
            if (trial % 10 == 0) {
                for (const Pos& p : picture(PIECES[0], x - far, y + 2 * far)) cells.push_back(p);
            }
        }
        std::string what = "parts ";
        what += std::to_string(trial);
        expect_same_as_steps(cells, 1 + trial % 6, what);
        if (HasFailure()) return;
    }
}
