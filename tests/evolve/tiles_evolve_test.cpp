#include "tiles_evolve.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "life_step.h"
#include "tile_fixtures.h"
#include "tile_step.h"

namespace {

const std::vector<Pos> GLIDER_SE = picture({".*", "..*", "***"});  // moves (+1, +1)
const std::vector<Pos> GLIDER_NW = picture({"***", "*", ".*"});    // moves (-1, -1)

// The cells of `start` after n generations of tiles_evolve from layer 1.
std::vector<Pos> evolved(const std::vector<Pos>& start, int32_t n) {
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, start);
    tiles_evolve(1, n, t.b(), CELL_BUCKETS);
    return layer_cells(t.b(), CELL_BUCKETS, 1 + n);
}

// The cells of `start` after n cell-table steps.
std::vector<Pos> stepped(const std::vector<Pos>& start, int32_t n) {
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, start);
    for (int32_t g = 1; g <= n; ++g) {
        life_step(g, t.b(), CELL_BUCKETS);
        cells_clear(g, t.b(), CELL_BUCKETS);
    }
    return layer_cells(t.b(), CELL_BUCKETS, 1 + n);
}

// --- Patterns that cross block borders --------------------------------------

TEST(TilesEvolve, BlinkerAcrossABlockBorderOscillates) {
    // The square far to the upper left moves the centre so that the blinker
    // straddles blocks (0, 0) and (1, 0).
    const std::vector<Pos> square = picture({"**", "**"}, -30, -30);
    const std::vector<Pos> blinker = picture({"***"});
    const std::vector<Pos> start = joined(blinker, square);
    {
        TestTable t;
        put_cells(t.b(), CELL_BUCKETS, 1, start);
        Converted conv(cells_to_tiles(1, t.b(), CELL_BUCKETS));
        ASSERT_EQ(conv.c.ox, 30);
        ASSERT_EQ(conv.c.oy, 31);
        EXPECT_EQ(block_keys(conv.b(), TILE_BUCKETS), (std::vector<BlockKey>{{0, 0}, {1, 0}}));
    }
    const std::vector<Pos> upright = joined(picture({"*", "*", "*"}, 1, -1), square);
    EXPECT_EQ(evolved(start, 1), sorted(upright));
    EXPECT_EQ(evolved(start, 2), sorted(start));
    EXPECT_EQ(evolved(start, 7), sorted(upright));
}

struct GliderCase {
    const char* name;
    std::vector<Pos> glider;
    int32_t dx, dy;  // move per period
};

// Test names, not bytes, in listings.
void PrintTo(const GliderCase& c, std::ostream* os) { *os << c.name; }

class GliderThroughCorner : public testing::TestWithParam<GliderCase> {};

TEST_P(GliderThroughCorner, ReturnsMovedEveryFourGenerations) {
    // From the middle of block (0, 0) the glider runs through the corner it
    // shares with three other blocks, about 16 periods on.
    const GliderCase& c = GetParam();
    for (int32_t k = 0; k <= 24; ++k) {
        EXPECT_EQ(evolved(c.glider, 4 * k), sorted(shifted(c.glider, k * c.dx, k * c.dy)))
            << "after " << k << " periods";
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, GliderThroughCorner,
                         testing::Values(GliderCase{"SouthEast", GLIDER_SE, 1, 1},
                                         GliderCase{"NorthWest", GLIDER_NW, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TilesEvolve, RowOfThirtyThreeSpansTwoBlocks) {
    std::vector<Pos> row;
    for (int32_t x = 0; x < 33; ++x) row.push_back({x, 0});
    EXPECT_EQ(evolved(row, 3), stepped(row, 3));
}

TEST(TilesEvolve, FarPatternEvolvesLikeOneNearTheOrigin) {
    const std::vector<Pos> r_pentomino = picture({".**", "**.", ".*."});
    for (Pos at : {Pos{1000, -1000}, Pos{-50000000, 49999999}}) {
        EXPECT_EQ(evolved(shifted(r_pentomino, at.x, at.y), 60),
                  sorted(shifted(evolved(r_pentomino, 60), at.x, at.y)))
            << "at " << at;
    }
}

// --- Layers -----------------------------------------------------------------

TEST(TilesEvolve, ZeroGenerationsRewriteTheLayerInConversionOrder) {
    // One bucket, so the chain shows the order. Values 0 and 5 before; after,
    // the dead cell is gone and the rest come back bit-major from the right
    // column leftwards, top to bottom within a column.
    TestTable t;
    cell_put(0, 0, 1, 1, t.b(), 1);
    cell_put(2, 0, 1, 5, t.b(), 1);
    cell_put(1, 1, 1, 0, t.b(), 1);
    cell_put(2, 2, 1, 1, t.b(), 1);
    cell_put(0, 2, 1, 1, t.b(), 1);

    tiles_evolve(1, 0, t.b(), 1);

    EXPECT_EQ(walk(t.b(), 1),
              (std::vector<CellView>{{2, 0, 1, 1}, {2, 2, 1, 1}, {0, 0, 1, 1}, {0, 2, 1, 1}}));
}

TEST(TilesEvolve, NegativeCountMovesTheLayerUnchanged) {
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 3, picture({"***"}), 4);

    tiles_evolve(3, -2, t.b(), CELL_BUCKETS);

    EXPECT_TRUE(layer_cells(t.b(), CELL_BUCKETS, 3).empty());
    EXPECT_EQ(layer_cells(t.b(), CELL_BUCKETS, 1), sorted(picture({"***"})));
    for (int32_t v : layer_values(t.b(), CELL_BUCKETS, 1)) EXPECT_EQ(v, 1);
}

TEST(TilesEvolve, TargetLayerIsNotClearedFirst) {
    TestTable t;
    cell_put(1, -1, 2, 9, t.b(), 1);  // live in the result
    cell_put(5, 5, 2, 4, t.b(), 1);   // dead in the result
    put_cells(t.b(), 1, 1, picture({"***"}));

    tiles_evolve(1, 1, t.b(), 1);

    std::vector<CellView> cells = walk(t.b(), 1);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (CellView{1, -1, 2, 1}));
    EXPECT_EQ(cells[1], (CellView{5, 5, 2, 4}));
    EXPECT_EQ(layer_cells(t.b(), 1, 2), sorted({{1, -1}, {1, 0}, {1, 1}, {5, 5}}));
    EXPECT_TRUE(layer_cells(t.b(), 1, 1).empty());
}

TEST(TilesEvolve, OtherLayersKeepTheirCellsAndOrder) {
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, picture({".**", "**.", ".*."}));
    put_cells(t.b(), CELL_BUCKETS, 2, picture({"***"}), 3);
    put_cells(t.b(), CELL_BUCKETS, LAYER_MARK, picture({"**", "*"}, 1, 0), -7);
    put_cells(t.b(), CELL_BUCKETS, 9, {{0, 0}}, 0);
    std::vector<CellView> others = walk_without(t.b(), CELL_BUCKETS, 1);

    tiles_evolve(1, 5, t.b(), CELL_BUCKETS);

    EXPECT_EQ(walk_without(t.b(), CELL_BUCKETS, 6), others);
    EXPECT_EQ(layer_cells(t.b(), CELL_BUCKETS, 6), stepped(picture({".**", "**.", ".*."}), 5));
}

TEST(TilesEvolve, EmptyLayerChangesNothing) {
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 2, picture({"**", "**"}));
    std::vector<CellView> before = walk(t.b(), CELL_BUCKETS);

    tiles_evolve(1, 10, t.b(), CELL_BUCKETS);

    EXPECT_EQ(walk(t.b(), CELL_BUCKETS), before);
}

TEST(TilesEvolve, DeadCellsOfTheLayerAreDropped) {
    // Unlike the cell step, the engine converts only live cells: the dead
    // third cell of the row neither counts nor survives the call.
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, {{0, 0}, {1, 0}});
    put_cells(t.b(), CELL_BUCKETS, 1, {{2, 0}}, 0);

    tiles_evolve(1, 1, t.b(), CELL_BUCKETS);

    EXPECT_TRUE(walk(t.b(), CELL_BUCKETS).empty());
}

TEST(TilesEvolve, CoordinatesAtTheEdgesOfTheRangeStayDefined) {
    // No reader produces these; the run only has to stay free of overflow
    // (the sanitizer build checks that) and leave a well-formed layer.
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, picture({"**", "**"}, INT32_MAX - 1, INT32_MAX - 1));
    put_cells(t.b(), CELL_BUCKETS, 1, picture({"***"}, INT32_MIN, INT32_MIN));
    put_cells(t.b(), CELL_BUCKETS, 1, picture({".*", "..*", "***"}, INT32_MAX - 2, INT32_MIN));

    tiles_evolve(1, 40, t.b(), CELL_BUCKETS);

    EXPECT_TRUE(walk_without(t.b(), CELL_BUCKETS, 41).empty());
    for (int32_t v : layer_values(t.b(), CELL_BUCKETS, 41)) EXPECT_EQ(v, 1);
}

// --- The block engine's jump ------------------------------------------------

// Run for two billion generations, the block engine jumps once its blocks
// repeat and writes its result in the order a run of a few hundred
// generations to the same phase does: a block, a blinker and a pulsar
// (periods 1, 2 and 3) across block borders, and a soup that settles.
TEST(TilesEvolveBlocks, JumpsToTheEndOnceTheBlocksRepeat) {
    std::mt19937 rng(7);
    const std::vector<std::vector<Pos>> patterns{
        joined(joined(picture({"**", "**"}, 30, 30), picture({"***"}, -2, 31)),
               picture({"..***...***..", ".............", "*....*.*....*", "*....*.*....*",
                        "*....*.*....*", "..***...***..", ".............", "..***...***..",
                        "*....*.*....*", "*....*.*....*", "*....*.*....*", ".............",
                        "..***...***.."},
                       25, -6)),
        soup(rng, 12, 12, 45, 30, 27),
    };
    const int32_t far = 1999999998;  // a multiple of 6, as is 600
    for (const std::vector<Pos>& cells : patterns) {
        // One bucket, so that the chain shows the order of the write-back.
        TestTable longer, shorter;
        put_cells(longer.b(), 1, 1, cells);
        put_cells(shorter.b(), 1, 1, cells);
        tiles_evolve_blocks(1, far + 1, longer.b(), 1);
        tiles_evolve_blocks(1, 601, shorter.b(), 1);
        const std::vector<Pos> a = layer_order(longer.b(), 1, far + 2);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, layer_order(shorter.b(), 1, 602)) << pattern_line(cells);
    }
}

// --- Life facts -------------------------------------------------------------

TEST(TilesEvolve, RPentominoSettlesAtPopulation116FromGeneration1103) {
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, picture({".**", "**.", ".*."}));

    tiles_evolve(1, 1102, t.b(), CELL_BUCKETS);
    EXPECT_NE(cells_count(t.b(), CELL_BUCKETS, 1103), 116);
    tiles_evolve(1103, 1, t.b(), CELL_BUCKETS);
    EXPECT_EQ(cells_count(t.b(), CELL_BUCKETS, 1104), 116);
    for (int32_t g = 1104; g < 1110; ++g) {
        tiles_evolve(g, 1, t.b(), CELL_BUCKETS);
        EXPECT_EQ(cells_count(t.b(), CELL_BUCKETS, g + 1), 116) << "generation " << g;
    }
    tiles_evolve(1110, 2000, t.b(), CELL_BUCKETS);
    EXPECT_EQ(cells_count(t.b(), CELL_BUCKETS, 3110), 116);
}

// --- Against the cell-table step ---------------------------------------------

struct SoupCase {
    const char* name;
    int32_t width, height;
    unsigned density;    // percent of live cells
    int32_t x, y;        // top left corner of the soup
    uint32_t seed;
    int32_t generations; // the last count compared
    std::vector<Pos> anchor;  // other cells of the layer, moving the centre
};

// Test names, not bytes, in listings.
void PrintTo(const SoupCase& c, std::ostream* os) { *os << c.name; }

std::vector<Pos> soup(const SoupCase& c) {
    std::mt19937 rng(c.seed);
    return joined(::soup(rng, c.width, c.height, c.density, c.x, c.y), c.anchor);
}

class SoupOracle : public testing::TestWithParam<SoupCase> {};

TEST_P(SoupOracle, TilesEvolveMatchesRepeatedCellSteps) {
    const SoupCase& c = GetParam();
    const std::vector<Pos> start = soup(c);
    const std::vector<int32_t> checkpoints = {0, 1, 2, 3, 4, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377};

    TestTable cells;
    put_cells(cells.b(), CELL_BUCKETS, 1, start);
    int32_t g = 1;
    for (int32_t n : checkpoints) {
        if (n > c.generations) break;
        for (; g < 1 + n; ++g) {
            life_step(g, cells.b(), CELL_BUCKETS);
            cells_clear(g, cells.b(), CELL_BUCKETS);
        }
        TestTable tiles;
        put_cells(tiles.b(), CELL_BUCKETS, 1, start);
        tiles_evolve(1, n, tiles.b(), CELL_BUCKETS);

        ASSERT_EQ(layer_cells(tiles.b(), CELL_BUCKETS, 1 + n),
                  layer_cells(cells.b(), CELL_BUCKETS, 1 + n))
            << "soup " << pattern_line(start) << " at " << top_left(start) << ", n = " << n;
        for (int32_t v : layer_values(tiles.b(), CELL_BUCKETS, 1 + n)) ASSERT_EQ(v, 1);
        ASSERT_EQ(walk_without(tiles.b(), CELL_BUCKETS, 1 + n).size(), 0u);
    }
}

// Anchors: a square 40 cells up and left of a soup at the origin puts the
// soup across the corner of blocks (0, 0) to (1, 1); a lone cell there, which
// dies at once, does the same for the first generation only.
INSTANTIATE_TEST_SUITE_P(
    Soups, SoupOracle,
    testing::Values(
        SoupCase{"Small8Dense", 8, 8, 50, 0, 0, 1, 377, {}},
        SoupCase{"Block16", 16, 16, 35, -3, 5, 2, 377, {}},
        SoupCase{"Full32", 32, 32, 30, 0, 0, 3, 377, {}},
        SoupCase{"Wide40x24Sparse", 40, 24, 20, -20, -12, 4, 377, {}},
        SoupCase{"ThinStrip", 100, 5, 40, 7, -2, 5, 233, {}},
        SoupCase{"OnFourBlockCorner", 20, 20, 38, 0, 0, 6, 377, picture({"**", "**"}, -40, -40)},
        SoupCase{"OnCornerLoneAnchor", 20, 20, 45, 0, 0, 7, 233, {{-40, -40}}},
        SoupCase{"Negative", 24, 24, 33, -500, -800, 8, 377, {}},
        SoupCase{"AroundPlus1000Minus1000", 30, 30, 35, 985, -1015, 9, 377, {}},
        SoupCase{"Far50M", 24, 24, 37, 50000000, 50000000, 10, 377, {}},
        SoupCase{"FarNegative50M", 28, 20, 40, -50000014, -49999990, 11, 377,
                 picture({"**", "**"}, -50000050, -49999950)},
        SoupCase{"Big64Mid", 64, 64, 37, -32, -32, 12, 233, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// --- The points entry -------------------------------------------------------

TEST(TilesEvolvePoints, SameCellsAsTheTable) {
    std::mt19937 rng(424242);
    for (int trial = 0; trial < 120; ++trial) {
        // Soups that grow, shrink and die out, across word and block borders,
        // run for a few generations or for hundreds.
        const int32_t side = 2 + static_cast<int32_t>(rng() % 24);
        const int32_t x0 = static_cast<int32_t>(rng() % 300) - 150, y0 = static_cast<int32_t>(rng() % 300) - 150;
        const std::vector<Pos> start = soup(rng, side, 1 + rng() % 24, 15 + rng() % 50, x0, y0);
        const int32_t n = trial % 3 == 0 ? static_cast<int32_t>(rng() % 8) : static_cast<int32_t>(rng() % 400);
        std::vector<LivePoint> points;
        for (const Pos& p : start) points.push_back({p.x, p.y});
        ASSERT_TRUE(tiles_evolve_points(&points, n)) << trial;
        std::vector<Pos> got;
        for (const LivePoint& p : points) got.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
        EXPECT_EQ(sorted(got), n > 0 ? evolved(start, n) : sorted(start)) << trial;
        if (trial < 20 && n <= 60) {
            EXPECT_EQ(sorted(got), stepped(start, n)) << trial;
        }
    }
}

TEST(TilesEvolvePoints, LeavesPatternsNearTheEndsOfTheRangeToTheTable) {
    // A blinker a billion cells out runs as it would at the origin.
    const int64_t billion = int64_t{1} << 30;
    std::vector<LivePoint> far{{billion, 0}, {billion + 1, 0}, {billion + 2, 0}};
    ASSERT_TRUE(tiles_evolve_points(&far, 5));
    std::sort(far.begin(), far.end(), [](const LivePoint& a, const LivePoint& b) { return a.y < b.y; });
    ASSERT_EQ(far.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(far[i].x == billion + 1 && far[i].y == i - 1);
    // Within 256 of the ends of the 32-bit range the table decides.
    const int64_t end = (int64_t{1} << 31) - 100;
    std::vector<LivePoint> at_end{{end, 0}, {end + 1, 0}, {end + 2, 0}};
    EXPECT_FALSE(tiles_evolve_points(&at_end, 5));
    std::vector<LivePoint> none;
    EXPECT_TRUE(tiles_evolve_points(&none, 5));
    EXPECT_TRUE(none.empty());
}
