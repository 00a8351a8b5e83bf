/*
 * Checks the table of 32 by 32 cell blocks: turning one layer of a cell table into blocks, writing
 * blocks back as cells, finding, creating and freeing blocks, and spreading edge cells into the
 * halos of neighbours. A cell's coordinate plus its offset gives a shifted position; its floor
 * over 32 picks the block and the remainder the row or column, with column 0 in bit 31 of a row.
 * Conversion leaves the halos clear, and propagation fills them, creating neighbours on demand.
 * Tests that depend on creation or put order use a single bucket, so that one chain shows it.
 */
#include "tile_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "tile_fixtures.h"

namespace {

// --- Conversion into blocks -------------------------------------------------

struct PlaceCase {
    const char* name;
    std::vector<Pos> cells;
    // Expected offsets: 16 minus the midpoint of the layer's bounding box, on each axis.
    int32_t ox, oy;
    // Block column, block row, row and column of each live cell; the test sorts them, so a case
    // may list them in any order.
    std::vector<TileBit> bits;
};

// Test names, not bytes, in listings.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class CellsToTilesPlace : public testing::TestWithParam<PlaceCase> {};

// The round trip needs the same offsets both ways: conversion adds them to each cell and the
// write-back subtracts them.
TEST_P(CellsToTilesPlace, CentresAndPlacesEveryCellAndConvertsBack) {
    const PlaceCase& c = GetParam();
    TestTable cells;
    put_cells(cells.b(), CELL_BUCKETS, 1, c.cells);

    Converted conv(cells_to_tiles(1, cells.b(), CELL_BUCKETS));

    EXPECT_EQ(conv.c.ox, c.ox);
    EXPECT_EQ(conv.c.oy, c.oy);
    std::vector<TileBit> expected = c.bits;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(live_bits(conv.b(), TILE_BUCKETS), expected);
    // Block entries carry LAYER_MARK as their layer, the value their bucket is hashed with.
    // Conversion sets rows only, so a bit in a halo here would be a stray write.
    for (int i = 0; i < TILE_BUCKETS; ++i) {
        for (const TileEntry* e = conv.b()[i]; e != nullptr; e = e->next) {
            EXPECT_EQ(e->layer, LAYER_MARK);
            EXPECT_TRUE(halo_is_clear(*e->tile));
        }
    }

    // Layer 4 holds nothing yet, so what is found there comes from the blocks alone and not from
    // the source cells still in layer 1.
    tiles_to_cells(4, conv.c.ox, conv.c.oy, conv.b(), TILE_BUCKETS, cells.b(), CELL_BUCKETS);
    EXPECT_EQ(layer_cells(cells.b(), CELL_BUCKETS, 4), sorted(c.cells));
}

// FarFromOrigin, traced: x spans 50000000 to 50000031, the midpoint truncates to 50000015 and ox
// is 16 - 50000015 = -49999999. The cells shift to columns 1 and 32, that is column 1 of block 0
// and column 0 of block 1, so a pattern 32 cells wide can still need two blocks.
INSTANTIATE_TEST_SUITE_P(
    Layers, CellsToTilesPlace,
    testing::Values(
        PlaceCase{"LoneCellAtOrigin", {{0, 0}}, 16, 16, {{0, 0, 16, 16}}},
        // (-5 + 2) / 2 truncates to -1, not -2.
        PlaceCase{"TruncatingCentre", {{-5, 0}, {2, 0}}, 17, 16, {{0, 0, 16, 12}, {0, 0, 16, 19}}},
        PlaceCase{"NegativeOddSpans",
                  {{-7, -3}, {-2, -9}},
                  20,
                  22,
                  {{0, 0, 19, 13}, {0, 0, 13, 18}}},
        // The left cell's shifted column is -1, -32 and -33: floor, not truncation.
        PlaceCase{"ColumnMinus1", {{0, 0}, {34, 0}}, -1, 16, {{-1, 0, 16, 31}, {1, 0, 16, 1}}},
        PlaceCase{"ColumnMinus32", {{0, 0}, {96, 0}}, -32, 16, {{-1, 0, 16, 0}, {2, 0, 16, 0}}},
        PlaceCase{"ColumnMinus33", {{0, 0}, {98, 0}}, -33, 16, {{-2, 0, 16, 31}, {2, 0, 16, 1}}},
        PlaceCase{"RowMinus1", {{0, 0}, {0, 34}}, 16, -1, {{0, -1, 31, 16}, {0, 1, 1, 16}}},
        PlaceCase{"RowMinus32", {{0, 0}, {0, 96}}, 16, -32, {{0, -1, 0, 16}, {0, 2, 0, 16}}},
        PlaceCase{"RowMinus33", {{0, 0}, {0, 98}}, 16, -33, {{0, -2, 31, 16}, {0, 2, 1, 16}}},
        PlaceCase{"FarFromOrigin",
                  {{50000000, -50000001}, {50000031, -49999970}},
                  -49999999,
                  50000001,
                  {{0, 0, 0, 1}, {1, 0, 31, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellsToTiles, DeadCellsWidenTheBoxAndOtherLayersStayAsTheyWere) {
    TestTable cells;
    put_cells(cells.b(), CELL_BUCKETS, 1, {{0, 0}});
    put_cells(cells.b(), CELL_BUCKETS, 1, {{10, 4}}, 0);
    put_cells(cells.b(), CELL_BUCKETS, 2, {{3, 3}, {0, 1}});
    // Block entries use LAYER_MARK too, so cells of that layer must neither reach the blocks nor
    // be changed by the conversion.
    put_cells(cells.b(), CELL_BUCKETS, LAYER_MARK, {{1, 1}}, 9);
    std::vector<CellView> before = walk(cells.b(), CELL_BUCKETS);

    Converted conv(cells_to_tiles(1, cells.b(), CELL_BUCKETS));

    // The box spans x 0..10 and y 0..4 although only (0, 0) is live.
    EXPECT_EQ(conv.c.ox, 11);
    // The midpoints are 5 and 2, so the offsets are 16 - 5 and 16 - 2 and the live cell lands in
    // row 14, column 11. Without the dead cell it would sit at 16, 16.
    EXPECT_EQ(conv.c.oy, 14);
    EXPECT_EQ(live_bits(conv.b(), TILE_BUCKETS), (std::vector<TileBit>{{0, 0, 14, 11}}));
    EXPECT_EQ(walk(cells.b(), CELL_BUCKETS), before);
}

// With no cell to span a box, the midpoint counts as 0 on both axes; the cell in layer 2 must not
// move it.
TEST(CellsToTiles, EmptyLayerGivesEmptyTableAndCentreOffsets) {
    TestTable cells;
    put_cells(cells.b(), CELL_BUCKETS, 2, {{5, 5}});

    Converted conv(cells_to_tiles(1, cells.b(), CELL_BUCKETS));

    EXPECT_EQ(conv.c.ox, 16);
    EXPECT_EQ(conv.c.oy, 16);
    EXPECT_TRUE(block_order(conv.b(), TILE_BUCKETS).empty());
}

// --- Conversion back --------------------------------------------------------

TEST(TilesToCells, PutsCellsBlockByBlockThenBitMajorThenRow) {
    // One bucket on both sides: the block walk is the creation order and the
    // cell chain shows the order of the puts.
    TestTiles tiles;
    // Bits 0 and 31 share row 0 on purpose: a row by row write-back would put them next to each
    // other, while the bit-major one puts rows 5 and 9 between them.
    Tile* a = tile_get(0, 0, tiles.b(), 1);
    Tile* b = tile_get(-1, 2, tiles.b(), 1);
    a->rows[0] = 0x80000001;  // columns 0 and 31
    a->rows[5] = 0x00000001;  // column 31
    a->rows[9] = 0x00000002;  // column 30
    b->rows[31] = 0x80000000;  // column 0
    a->halo_left = 0xFFFFFFFF;  // the halo is not converted
    TestTable cells;

    tiles_to_cells(3, 3, -2, tiles.b(), 1, cells.b(), 1);

    // Each x is 32 * block column + (31 - bit) - ox, and each y is 32 * block row + row - oy. For
    // b that is -32 + 0 - 3 = -35 and 64 + 31 + 2 = 97.
    std::vector<CellView> expected = {
        {28, 2, 3, 1},    // a: bit 0, row 0
        {28, 7, 3, 1},    // a: bit 0, row 5
        {27, 11, 3, 1},   // a: bit 1, row 9
        {-3, 2, 3, 1},    // a: bit 31, row 0
        {-35, 97, 3, 1},  // b: bit 31, row 31
    };
    EXPECT_EQ(walk(cells.b(), 1), expected);
}

TEST(TilesToCells, LiveKeysGetValueOneInPlaceAndOthersStay) {
    TestTiles tiles;
    tile_get(0, 0, tiles.b(), TILE_BUCKETS)->rows[16] = 1u << 15;  // (0, 0) with offsets 16
    TestTable cells;
    // Three cells in one chain, one for each outcome: a key of the target layer with no live bit
    // keeps its value, a live key is overwritten where it stands, and the same position in another
    // layer is left alone.
    cell_put(7, 7, 2, 5, cells.b(), 1);
    cell_put(0, 0, 2, 9, cells.b(), 1);
    cell_put(0, 0, 1, 4, cells.b(), 1);

    tiles_to_cells(2, 16, 16, tiles.b(), TILE_BUCKETS, cells.b(), 1);

    EXPECT_EQ(walk(cells.b(), 1),
              (std::vector<CellView>{{7, 7, 2, 5}, {0, 0, 2, 1}, {0, 0, 1, 4}}));
}

// --- The block table --------------------------------------------------------

TEST(TileGet, CreatesAnEmptyBlockOnceAtTheTailOfItsChain) {
    TestTiles tiles;
    Tile* first = tile_get(3, 4, tiles.b(), 1);
    Tile* second = tile_get(-1, 0, tiles.b(), 1);
    // Written once both blocks exist, so the clear rows expected of the second also show that the
    // two share no storage.
    first->rows[2] = 7;

    // Asking again for an existing key returns the same block and adds no entry, which the two-key
    // chain below confirms.
    EXPECT_EQ(tile_get(3, 4, tiles.b(), 1), first);
    EXPECT_NE(second, first);
    EXPECT_EQ(block_order(tiles.b(), 1), (std::vector<BlockKey>{{3, 4}, {-1, 0}}));
    EXPECT_TRUE(rows_are_clear(*second));
    EXPECT_TRUE(halo_is_clear(*second));
}

TEST(TileGet, UsesTheCellTableHash) {
    TestTiles tiles;
    tile_get(-1, 7, tiles.b(), TILE_BUCKETS);
    // The only block in the table must head its bucket, so the head can be read without walking
    // the chain.
    const TileEntry* e = tiles.b()[cell_hash(-1, 7, LAYER_MARK, TILE_BUCKETS)];
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, -1);
    EXPECT_EQ(e->y, 7);
}

TEST(TilesFree, EmptiesEveryBucketWithLongChains) {
    TileTable table{};
    // Twelve blocks in four buckets put at least three in one chain, whatever the hash does.
    for (int32_t i = 0; i < 12; ++i) tile_get(i, -i, table.bucket, 4)->rows[i] = 1;

    tiles_free(table.bucket, 4);

    for (const TileEntry* head : table.bucket) EXPECT_EQ(head, nullptr);
}

// --- Propagation ------------------------------------------------------------

enum HaloField { HALO_LEFT, HALO_RIGHT, HALO_TOP, HALO_BOTTOM, HALO_CORNERS };

// What one neighbour, at (dx, dy) from the source block, must hold.
struct HaloWrite {
    // Counted in blocks, not cells; negative dy is the block above.
    int32_t dx, dy;
    HaloField field;
    uint32_t value;
};

// Lets the test loop over the halo fields by name, so that it can also check that those a cell
// should not touch stay 0.
uint32_t halo_field(const Tile& t, HaloField f) {
    switch (f) {
        case HALO_LEFT: return t.halo_left;
        case HALO_RIGHT: return t.halo_right;
        case HALO_TOP: return t.halo_top;
        case HALO_BOTTOM: return t.halo_bottom;
        case HALO_CORNERS: return t.corners;
    }
    return 0;
}

struct PropagateCase {
    const char* name;
    int row, col;  // the one live cell of block (5, -3)
    // Each neighbour may appear only once, since the test expects 0 in its other fields and one
    // table entry per key. Empty for a cell that touches no border.
    std::vector<HaloWrite> writes;
};

// Test names, not bytes, in listings.
void PrintTo(const PropagateCase& c, std::ostream* os) { *os << c.name; }

class TilePropagateCell : public testing::TestWithParam<PropagateCase> {};

TEST_P(TilePropagateCell, WritesExactlyTheNeighboursItTouches) {
    const PropagateCase& c = GetParam();
    // A nonzero block with a negative row, so that a neighbour computed from the origin instead of
    // from the source would be found out.
    const int32_t tx = 5, ty = -3;
    TestTiles tiles;
    tile_get(tx, ty, tiles.b(), TILE_BUCKETS)->rows[c.row] = 1u << (31 - c.col);
    TileEntry* source = *tile_find(tx, ty, tiles.b(), TILE_BUCKETS);

    tile_propagate(*source, tiles.b(), TILE_BUCKETS);

    // Comparing the full key list also catches neighbours that were created without need.
    std::vector<BlockKey> expected_keys = {{tx, ty}};
    for (const HaloWrite& w : c.writes) expected_keys.push_back({tx + w.dx, ty + w.dy});
    std::sort(expected_keys.begin(), expected_keys.end());
    EXPECT_EQ(block_keys(tiles.b(), TILE_BUCKETS), expected_keys);
    EXPECT_TRUE(halo_is_clear(*source->tile));
    for (const HaloWrite& w : c.writes) {
        const TileEntry* e = *tile_find(tx + w.dx, ty + w.dy, tiles.b(), TILE_BUCKETS);
        // Must stop the test on failure, because the lines below dereference the entry.
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(rows_are_clear(*e->tile));
        for (HaloField f : {HALO_LEFT, HALO_RIGHT, HALO_TOP, HALO_BOTTOM, HALO_CORNERS}) {
            EXPECT_EQ(halo_field(*e->tile, f), f == w.field ? w.value : 0u)
                << "neighbour (" << w.dx << ", " << w.dy << ") field " << f;
        }
    }
}

// The side halos hold row r in bit r, while the top and bottom halos keep the order of a row, with
// column c in bit 31 - c. So LeftEdge at row 10 gives 1 << 10, but TopEdge at column 10 gives 1 <<
// 21. A corner cell reaches three neighbours, and each stores it on the side that faces the
// source: row 0 goes into halo_bottom of the block above.
INSTANTIATE_TEST_SUITE_P(
    Cells, TilePropagateCell,
    testing::Values(
        PropagateCase{"TopLeft",
                      0,
                      0,
                      {{0, -1, HALO_BOTTOM, 1u << 31},
                       {-1, 0, HALO_RIGHT, 1u},
                       {-1, -1, HALO_CORNERS, CORNER_BOTTOM_RIGHT}}},
        PropagateCase{"TopRight",
                      0,
                      31,
                      {{0, -1, HALO_BOTTOM, 1u},
                       {1, 0, HALO_LEFT, 1u},
                       {1, -1, HALO_CORNERS, CORNER_BOTTOM_LEFT}}},
        PropagateCase{"BottomLeft",
                      31,
                      0,
                      {{0, 1, HALO_TOP, 1u << 31},
                       {-1, 0, HALO_RIGHT, 1u << 31},
                       {-1, 1, HALO_CORNERS, CORNER_TOP_RIGHT}}},
        PropagateCase{"BottomRight",
                      31,
                      31,
                      {{0, 1, HALO_TOP, 1u},
                       {1, 0, HALO_LEFT, 1u << 31},
                       {1, 1, HALO_CORNERS, CORNER_TOP_LEFT}}},
        PropagateCase{"TopEdge", 0, 10, {{0, -1, HALO_BOTTOM, 1u << 21}}},
        PropagateCase{"BottomEdge", 31, 5, {{0, 1, HALO_TOP, 1u << 26}}},
        PropagateCase{"LeftEdge", 10, 0, {{-1, 0, HALO_RIGHT, 1u << 10}}},
        PropagateCase{"RightEdge", 20, 31, {{1, 0, HALO_LEFT, 1u << 20}}},
        PropagateCase{"Interior", 16, 16, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TilePropagate, EmptyBlockCreatesNothing) {
    TestTiles tiles;
    tile_get(0, 0, tiles.b(), TILE_BUCKETS);

    tile_propagate(*tiles.b()[cell_hash(0, 0, LAYER_MARK, TILE_BUCKETS)], tiles.b(), TILE_BUCKETS);

    EXPECT_EQ(block_order(tiles.b(), TILE_BUCKETS), (std::vector<BlockKey>{{0, 0}}));
}

TEST(TilePropagate, SidesCarryWholeEdgesAndCornersAccumulate) {
    // Blocks (0, 0) and (2, 0) flank (1, 0); each has live cells in the
    // corners that face it, so the blocks above and below (1, 0) receive a
    // corner from either side.
    TestTiles tiles;
    Tile* left = tile_get(0, 0, tiles.b(), TILE_BUCKETS);
    Tile* right = tile_get(2, 0, tiles.b(), TILE_BUCKETS);
    left->rows[0] = 1u;
    left->rows[31] = 1u;
    // Columns 15 and 31; only column 31 borders the middle block, so column 15 must not show up in
    // its halo.
    left->rows[12] = 0x00010001;
    right->rows[0] = 1u << 31;
    right->rows[31] = 1u << 31;
    // Columns 0 and 16, the mirror case: only column 0 may cross to the left.
    right->rows[7] = 0x80008000;

    tile_propagate(**tile_find(0, 0, tiles.b(), TILE_BUCKETS), tiles.b(), TILE_BUCKETS);
    // The second call meets blocks the first one made and has to add its corner bits to theirs;
    // overwriting would lose the bottom left corner of (1, -1).
    tile_propagate(**tile_find(2, 0, tiles.b(), TILE_BUCKETS), tiles.b(), TILE_BUCKETS);

    // Were the block missing, tile_get would create a clear one and the halo checks below would
    // fail, so no separate check for its presence is needed.
    const Tile& mid = *tile_get(1, 0, tiles.b(), TILE_BUCKETS);
    EXPECT_EQ(mid.halo_left, 1u | 1u << 12 | 1u << 31);
    EXPECT_EQ(mid.halo_right, 1u | 1u << 7 | 1u << 31);
    EXPECT_EQ(tile_get(1, -1, tiles.b(), TILE_BUCKETS)->corners,
              CORNER_BOTTOM_LEFT | CORNER_BOTTOM_RIGHT);
    EXPECT_EQ(tile_get(1, 1, tiles.b(), TILE_BUCKETS)->corners, CORNER_TOP_LEFT | CORNER_TOP_RIGHT);
    EXPECT_EQ(tile_get(0, -1, tiles.b(), TILE_BUCKETS)->halo_bottom, 1u);
    EXPECT_EQ(tile_get(2, 1, tiles.b(), TILE_BUCKETS)->halo_top, 1u << 31);
}

}  // namespace
