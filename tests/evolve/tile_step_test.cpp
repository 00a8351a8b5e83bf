/*
 * Checks one step of a 32 x 32 bit-packed block against a cell-by-cell model of the rule, then a
 * generation over a whole table of such blocks. In the model tests an Extended grid is packed by
 * tile_of into a Tile, tile_step advances that Tile in place, and live reads cells back for
 * comparison with rule_next on the unchanged grid. The later tests write halo words or block rows
 * directly and state the expected result by hand. The table tests compare both the live cells and
 * the blocks that remain.
 */
#include "tile_step.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "tile_fixtures.h"

namespace {

// The 34 x 34 extended block, rows and columns -1 to 32, as plain cells: the
// obvious model that the word logic is checked against.
struct Extended {
    // Starts all dead, and at() shifts both indices by one, so (-1, -1) is cell[0][0] and (32, 32)
    // is cell[33][33].
    bool cell[34][34] = {};
    bool& at(int r, int c) { return cell[r + 1][c + 1]; }
    bool at(int r, int c) const { return cell[r + 1][c + 1]; }
};

// Sets extended cell (r, c) in the field of the Tile that holds it.
void set_cell(Tile& t, int r, int c) {
    // Corners satisfy two of these flags, so they must be tested before the edges. Bit order
    // differs by direction: in rows and the top and bottom halos column 0 is the highest bit, so
    // column 5 is 1u << 26, while in the left and right halos row 0 is the lowest bit.
    bool top = r == -1, bottom = r == 32, left = c == -1, right = c == 32;
    if (top && left) t.corners |= CORNER_TOP_LEFT;
    else if (top && right) t.corners |= CORNER_TOP_RIGHT;
    else if (bottom && left) t.corners |= CORNER_BOTTOM_LEFT;
    else if (bottom && right) t.corners |= CORNER_BOTTOM_RIGHT;
    else if (top) t.halo_top |= 1u << (31 - c);
    else if (bottom) t.halo_bottom |= 1u << (31 - c);
    else if (left) t.halo_left |= 1u << r;
    else if (right) t.halo_right |= 1u << r;
    else t.rows[r] |= 1u << (31 - c);
}

// The Tile must start zeroed because set_cell only ORs bits in.
Tile tile_of(const Extended& e) {
    Tile t{};
    for (int r = -1; r <= 32; ++r) {
        for (int c = -1; c <= 32; ++c) {
            if (e.at(r, c)) set_cell(t, r, c);
        }
    }
    return t;
}

// Takes inner cells only: column -1 or 32 would give a shift count outside 0 to 31 or a wrong bit,
// and halo cells are not in rows.
bool live(const Tile& t, int r, int c) {
    return (t.rows[r] >> (31 - c) & 1u) != 0;
}

// B3/S23, cell by cell.
bool rule_next(const Extended& e, int r, int c) {
    // r and c must lie in 0 to 31, so that every neighbour still falls inside the extended block.
    int count = 0;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if ((dr != 0 || dc != 0) && e.at(r + dr, c + dc)) ++count;
        }
    }
    return count == 3 || (count == 2 && e.at(r, c));
}

// The value tile_step is expected to return: a column's bit is set if any row has a live cell
// there, so zero means an empty block.
uint32_t rows_or(const Tile& t) {
    uint32_t any = 0;
    for (uint32_t row : t.rows) any |= row;
    return any;
}

TEST(TileStep, EveryNeighbourhoodFollowsTheRuleInsideOnEdgesAndInCorners) {
    // All 512 states of a 3 x 3 neighbourhood, centred where its neighbours
    // come from each halo field in turn, and in the middle.
    const int centres[][2] = {{0, 0},   {0, 31},  {31, 0},  {31, 31}, {0, 13},
                              {13, 0},  {31, 20}, {20, 31}, {16, 16}};
    for (const auto& centre : centres) {
        int r0 = centre[0], c0 = centre[1];
        for (int state = 0; state < 512; ++state) {
            Extended e;
            // Bit k stands for row k / 3 and column k % 3 of the neighbourhood, with bit 4 the
            // centre. State 7 is the three cells above it: for centre (0, 0) they land in the top
            // left corner flag and bits 31 and 30 of halo_top, and the centre is born.
            for (int k = 0; k < 9; ++k) {
                if (state >> k & 1) e.at(r0 - 1 + k / 3, c0 - 1 + k % 3) = true;
            }
            Tile t = tile_of(e);
            int count = std::popcount(static_cast<unsigned>(state & ~(1 << 4)));
            SCOPED_TRACE(testing::Message() << "centre row " << r0 << " col " << c0
                                            << ", neighbourhood " << state << ", count "
                                            << count << ", live " << (state >> 4 & 1));

            uint32_t any = tile_step(t);

            EXPECT_EQ(live(t, r0, c0), rule_next(e, r0, c0));
            EXPECT_EQ(any, rows_or(t));
            EXPECT_TRUE(halo_is_clear(t));
        }
    }
}

TEST(TileStep, RandomBlocksWithRandomHalosMatchTheCellRule) {
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        Extended e;
        // Runs from 10 to 89 and wraps, so trial 80 is back at 10; sparse and crowded blocks both
        // occur.
        unsigned density = 10 + trial % 80;  // percent
        for (int r = -1; r <= 32; ++r) {
            for (int c = -1; c <= 32; ++c) e.at(r, c) = rng() % 100 < density;
        }
        Tile t = tile_of(e);

        uint32_t any = tile_step(t);

        for (int r = 0; r < 32; ++r) {
            for (int c = 0; c < 32; ++c) {
                // Compares with e, not t, since the step has already overwritten the tile's rows.
                ASSERT_EQ(live(t, r, c), rule_next(e, r, c))
                    << "trial " << trial << " row " << r << " col " << c;
            }
        }
        EXPECT_EQ(any, rows_or(t));
        EXPECT_TRUE(halo_is_clear(t));
    }
}

struct HaloCase {
    const char* name;
    uint32_t halo_top, halo_bottom, halo_left, halo_right;
    uint8_t corners;
    int row, col;  // the one live cell afterwards
};

// Test names, not bytes, in listings.
void PrintTo(const HaloCase& c, std::ostream* os) { *os << c.name; }

class TileStepHalo : public testing::TestWithParam<HaloCase> {};

TEST_P(TileStepHalo, EmptyBlockIsBornFromItsHaloAlone) {
    const HaloCase& c = GetParam();
    Tile t{};
    t.halo_top = c.halo_top;
    t.halo_bottom = c.halo_bottom;
    t.halo_left = c.halo_left;
    t.halo_right = c.halo_right;
    t.corners = c.corners;

    uint32_t any = tile_step(t);

    Tile expected{};
    expected.rows[c.row] = 1u << (31 - c.col);
    for (int r = 0; r < 32; ++r) EXPECT_EQ(t.rows[r], expected.rows[r]) << "row " << r;
    EXPECT_NE(any, 0u);
    EXPECT_TRUE(halo_is_clear(t));
}

// 0x0E000000 sets columns 4, 5 and 6 above the block. Cell (0, 5) sees all three, while (0, 4) and
// (0, 6) see two and stay dead. Each corner case gives its corner cell one neighbour from a row
// halo, one from a column halo and one from the flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileStepHalo,
    testing::Values(
        HaloCase{"TopRowOfThree", 0x0E000000, 0, 0, 0, 0, 0, 5},
        HaloCase{"TopLeftCorner", 1u << 31, 0, 1u, 0, CORNER_TOP_LEFT, 0, 0},
        HaloCase{"TopRightCorner", 1u, 0, 0, 1u, CORNER_TOP_RIGHT, 0, 31},
        HaloCase{"BottomRightCorner", 0, 1u, 0, 1u << 31, CORNER_BOTTOM_RIGHT, 31, 31},
        HaloCase{"BottomLeftCorner", 0, 1u << 31, 1u << 31, 0, CORNER_BOTTOM_LEFT, 31, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileStep, SquareStaysAndLoneCellDies) {
    Tile square{};
    square.rows[3] = square.rows[4] = 0x01800000;  // columns 7 and 8
    square.halo_bottom = 1u << 11;                 // one far cell: no birth, no survival
    uint32_t any = tile_step(square);
    for (int r = 0; r < 32; ++r) EXPECT_EQ(square.rows[r], r == 3 || r == 4 ? 0x01800000u : 0u);
    EXPECT_EQ(any, 0x01800000u);
    EXPECT_TRUE(halo_is_clear(square));

    Tile lone{};
    lone.rows[16] = 1u << 15;
    EXPECT_EQ(tile_step(lone), 0u);
    EXPECT_TRUE(rows_are_clear(lone));
}

// --- A generation over the whole table ---------------------------------------

TEST(TilesGeneration, BlockWithOneCellIsRemovedInThatGeneration) {
    TestTiles tiles;
    tile_get(3, -2, tiles.b(), TILE_BUCKETS)->rows[16] = 1u << 15;

    tiles_generation(tiles.b(), TILE_BUCKETS);

    // A null head in every bucket shows that the block itself was unlinked, not merely emptied.
    for (const TileEntry* head : tiles.t.bucket) EXPECT_EQ(head, nullptr);
}

TEST(TilesGeneration, BlinkerOnAnEdgeReachesIntoItsNeighbourAndBack) {
    TestTiles tiles;
    Tile* home = tile_get(0, 0, tiles.b(), TILE_BUCKETS);
    // The upright blinker turns to lie across row 11 in columns 30 to 32, and column 32 is column
    // 0 of block (1, 0). The test never creates that block, so the generation has to.
    home->rows[10] = home->rows[11] = home->rows[12] = 1u;  // column 31

    tiles_generation(tiles.b(), TILE_BUCKETS);

    EXPECT_EQ(live_bits(tiles.b(), TILE_BUCKETS),
              (std::vector<TileBit>{{0, 0, 11, 30}, {0, 0, 11, 31}, {1, 0, 11, 0}}));
    // Only blocks holding live cells survive the generation.
    EXPECT_EQ(block_keys(tiles.b(), TILE_BUCKETS), (std::vector<BlockKey>{{0, 0}, {1, 0}}));
    for (const BlockKey& k : block_order(tiles.b(), TILE_BUCKETS)) {
        EXPECT_TRUE(halo_is_clear(*tile_get(k.tx, k.ty, tiles.b(), TILE_BUCKETS)));
    }

    tiles_generation(tiles.b(), TILE_BUCKETS);

    EXPECT_EQ(live_bits(tiles.b(), TILE_BUCKETS),
              (std::vector<TileBit>{{0, 0, 10, 31}, {0, 0, 11, 31}, {0, 0, 12, 31}}));
    // Turning back leaves block (1, 0) without live cells, so it must be gone again.
    EXPECT_EQ(block_keys(tiles.b(), TILE_BUCKETS), (std::vector<BlockKey>{{0, 0}}));
}

TEST(TilesGeneration, SquareOnTheCornerOfFourBlocksStands) {
    // Each cell of the square lives in another block and sees one of its
    // neighbours only through a corner flag.
    TestTiles tiles;
    tile_get(0, 0, tiles.b(), TILE_BUCKETS)->rows[31] = 1u;
    tile_get(1, 0, tiles.b(), TILE_BUCKETS)->rows[31] = 1u << 31;
    tile_get(0, 1, tiles.b(), TILE_BUCKETS)->rows[0] = 1u;
    tile_get(1, 1, tiles.b(), TILE_BUCKETS)->rows[0] = 1u << 31;
    // Taken before the loop because each generation changes the table in place.
    std::vector<TileBit> square = live_bits(tiles.b(), TILE_BUCKETS);

    for (int g = 1; g <= 3; ++g) {
        tiles_generation(tiles.b(), TILE_BUCKETS);
        EXPECT_EQ(live_bits(tiles.b(), TILE_BUCKETS), square) << "generation " << g;
        EXPECT_EQ(block_keys(tiles.b(), TILE_BUCKETS),
                  (std::vector<BlockKey>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    }
}

}  // namespace
