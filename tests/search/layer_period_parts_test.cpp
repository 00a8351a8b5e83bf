// The period search of a layer that falls into parts far apart, each
// stepped in its own picture, against the stepping loop in the table.
#include <gtest/gtest.h>

#include <algorithm>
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

// Both period searches on `cells`, then the loop on them, which must agree.
// *scratch is the points search's storage, its pictures' words all ones:
// what a layer finds there may not change its answer.
void expect_same_as_steps(const std::vector<Pos>& cells, int max_period, const std::string& what,
                          PeriodScratch* scratch) {
    scratch->words.resize(std::max<size_t>(scratch->words.size(), 1 << 16));
    std::fill(scratch->words.begin(), scratch->words.end(), ~uint64_t{0});
    TestTable table;
    put_cells(table.b(), N, BASE, cells);
    LayerPeriod fast{-1, -1, -1, -1};
    ASSERT_TRUE(layer_period(BASE, max_period, table.b(), N, &fast)) << what;
    std::vector<LivePoint> points;
    for (const Pos& p : cells) points.push_back({p.x, p.y});
    LayerPeriod from_points{-2, -2, -2, -2};
    ASSERT_TRUE(points_period(points, max_period, &from_points, scratch)) << what;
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
    // Small pieces that settle, oscillate, move or grow, and small soups.
    const std::vector<std::vector<std::string>> PIECES = {
        {"**", "**"},          {"***"},         {".*.", "..*", "***"}, {"***", "*..", ".*."},
        {"*..", "*.*", "**."}, {".**", "**.", ".*."}, {"**"},      {".*", "*.*", ".*"},
    };
    std::mt19937 rng(20261224);
    PeriodScratch scratch;
    for (int trial = 0; trial < 400; ++trial) {
        // Up to 6 pieces in a walk, or up to 30; or up to 90 strewn over a
        // square, more parts than a layer is cut into.
        const bool strewn = trial % 7 == 0;
        const int pieces = 2 + static_cast<int>(rng() % (strewn ? 89 : trial % 3 == 0 ? 29 : 5));
        // Now and then pieces so far apart that the whole is too large a
        // picture, and pictured only as parts.
        const int32_t far_apart = trial % 11 == 0 ? 3000 : 60;
        std::vector<Pos> cells;
        const int32_t x0 = static_cast<int32_t>(rng() % 200) - 100, y0 = static_cast<int32_t>(rng() % 200) - 100;
        int32_t x = x0, y = y0;
        for (int i = 0; i < pieces; ++i) {
            if (strewn) x = x0 + static_cast<int32_t>(rng() % 500), y = y0 + static_cast<int32_t>(rng() % 500);
            const std::vector<std::string>& piece = PIECES[rng() % PIECES.size()];
            const std::vector<Pos> drawn = rng() % 4 == 0 ? soup(rng, 1 + static_cast<int32_t>(rng() % 8),
                                                                 1 + static_cast<int32_t>(rng() % 8),
                                                                 30 + rng() % 40, x, y)
                                                          : picture(piece, x, y);
            for (const Pos& p : drawn) cells.push_back(p);
            const int32_t step = 6 + static_cast<int32_t>(rng() % 10) + (rng() % 4 == 0 ? far_apart : 0);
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
        // Soups may overlap their neighbours: each cell once.
        std::sort(cells.begin(), cells.end(), [](const Pos& a, const Pos& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        cells.erase(std::unique(cells.begin(), cells.end(), [](const Pos& a, const Pos& b) { return a.x == b.x && a.y == b.y; }),
                    cells.end());
        std::string what = "parts ";
        what += std::to_string(trial);
        expect_same_as_steps(cells, 1 + trial % 8, what, &scratch);
        if (HasFailure()) return;
    }
}
