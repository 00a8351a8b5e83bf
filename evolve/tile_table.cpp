#include "tile_table.h"

namespace {

// Top-left shifted coordinate of block t, or of its cell at offset `within`:
// 32 t + within. Unsigned arithmetic, since blocks that propagation adds at the
// rim of an arbitrary table may lie just past the 32-bit range of cells; real
// coordinates stay far inside it and never wrap.
int32_t block_origin(int32_t t, int32_t within) {
    return static_cast<int32_t>(static_cast<uint32_t>(t) * 32u + static_cast<uint32_t>(within));
}

// Where one shifted coordinate lies: block index (the floor of v / 32) and the
// column or row inside the block (the non-negative residue, 0 to 31).
struct BlockPlace {
    int32_t block;
    int32_t within;
};

BlockPlace block_place(int32_t v) {
    // The residue from the two's-complement bits is non-negative for negative v
    // too, and v - within is then an exact multiple of 32: the division is the floor.
    int32_t within = static_cast<int32_t>(static_cast<uint32_t>(v) & 31u);
    return {(v - within) / 32, within};
}

}  // namespace

// The sum is taken in 64 bits so that no bounds overflow it; the half always
// fits in 32 bits, and the final subtraction wraps only for tables no reader
// can produce.
int32_t tile_centring_offset(int32_t lo, int32_t hi) {
    int64_t middle = (static_cast<int64_t>(lo) + hi) / 2;
    return coord_sub(16, static_cast<int32_t>(middle));
}

TileEntry** tile_find(int32_t tx, int32_t ty, TileEntry* table[], int n) {
    TileEntry** slot = &table[cell_hash(tx, ty, LAYER_MARK, n)];
    while (*slot != nullptr) {
        TileEntry* e = *slot;
        if (e->x == tx && e->y == ty && e->layer == LAYER_MARK) return slot;
        slot = &e->next;
    }
    return slot;
}

Tile* tile_get(int32_t tx, int32_t ty, TileEntry* table[], int n) {
    TileEntry** slot = tile_find(tx, ty, table, n);
    if (*slot == nullptr) {
        // The empty slot ends the chain: storing there appends, never prepends.
        *slot = new TileEntry{tx, ty, LAYER_MARK, new Tile{}, nullptr};
    }
    return (*slot)->tile;
}

TileConversion cells_to_tiles(int32_t layer, Cell* const cells[], int cells_n) {
    CellBounds b = cells_bounds(cells, cells_n, layer);
    TileConversion out{new TileTable{}, 16, 16};
    if (b.max_x < b.min_x) return out;
    out.ox = tile_centring_offset(b.min_x, b.max_x);
    out.oy = tile_centring_offset(b.min_y, b.max_y);
    for (int i = 0; i < cells_n; ++i) {
        for (const Cell* c = cells[i]; c != nullptr; c = c->next) {
            // Dead cells widened the box above but hold no bit.
            if (c->layer != layer || c->value == 0) continue;
            BlockPlace col = block_place(coord_add(c->x, out.ox));
            BlockPlace row = block_place(coord_add(c->y, out.oy));
            Tile* t = tile_get(col.block, row.block, out.tiles->bucket, TILE_BUCKETS);
            t->rows[row.within] |= 1u << (31 - col.within);
        }
    }
    return out;
}

void tiles_to_cells(int32_t layer, int32_t ox, int32_t oy, TileEntry* const tiles[],
                    int tiles_n, Cell* cells[], int cells_n) {
    for (int i = 0; i < tiles_n; ++i) {
        for (const TileEntry* e = tiles[i]; e != nullptr; e = e->next) {
            const Tile& t = *e->tile;
            // Bit-major, then row: this order decides where new cells stand
            // in their chains, and later walks of the cell table depend on it.
            for (int bit = 0; bit < 32; ++bit) {
                int32_t x = coord_sub(block_origin(e->x, 31 - bit), ox);
                for (int r = 0; r < 32; ++r) {
                    if ((t.rows[r] >> bit & 1u) == 0) continue;
                    int32_t y = coord_sub(block_origin(e->y, r), oy);
                    cell_put(x, y, layer, 1, cells, cells_n);
                }
            }
        }
    }
}

void tile_propagate(const TileEntry& entry, TileEntry* table[], int n) {
    const uint32_t* rows = entry.tile->rows;
    int32_t tx = entry.x;
    int32_t ty = entry.y;
    int32_t left = coord_sub(tx, 1);
    int32_t right = coord_add(tx, 1);
    int32_t above = coord_sub(ty, 1);
    int32_t below = coord_add(ty, 1);

    uint32_t left_column = 0;
    uint32_t right_column = 0;
    for (int r = 0; r < 32; ++r) {
        left_column |= (rows[r] >> 31) << r;
        right_column |= (rows[r] & 1u) << r;
    }

    // Each side of a block is written by exactly one neighbour, so plain
    // assignment is enough; an all-zero edge leaves the zero already there.
    // Neighbours are created only when they receive a live cell.
    if (rows[0] != 0) tile_get(tx, above, table, n)->halo_bottom = rows[0];
    if (rows[31] != 0) tile_get(tx, below, table, n)->halo_top = rows[31];
    if (left_column != 0) tile_get(left, ty, table, n)->halo_right = left_column;
    if (right_column != 0) tile_get(right, ty, table, n)->halo_left = right_column;
    // Four diagonal neighbours share one corners field: or the flags in.
    if ((rows[0] & 1u) != 0) tile_get(right, above, table, n)->corners |= CORNER_BOTTOM_LEFT;
    if ((rows[0] >> 31) != 0) tile_get(left, above, table, n)->corners |= CORNER_BOTTOM_RIGHT;
    if ((rows[31] & 1u) != 0) tile_get(right, below, table, n)->corners |= CORNER_TOP_LEFT;
    if ((rows[31] >> 31) != 0) tile_get(left, below, table, n)->corners |= CORNER_TOP_RIGHT;
}

void tiles_free(TileEntry* table[], int n) {
    for (int i = 0; i < n; ++i) {
        while (table[i] != nullptr) {
            TileEntry* e = table[i];
            delete e->tile;
            table[i] = e->next;
            delete e;
        }
    }
}
