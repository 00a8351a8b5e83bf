// A pattern held as 32 x 32 blocks of bits, in a hashed table of blocks.
//
// Private to the tile engine: the rest of the system goes through
// tiles_evolve (tiles_evolve.h) and never sees these records.
//
// The engine works in a shifted frame. Converting a layer shifts every cell
// (x, y) by the centring offsets (ox, oy) to X = x + ox, Y = y + oy, chosen so
// that the middle of the layer's bounding box lands on column 16, row 16 of
// block (0, 0), within half a cell. Block (tx, ty) holds the shifted columns
// 32 tx .. 32 tx + 31 and rows 32 ty .. 32 ty + 31. As in the cell table, y
// grows downwards: (tx, ty - 1) is the block above, (tx, ty + 1) the one below.
//
// Each block carries a one-cell border, its halo, that holds copies of its
// neighbours' edge cells for the current generation, so that stepping a block
// reads nothing but its own Tile. The halo is zero except between the
// propagation pass and the step pass of one generation.
//
// The block table has the cell table's bucket count, hash and chain
// discipline, keyed (tx, ty, LAYER_MARK): new blocks go to the tail of their
// chain, nothing reorders a chain, and every walk goes through buckets 0 to
// n-1 and along each chain from its head. Conversion back to cells follows
// this walk, so it fixes the order in which the result enters the cell table.
#pragma once

#include <cstdint>

#include "cell_table.h"

inline constexpr int TILE_BUCKETS = CELL_BUCKETS;

// One 32 x 32 block and its halo. A new Tile is all zero.
//
//   rows[r], and halo_top / halo_bottom, are row-shaped: column c is bit 31 - c
//
//       column:   0   1   2  ...  30  31
//       bit:     31  30  29  ...   1   0     (bit 31 the most significant)
//
//   halo_left / halo_right are column-shaped: row r is bit r
//
//       row:      0   1   2  ...  30  31
//       bit:      0   1   2  ...  30  31     (bit 0 the least significant)
//
//   The extended block, rows -1 .. 32 and columns -1 .. 32:
//
//                      col -1           cols 0..31       col 32
//       row -1   CORNER_TOP_LEFT     halo_top        CORNER_TOP_RIGHT
//       row r    bit r of halo_left  rows[r]         bit r of halo_right
//       row 32   CORNER_BOTTOM_LEFT  halo_bottom     CORNER_BOTTOM_RIGHT
struct Tile {
    uint32_t rows[32];     // rows 0 (top) to 31; column c is bit 31 - c; set bit = live
    uint32_t halo_left;    // column -1; row r is bit r
    uint32_t halo_right;   // column 32; row r is bit r
    uint32_t halo_top;     // row -1; column c is bit 31 - c
    uint32_t halo_bottom;  // row 32; column c is bit 31 - c
    uint8_t corners;       // the four diagonal halo cells, CORNER_* flags; bits 4..7 clear
};

inline constexpr uint8_t CORNER_TOP_RIGHT = 1;     // row -1, column 32
inline constexpr uint8_t CORNER_BOTTOM_RIGHT = 2;  // row 32, column 32
inline constexpr uint8_t CORNER_TOP_LEFT = 4;      // row -1, column -1
inline constexpr uint8_t CORNER_BOTTOM_LEFT = 8;   // row 32, column -1

// One block of a table. Key fields and chain link are laid out as in a Cell;
// the tile stands where a cell has its value.
struct TileEntry {
    int32_t x;         // block column tx
    int32_t y;         // block row ty
    int32_t layer;     // always LAYER_MARK
    Tile* tile;        // owned; freed together with the entry
    TileEntry* next;   // next entry of the same bucket; nullptr at the tail
};

// The bucket heads of one block table. A value-initialised table is empty.
struct TileTable {
    TileEntry* bucket[TILE_BUCKETS];
};

// A new table from cells_to_tiles, with the offsets that made its frame.
struct TileConversion {
    TileTable* tiles;  // owned by the caller: tiles_free it, then delete it
    int32_t ox;        // shifted X = x + ox
    int32_t oy;        // shifted Y = y + oy
};

// The centring offset of one axis whose cells span lo..hi: 16 - (lo + hi) / 2,
// the division truncating toward zero.
int32_t tile_centring_offset(int32_t lo, int32_t hi);

// The link slot that holds block (tx, ty), or the empty slot at the end of its
// chain (the bucket head when the chain is empty). Never null.
TileEntry** tile_find(int32_t tx, int32_t ty, TileEntry* table[], int n);

// The Tile of block (tx, ty), created all zero at the tail of its chain if absent.
Tile* tile_get(int32_t tx, int32_t ty, TileEntry* table[], int n);

// A new table holding the cells of `layer` whose value is not 0, and the
// centring offsets ox = 16 - (min x + max x) / 2, oy likewise, the division
// truncating toward zero; the bounding box counts every cell of the layer,
// whatever its value. Blocks are created in the order in which the cell
// table's walk meets their first live cell. An empty layer gives an empty
// table and offsets 16, 16. The cell table does not change.
TileConversion cells_to_tiles(int32_t layer, Cell* const cells[], int cells_n);

// Puts one cell of value 1 at layer `layer` for every live bit of every block,
// as cell_put does (an existing cell keeps its place and gets value 1).
// Order: blocks in walk order; within a block bit 0 to 31 (column 31 leftwards
// to column 0), and within a bit rows 0 to 31. The halo is ignored.
void tiles_to_cells(int32_t layer, int32_t ox, int32_t oy, TileEntry* const tiles[],
                    int tiles_n, Cell* cells[], int cells_n);

// Copies the block's edge and corner cells into the halos of the neighbours
// that touch them, creating a neighbour only when what it would receive is not
// zero. Side halo words are assigned; corner flags are or-ed in. Reads only the
// entry's rows, writes only halo fields of other blocks.
void tile_propagate(const TileEntry& entry, TileEntry* table[], int n);

// Unlinks and frees every entry and its Tile, leaving every head null. The
// bucket array itself belongs to the caller.
void tiles_free(TileEntry* table[], int n);
