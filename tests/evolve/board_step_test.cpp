// The bit board's generation (board_step) against the cell table's own
// step: one generation at a time through board_add, board_step and
// board_points, and whole runs through board_evolve, on fixed-seed random
// soups.
#include "bit_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bit_board_checks.h"
#include "cell_fixtures.h"
#include "life_board.h"

namespace {

// What a soup does over its generations; the fixture must show it.
enum class Course { GROWS, SHRINKS, DIES_OUT };

struct BoardSoup {
    const char* name;
    int32_t width, height;
    unsigned density;  // percent of live cells
    int32_t x, y;      // top left corner
    uint32_t seed;
    int32_t generations;
    Course course;
};

// Test names, not bytes, in listings.
void PrintTo(const BoardSoup& c, std::ostream* os) { *os << c.name; }

std::vector<Pos> start_of(const BoardSoup& c) {
    std::mt19937 rng(c.seed);
    return soup(rng, c.width, c.height, c.density, c.x, c.y);
}

// Whether a cell of `now` was born with no cell of its own 64-bit column of
// the board live in the rows around it the generation before: from the edge
// cells of the column beside it alone.
bool born_beside_edge(const std::vector<Pos>& before, const std::vector<Pos>& now, int64_t xphase) {
    auto column = [xphase](int32_t x) {
        const int64_t d = x - xphase;
        return d >= 0 ? d / 64 : -((-d + 63) / 64);
    };
    std::vector<std::pair<int64_t, int32_t>> lived;  // (column, row) of every cell before
    for (const Pos& p : before) lived.push_back({column(p.x), p.y});
    std::sort(lived.begin(), lived.end());
    for (const Pos& p : now) {
        const auto near = std::lower_bound(lived.begin(), lived.end(), std::make_pair(column(p.x), p.y - 1));
        if (near == lived.end() || near->first != column(p.x) || near->second > p.y + 1) return true;
    }
    return false;
}

class BitBoardSoup : public testing::TestWithParam<BoardSoup> {};

TEST_P(BitBoardSoup, StepMatchesTheCellTableEveryGeneration) {
    const BoardSoup& c = GetParam();
    const std::vector<Pos> start = start_of(c);
    Reference reference(start);
    BitBoard board;
    board_add(&board, points_of(start));
    bool crossed_words = false, edge_births = false;
    std::vector<Pos> cells = sorted(start);
    for (int32_t g = 0; g <= c.generations; ++g) {
        if (g > 0) board_step(&board);
        const std::vector<Pos> before = cells;
        cells = reference.at(g);
        edge_births = edge_births || born_beside_edge(before, cells, board.xphase);
        std::vector<LivePoint> points;
        board_points(board, &points);
        const std::vector<Pos> listed = cells_of(points);
        ASSERT_EQ(sorted(listed), cells) << shown(start) << ", generation " << g;
        // Row by row, each row from the left: no cell twice, none out of order.
        ASSERT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const Pos& a, const Pos& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        })) << shown(start) << ", generation " << g;
        ASSERT_EQ(board_empty(board), cells.empty()) << shown(start) << ", generation " << g;
        ASSERT_TRUE(same_box(board_box(board), box_of(cells))) << shown(start) << ", generation " << g;
        crossed_words = crossed_words || board.live_w0 < board.live_w1;
    }

    // The fixture must do what it is named for.
    EXPECT_TRUE(crossed_words) << c.name << " stays within one 64-bit word";
    // Soups that live on have cells born from a neighbour column's edge cells
    // alone, as where the neighbour's live rows reach beyond the column's own.
    if (c.course != Course::DIES_OUT) {
        EXPECT_TRUE(edge_births) << c.name << " has no cell born from an edge alone";
    }
    switch (c.course) {
        case Course::GROWS:
            EXPECT_GT(cells.size(), start.size()) << c.name << " does not grow";
            break;
        case Course::SHRINKS:
            EXPECT_LT(cells.size(), start.size()) << c.name << " does not shrink";
            EXPECT_FALSE(cells.empty()) << c.name << " dies out";
            break;
        case Course::DIES_OUT:
            EXPECT_TRUE(cells.empty()) << c.name << " does not die out";
            break;
    }
}

TEST_P(BitBoardSoup, EvolveMatchesTheCellTable) {
    const BoardSoup& c = GetParam();
    const std::vector<Pos> start = start_of(c);
    Reference reference(start);
    for (int32_t n : {0, 1, 2, 3, 4, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377}) {
        if (n > c.generations) break;
        std::vector<LivePoint> points = points_of(start);
        ASSERT_TRUE(board_evolve(&points, n)) << shown(start) << ", generation " << n;
        ASSERT_EQ(sorted(cells_of(points)), reference.at(n)) << shown(start) << ", generation " << n;
    }
}

// A soup of width w starts in one column when it is narrower than 64, its
// middle in the middle of the column: the narrow ones cross into the next
// columns as they grow, the wide ones lie across two or three from the start.
INSTANTIATE_TEST_SUITE_P(
    Soups, BitBoardSoup,
    testing::Values(BoardSoup{"GrowsOutOfItsColumn", 10, 10, 30, 0, 0, 24, 377, Course::GROWS},
                    BoardSoup{"GrowsAcrossZero", 12, 12, 35, -6, -6, 4, 377, Course::GROWS},
                    BoardSoup{"FarGrows", 10, 10, 30, 50000000, -50000000, 21, 377, Course::GROWS},
                    BoardSoup{"WideShrinks", 150, 8, 50, -75, 3, 2, 233, Course::SHRINKS},
                    BoardSoup{"TallShrinks", 70, 60, 55, 100, -30, 5, 144, Course::SHRINKS},
                    BoardSoup{"DiesOutSlowly", 100, 5, 12, -64, 0, 29, 144, Course::DIES_OUT},
                    BoardSoup{"DiesOutAtOnce", 100, 5, 12, 1000, -7, 20, 21, Course::DIES_OUT}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
