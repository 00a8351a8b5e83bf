// Moving a bit board's columns under its cells (board_recentre,
// board_rephase) against the cell table's own step: fewer columns, no cell
// beside a border, the same cells in the plane.
#include "bit_board.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bit_board_checks.h"
#include "cell_fixtures.h"

namespace {

// columns: a soup that grows out of its column, a wide one that shrinks, and
// a wide one cut down by hand to a strip across a column border. Each goes
// on matching the cell table, its spare buffer's generation before dropped.
TEST(BitBoardRecentred, StepsFewerColumnsAndMatchesTheCellTable) {
    struct Case {
        const char* name;
        int32_t width, height;
        unsigned density;
        int32_t x, y;
        uint32_t seed;
        int32_t generations;
        int64_t keep_x0, keep_x1;  // the cells kept at the start (all: keep_x0 > keep_x1)
    };
    const Case cases[] = {{"grows out of its column", 10, 10, 30, 0, 0, 24, 377, 1, 0},
                          {"wide and shrinking", 150, 8, 50, -75, 3, 2, 233, 1, 0},
                          // Laid out for all 120 columns of cells, its middle at x = 60
                          // the middle of a column: column borders at x = 28 and 92,
                          // two empty columns on the left of the first.
                          {"cut to a strip across the last border", 120, 20, 40, 0, 0, 7, 100, 80, 110},
                          {"cut to a strip across the first border", 120, 20, 40, 0, 0, 7, 100, 10, 45}};
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        std::vector<Pos> start = soup(rng, c.width, c.height, c.density, c.x, c.y);
        BitBoard board;
        board_add(&board, points_of(start));
        if (c.keep_x0 <= c.keep_x1) {
            std::vector<LivePoint> cut;
            for (const Pos& p : start) {
                if (p.x < c.keep_x0 || p.x > c.keep_x1) cut.push_back({p.x, p.y});
            }
            board_remove(&board, cut);
            std::vector<LivePoint> left;
            board_points(board, &left);
            start = sorted(cells_of(left));
        }
        Reference reference(start);
        int recentred = 0;
        for (int32_t g = 0; g <= c.generations; ++g) {
            if (g > 0) board_step(&board);
            BoardSnapshot before;
            board_snapshot(board, &before);
            if (g % 3 != 1 && board_recentre(&board)) {
                ++recentred;
                // The same cells in other columns: a snapshot is taken anew.
                ASSERT_FALSE(board_matches(board, before)) << c.name << ", generation " << g;
                BoardSnapshot after;
                board_snapshot(board, &after);
                ASSERT_TRUE(board_matches(board, after)) << c.name << ", generation " << g;
                const CellBox box = board_box(board);
                const int64_t least = (box.max_x - box.min_x + 4) / 64 + 1;
                ASSERT_EQ(board.live_w1 - board.live_w0 + 1, least) << c.name << ", generation " << g;
                ASSERT_EQ(board.bits[board.live_w0] & 1, 0u) << c.name << ", generation " << g;
                ASSERT_EQ(board.bits[board.live_w1] >> 63, 0u) << c.name << ", generation " << g;
                // Within the board's two empty columns at each side: no regrowth.
                ASSERT_TRUE(board.live_w0 >= 2 && board.live_w1 <= board.words - 3) << c.name << ", generation " << g;
                ASSERT_FALSE(board_recentre(&board)) << c.name << ", generation " << g;
            }
            ASSERT_TRUE(holds_generation(board, &reference, g)) << c.name << ", " << shown(start) << ", generation "
                                                                << g;
        }
        EXPECT_GT(recentred, 0) << c.name << " never fits in fewer columns";
    }
}

// Boards of cells in several columns moved so that no column border has a
// cell beside it, where some layout does that in as many columns: two soups
// whose gap the first layout puts no border in, one that spreads into its
// gap, a wide sparse one, and three whose gaps only three columns would
// have borders in while two hold them. Each goes on matching the cell table.
TEST(BitBoardRephased, StepsColumnsAloneAndMatchesTheCellTable) {
    struct Case {
        const char* name;
        std::vector<int32_t> widths;  // soups side by side, 12 high, each a gap after the one before
        int32_t gap;
        unsigned density;
        uint32_t seed;
        int32_t generations;
        bool moves;  // whether the board is ever moved
    };
    const Case cases[] = {{"two soups 20 apart", {30, 50}, 20, 35, 11, 30, true},
                          {"two soups 4 apart, spreading into the gap", {40, 40}, 4, 45, 5, 40, true},
                          {"one wide sparse soup", {160}, 0, 12, 3, 30, true},
                          {"three soups whose gaps are 64 apart", {20, 58, 20}, 6, 50, 7, 0, false}};
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        std::vector<Pos> start;
        int32_t x = 0;
        for (const int32_t width : c.widths) {
            for (const Pos& p : soup(rng, width, 12, c.density, x, 0)) start.push_back(p);
            x += width + c.gap;
        }
        start = sorted(start);
        // Laid out in as few columns as the cells fit in, their middle at a
        // column border.
        BitBoard board;
        board_add(&board, points_of(start));
        board_recentre(&board);
        Reference reference(start);
        int rephased = 0;
        for (int32_t g = 0; g <= c.generations; ++g) {
            if (g > 0) board_step(&board);
            BoardSnapshot before;
            board_snapshot(board, &before);
            const int columns = board.live_w1 - board.live_w0 + 1;
            if (g % 3 != 1 && board_rephase(&board)) {
                ++rephased;
                ASSERT_FALSE(board_matches(board, before)) << c.name << ", generation " << g;
                ASSERT_LE(board.live_w1 - board.live_w0 + 1, columns) << c.name << ", generation " << g;
                // No cell beside any border, the outer ones included.
                for (int w = board.live_w0; w <= board.live_w1; ++w) {
                    ASSERT_EQ(board.bits[w] & 1, 0u) << c.name << ", generation " << g << ", column " << w;
                    ASSERT_EQ(board.bits[w] >> 63, 0u) << c.name << ", generation " << g << ", column " << w;
                }
                ASSERT_TRUE(board.live_w0 >= 2 && board.live_w1 <= board.words - 3) << c.name << ", generation " << g;
                ASSERT_FALSE(board_rephase(&board)) << c.name << ", generation " << g;
            }
            ASSERT_TRUE(holds_generation(board, &reference, g)) << c.name << ", " << shown(start) << ", generation "
                                                                << g;
        }
        EXPECT_EQ(rephased > 0, c.moves) << c.name;
    }
}

}  // namespace
