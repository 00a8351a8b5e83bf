// The bit board's storage against the cell table's own step: cells taken
// out and put in while a board runs, and a cleared board taking new cells
// anywhere.
#include "bit_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bit_board_checks.h"
#include "cell_fixtures.h"

namespace {

// Soups that settle into still lifes and blinkers across words and groups of
// rows, with cells taken out and put in while they run: each edit voids what
// the board knows of the generations before, which the steps after it must
// not use.
TEST(BitBoardSettled, StillAndPeriodTwoDebrisWithEditsMatchTheCellTable) {
    std::mt19937 rng(20261225);
    bool period_one = false, period_two = false;
    for (int trial = 0; trial < 80; ++trial) {
        const int32_t x = 40 + static_cast<int32_t>(rng() % 30) - 64 * static_cast<int32_t>(rng() % 3);
        const int32_t y = static_cast<int32_t>(rng() % 9) - 4;
        std::vector<Pos> start = soup(rng, 30 + static_cast<int>(rng() % 60), 6 + static_cast<int>(rng() % 20),
                                      30 + rng() % 20, x, y);
        // A block on a word border and in even trials a blinker on another,
        // rows apart from the soup.
        const std::vector<std::string> put = trial % 2 == 0 ? std::vector<std::string>{"*", "*", "*"}
                                                            : std::vector<std::string>{"**", "**"};
        if (trial % 2 == 0) {
            for (const Pos& p : picture({"***"}, 63, y + 40 + static_cast<int32_t>(rng() % 4))) start.push_back(p);
        }
        for (const Pos& p : picture({"**", "**"}, 127, y - 30 - static_cast<int32_t>(rng() % 4))) start.push_back(p);
        start = sorted(start);
        start.erase(std::unique(start.begin(), start.end(),
                                [](const Pos& a, const Pos& b) { return a.x == b.x && a.y == b.y; }),
                    start.end());
        auto reference = std::make_unique<Reference>(start);
        int32_t since = 0;  // the reference's generation 0 is the board's generation `since`
        BitBoard board;
        board_add(&board, points_of(start));
        std::vector<Pos> two_before, one_before, cells = start;
        for (int32_t g = 1; g <= 400; ++g) {
            board_step(&board);
            two_before = one_before, one_before = cells;
            cells = reference->at(g - since);
            std::vector<LivePoint> points;
            board_points(board, &points);
            ASSERT_EQ(sorted(cells_of(points)), cells) << shown(start) << ", trial " << trial << ", generation " << g;
            ASSERT_TRUE(same_box(board_box(board), box_of(cells))) << shown(start) << ", generation " << g;
            if (g == 150 || g == 160 + trial || g == 161 + trial) {
                // Take out every third live cell and put in a blinker or a block.
                std::vector<LivePoint> out, in;
                for (size_t i = 0; i < points.size(); i += 3) out.push_back(points[i]);
                for (const Pos& p : picture(put, 64 * static_cast<int32_t>(rng() % 3) - 1,
                                            y + static_cast<int32_t>(rng() % 12))) {
                    in.push_back({p.x, p.y});
                }
                board_remove(&board, out);
                board_add(&board, in);
                std::vector<LivePoint> now;
                board_points(board, &now);
                cells = sorted(cells_of(now));
                reference = std::make_unique<Reference>(cells);
                since = g;
                one_before.clear(), two_before.clear();
            }
        }
        period_one = period_one || (cells == one_before && !cells.empty());
        period_two = period_two || (cells == two_before && cells != one_before);
    }
    EXPECT_TRUE(period_one) << "no soup settles into still lifes only";
    EXPECT_TRUE(period_two) << "no soup settles with a blinker in it";
}

// A cleared board keeps its buffers for the next cells, laid out afresh
// for them: where the old cells were, far from them, and more than the
// buffers hold, each after a board that ran on (its spare buffer in use).
TEST(BitBoardCleared, TakesNewCellsAnywhere) {
    std::mt19937 rng(20261226);
    struct Next {
        const char* name;
        int32_t width, height, x, y;
    };
    const Next nexts[] = {{"where the last cells were", 12, 12, -3, 2},
                          {"far from them", 12, 12, 40000000, -70000000},
                          {"beyond the buffers", 300, 200, -150, 100}};
    for (const Next& next : nexts) {
        BitBoard board;
        board_add(&board, points_of(soup(rng, 14, 14, 35, 0, 0)));
        for (int g = 0; g < 30; ++g) board_step(&board);
        board_clear(&board);
        ASSERT_TRUE(board_empty(board)) << next.name;
        const std::vector<Pos> start = soup(rng, next.width, next.height, 35, next.x, next.y);
        Reference reference(start);
        board_add(&board, points_of(start));
        for (int32_t g = 0; g <= 40; ++g) {
            if (g > 0) board_step(&board);
            ASSERT_TRUE(holds_generation(board, &reference, g))
                << next.name << ", " << shown(start) << ", generation " << g;
        }
    }
}


}  // namespace
