#include "tiles_evolve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "tile_fixtures.h"
#include "tile_step.h"
#include "tile_table.h"

namespace {

// Whether two of the blocks that hold `cells` in the frame (ox, oy) share a
// bucket of the block table: the case in which tiles_evolve hands the work to
// the block engine.
bool blocks_share_a_bucket(const std::vector<Pos>& cells, int32_t ox, int32_t oy) {
    std::vector<BlockKey> keys;
    for (const Pos& p : cells) {
        // Arithmetic shift: block -1 holds shifted coordinates -32 to -1.
        keys.push_back({coord_add(p.x, ox) >> 5, coord_add(p.y, oy) >> 5});
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<int> seen(TILE_BUCKETS, 0);
    for (const BlockKey& k : keys) {
        if (seen[cell_hash(k.tx, k.ty, LAYER_MARK, TILE_BUCKETS)]++ > 0) return true;
    }
    return false;
}

enum class Fallback { NO, YES, EITHER };

struct OrderCase {
    const char* name;
    int buckets;                 // of the cell table: CELL_BUCKETS, or 1 to see one chain
    int32_t layer;
    int32_t generations;
    std::vector<Pos> live;       // value 1 in `layer`, put in this order
    std::vector<Pos> dead;       // value 0 in `layer`, put after every third live cell
    std::vector<Pos> target;     // already in layer + generations, value 7, put first
    bool other_layers;           // cells of other layers before and after
    Fallback fallback;           // whether two final blocks share a bucket
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

void fill(const OrderCase& c, Cell* table[]) {
    const int n = c.buckets;
    const int32_t target = coord_add(c.layer, c.generations);
    if (c.other_layers) {
        put_cells(table, n, LAYER_MARK, picture({"**", "*"}, 1, 0), -7);
        put_cells(table, n, coord_add(target, 1), picture({"***"}, 0, 1), 3);
    }
    put_cells(table, n, target, c.target, 7);
    size_t d = 0;
    for (size_t i = 0; i < c.live.size(); ++i) {
        cell_put(c.live[i].x, c.live[i].y, c.layer, 1, table, n);
        if (i % 3 == 2 && d < c.dead.size()) {
            cell_put(c.dead[d].x, c.dead[d].y, c.layer, 0, table, n);
            ++d;
        }
    }
    for (; d < c.dead.size(); ++d) cell_put(c.dead[d].x, c.dead[d].y, c.layer, 0, table, n);
    if (c.other_layers) {
        put_cells(table, n, coord_sub(c.layer, 1), picture({"*.*", ".*"}, 2, 2), 1);
        put_cells(table, n, 40, picture({"**", "**"}, -3, 0), 0);
    }
}

class TilesEvolveOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(TilesEvolveOrder, MatchesTheBlockEngineChainByChain) {
    const OrderCase& c = GetParam();
    TestTable fast;
    fill(c, fast.b());
    TestTable blocks;
    cells_copy(0, 0, LAYER_KEEP, blocks.b(), c.buckets, fast.b(), c.buckets);
    ASSERT_EQ(bucket_walk(blocks.b(), c.buckets), bucket_walk(fast.b(), c.buckets));
    const TileConversion frame = cells_to_tiles(c.layer, fast.b(), c.buckets);
    tiles_free(frame.tiles->bucket, TILE_BUCKETS);
    delete frame.tiles;

    tiles_evolve(c.layer, c.generations, fast.b(), c.buckets);
    tiles_evolve_blocks(c.layer, c.generations, blocks.b(), c.buckets);

    EXPECT_EQ(bucket_walk(fast.b(), c.buckets), bucket_walk(blocks.b(), c.buckets))
        << c.name << ": " << pattern_line(c.live) << " at " << top_left(c.live) << ", layer "
        << c.layer << ", n = " << c.generations;

    // The fixture must exercise the path it is named for.
    const std::vector<Pos> result =
        layer_order(blocks.b(), c.buckets, coord_add(c.layer, c.generations));
    // Cells of the target layer that were there before and stayed dead keep
    // value 7 and hold no block; those written back have value 1.
    std::vector<Pos> live_result;
    for (const Pos& p : result) {
        if (cell_lookup(p.x, p.y, coord_add(c.layer, c.generations), blocks.b(), c.buckets)->value == 1) {
            live_result.push_back(p);
        }
    }
    if (c.fallback != Fallback::EITHER) {
        EXPECT_EQ(blocks_share_a_bucket(live_result, frame.ox, frame.oy), c.fallback == Fallback::YES)
            << c.name << ": final blocks " << (c.fallback == Fallback::YES ? "no longer" : "now")
            << " share a bucket";
    }
}

// A soup put into the table in random order.
std::vector<Pos> shuffled_soup(int32_t width, int32_t height, unsigned density, int32_t x, int32_t y,
                               uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Pos> cells = soup(rng, width, height, density, x, y);
    std::shuffle(cells.begin(), cells.end(), rng);
    return cells;
}

const std::vector<Pos> BLOCK = picture({"**", "**"});
const std::vector<Pos> R_PENTOMINO = picture({".**", "**.", ".*."});
const std::vector<Pos> FOUR_GLIDERS = joined(
    joined(picture({".*", "..*", "***"}, 4, 4), picture({"***", "*", ".*"}, -6, -6)),
    joined(picture({"***", "..*", ".*"}, 4, -6), picture({".*", "*", "***"}, -6, 4)));

// Still lifes whose blocks share a bucket whatever the generation count: block
// keys that differ by (21, 5) or by (1, 49) hash alike. The bounding box puts
// the first square in column 0, row 0 of its block, the second at the same
// place 21 blocks right and 5 down, or 1 right and 49 down.
const std::vector<Pos> SQUARES_21_5 = joined(BLOCK, picture({"**", "**"}, 672, 160));
const std::vector<Pos> SQUARES_1_49 = joined(BLOCK, picture({"**", "**"}, 32, 1568));
const std::vector<Pos> SQUARES_APART = joined(BLOCK, picture({"**", "**"}, 672, 192));

INSTANTIATE_TEST_SUITE_P(
    Cases, TilesEvolveOrder,
    testing::Values(
        OrderCase{"Soup20Zero", CELL_BUCKETS, 1, 0, shuffled_soup(20, 20, 40, -3, 2, 1), {}, {}, false,
                  Fallback::NO},
        OrderCase{"Soup20MinusTwo", CELL_BUCKETS, 3, -2, shuffled_soup(20, 20, 40, -3, 2, 2), {}, {},
                  false, Fallback::NO},
        OrderCase{"Soup20One", CELL_BUCKETS, 1, 1, shuffled_soup(20, 20, 40, -3, 2, 3), {}, {}, false,
                  Fallback::EITHER},
        OrderCase{"Soup20TwoHundred", CELL_BUCKETS, 1, 200, shuffled_soup(20, 20, 40, -3, 2, 4), {}, {},
                  false, Fallback::EITHER},
        OrderCase{"Soup32ThirtySeven", CELL_BUCKETS, 2, 37, shuffled_soup(32, 32, 35, 0, 0, 5), {}, {},
                  false, Fallback::EITHER},
        OrderCase{"Soup12OneChain", 1, 1, 60, shuffled_soup(12, 12, 45, 5, 5, 6), {}, {}, false,
                  Fallback::EITHER},
        OrderCase{"Soup12OneChainZero", 1, 1, 0, shuffled_soup(12, 12, 45, 5, 5, 6), {}, {}, false,
                  Fallback::NO},
        OrderCase{"TargetHeld", CELL_BUCKETS, 1, 40, shuffled_soup(16, 16, 40, 0, 0, 7), {},
                  shuffled_soup(18, 18, 15, -1, -1, 8), false, Fallback::EITHER},
        OrderCase{"TargetHeldOneChain", 1, 1, 40, shuffled_soup(16, 16, 40, 0, 0, 7), {},
                  shuffled_soup(18, 18, 15, -1, -1, 8), true, Fallback::EITHER},
        OrderCase{"TargetHeldZero", CELL_BUCKETS, 4, 0, shuffled_soup(16, 16, 40, 0, 0, 9), {},
                  shuffled_soup(16, 16, 30, 0, 0, 10), true, Fallback::NO},
        OrderCase{"OtherLayers", CELL_BUCKETS, 2, 100, shuffled_soup(24, 24, 38, -12, -12, 11), {}, {},
                  true, Fallback::EITHER},
        OrderCase{"DeadCellsInside", CELL_BUCKETS, 1, 30, shuffled_soup(16, 16, 40, 0, 0, 12),
                  shuffled_soup(16, 16, 20, 0, 0, 13), {}, false, Fallback::EITHER},
        // A dead cell far away widens the bounding box, which moves the frame
        // and so the blocks and their order.
        OrderCase{"DeadCellMovesTheFrame", CELL_BUCKETS, 1, 30, shuffled_soup(16, 16, 40, 0, 0, 14),
                  {{-45, 37}}, {}, false, Fallback::EITHER},
        OrderCase{"DeadCellsOneChain", 1, 1, 0, shuffled_soup(10, 10, 40, 0, 0, 15), {{-45, 37}, {3, 3}},
                  {}, true, Fallback::NO},
        OrderCase{"Far50M", CELL_BUCKETS, 1, 200, shuffled_soup(20, 20, 40, 50000000, -50000000, 16), {},
                  shuffled_soup(20, 20, 10, 50000000, -50000000, 17), true, Fallback::EITHER},
        OrderCase{"SharedBucket21By5", CELL_BUCKETS, 1, 10, SQUARES_21_5, {}, {}, false,
                  Fallback::YES},
        OrderCase{"SharedBucket1By49", CELL_BUCKETS, 1, 10, SQUARES_1_49, {}, {}, false,
                  Fallback::YES},
        OrderCase{"SharedBucketZero", CELL_BUCKETS, 1, 0, SQUARES_21_5, {}, {}, false,
                  Fallback::YES},
        OrderCase{"SharedBucketWithSoup", CELL_BUCKETS, 1, 150,
                  joined(shuffled_soup(20, 20, 40, 300, 60, 18), SQUARES_21_5), {{400, 100}},
                  shuffled_soup(30, 30, 10, 0, 0, 19), true, Fallback::YES},
        OrderCase{"SharedBucketOneChain", 1, 1, 25, joined(shifted(R_PENTOMINO, 10, 700), SQUARES_1_49), {}, {},
                  true, Fallback::YES},
        OrderCase{"NoSharedBucket", CELL_BUCKETS, 1, 10, SQUARES_APART, {}, {}, false,
                  Fallback::NO},
        // Far apart for the board, which must not try to cover them all.
        OrderCase{"BlinkersFarApart", CELL_BUCKETS, 1, 7,
                  joined(picture({"***"}), picture({"***"}, 1000000, 1000000)), {}, {}, false,
                  Fallback::EITHER},
        OrderCase{"BlinkersFarApartNegative", CELL_BUCKETS, 1, 2,
                  joined(picture({"***"}, -300000000, 5), picture({"***"}, 300000000, -5)), {}, {},
                  false, Fallback::EITHER},
        OrderCase{"GlidersFlyApart", CELL_BUCKETS, 1, 1000, FOUR_GLIDERS, {}, {}, false,
                  Fallback::EITHER},
        OrderCase{"GlidersFlyApartTargetHeld", CELL_BUCKETS, 1, 1000, FOUR_GLIDERS, {},
                  picture({"**", "*"}, 254, 254), true, Fallback::EITHER},
        OrderCase{"RPentominoThousand", CELL_BUCKETS, 1, 1000, R_PENTOMINO, {}, {}, false,
                  Fallback::EITHER},
        OrderCase{"RPentominoTwoThousand", CELL_BUCKETS, 1, 2000, R_PENTOMINO, {}, {}, false,
                  Fallback::EITHER}),
    [](const auto& info) { return std::string(info.param.name); });

// A long run whose result blocks share a bucket keeps the board's result,
// the blocks of that bucket in order of block row, then column, where the
// block engine would have put them in the order it made them: here the far
// square's block first, since the table holds it first.
TEST(TilesEvolveOrderLongRun, BlocksOfOneBucketGoByRowThenColumn) {
    const int32_t generations = 1 << 21;
    const std::vector<Pos> far_square = picture({"**", "**"}, 672, 160);
    TestTable t;
    put_cells(t.b(), 1, 1, joined(far_square, BLOCK), 1);
    tiles_evolve(1, generations, t.b(), 1);
    // Within a block: column by column from the right, each from the top.
    const std::vector<Pos> expected{{1, 0}, {1, 1}, {0, 0}, {0, 1}, {673, 160}, {673, 161}, {672, 160}, {672, 161}};
    EXPECT_EQ(layer_order(t.b(), 1, 1 + generations), expected);
    // A short run learns the order from the block engine, which made the far
    // square's block first.
    TestTable s;
    put_cells(s.b(), 1, 1, joined(far_square, BLOCK), 1);
    tiles_evolve(1, 8, s.b(), 1);
    const std::vector<Pos> made_first{{673, 160}, {673, 161}, {672, 160}, {672, 161}, {1, 0}, {1, 1}, {0, 0}, {0, 1}};
    EXPECT_EQ(layer_order(s.b(), 1, 9), made_first);
}

}  // namespace
