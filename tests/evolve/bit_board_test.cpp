// The bit board against the cell table's own step: one generation at a time
// through board_add, board_step and board_points, and whole runs through
// board_evolve, on fixed-seed random soups.
#include "bit_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "life_board.h"
#include "life_step.h"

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

std::vector<LivePoint> points_of(const std::vector<Pos>& cells) {
    std::vector<LivePoint> points;
    for (const Pos& p : cells) points.push_back({p.x, p.y});
    return points;
}

std::vector<Pos> cells_of(const std::vector<LivePoint>& points) {
    std::vector<Pos> cells;
    for (const LivePoint& p : points) {
        cells.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
    }
    return cells;
}

// The bounding box of cells, EMPTY_BOX for none.
CellBox box_of(const std::vector<Pos>& cells) {
    CellBox box = EMPTY_BOX;
    for (const Pos& p : cells) box = box_union(box, point_box({p.x, p.y}));
    return box;
}

bool same_box(const CellBox& a, const CellBox& b) {
    if (box_empty(a) || box_empty(b)) return box_empty(a) && box_empty(b);
    return a.min_x == b.min_x && a.min_y == b.min_y && a.max_x == b.max_x && a.max_y == b.max_y;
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

// How a failure is reproduced: the soup as a pattern line and its corner.
std::string shown(const std::vector<Pos>& start) {
    if (start.empty()) return "empty soup";
    const Pos corner = top_left(start);
    return "soup " + pattern_line(start) + " at (" + std::to_string(corner.x) + ", " +
           std::to_string(corner.y) + ")";
}

// Generation after generation of the cell table, from layer 1 on.
struct Reference {
    TestTable table;
    int32_t generation = 0;

    explicit Reference(const std::vector<Pos>& start) {
        put_cells(table.b(), CELL_BUCKETS, 1, start);
    }
    // The cells of generation g (not before the current one), sorted.
    std::vector<Pos> at(int32_t g) {
        for (; generation < g; ++generation) {
            life_step(1 + generation, table.b(), CELL_BUCKETS);
            cells_clear(1 + generation, table.b(), CELL_BUCKETS);
        }
        return layer_cells(table.b(), CELL_BUCKETS, 1 + generation);
    }
};

// Whether the board holds generation g of the reference's run: its cells
// and their box.
testing::AssertionResult holds_generation(const BitBoard& board, Reference* reference, int32_t g) {
    std::vector<LivePoint> points;
    board_points(board, &points);
    const std::vector<Pos> cells = reference->at(g);
    const std::vector<Pos> held = sorted(cells_of(points));
    if (held != cells) {
        return testing::AssertionFailure() << "the board holds " << held.size() << " cells, the cell table "
                                           << cells.size() << (held.size() == cells.size() ? ", not the same" : "");
    }
    if (!same_box(board_box(board), box_of(cells))) {
        return testing::AssertionFailure() << "the board's box is not its cells'";
    }
    return testing::AssertionSuccess();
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

// Boards moved under their cells whenever the cells would fit in fewer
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
