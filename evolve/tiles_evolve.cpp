#include "tiles_evolve.h"

#include <algorithm>
#include <vector>

#include "life_board.h"
#include "position_index.h"
#include "tile_step.h"
#include "tile_table.h"

void tiles_evolve_blocks(int32_t layer, int32_t generations, Cell* table[], int n) {
    TileConversion conv = cells_to_tiles(layer, table, n);
    // Every cell of the source layer goes, dead ones too; the result comes
    // back below, so with no generations the layer is rewritten in place.
    cells_clear(layer, table, n);
    // The cell table is not touched while the blocks run.
    for (int32_t g = 0; g < generations; ++g) {
        tiles_generation(conv.tiles->bucket, TILE_BUCKETS);
    }
    tiles_to_cells(coord_add(layer, generations), conv.ox, conv.oy, conv.tiles->bucket,
                   TILE_BUCKETS, table, n);
    tiles_free(conv.tiles->bucket, TILE_BUCKETS);
    delete conv.tiles;
}

namespace {

// Beyond this distance from the origin the block engine's coordinates may
// wrap; such layers keep its exact arithmetic.
constexpr int64_t FAR = int64_t{1} << 29;

// One block of the result in the block engine's frame.
struct ResultBlock {
    int bucket;      // its bucket in a block table
    int32_t tx, ty;  // the block
};

bool far_box(int64_t min_x, int64_t min_y, int64_t max_x, int64_t max_y) {
    return min_x < -FAR || min_y < -FAR || max_x > FAR || max_y > FAR;
}

}  // namespace

// The block engine writes its result back block by block, in the walk order
// of its block table: by bucket, and within a bucket in the order the blocks
// were created. Within a block it goes column by column from the right, each
// column from the top. Its blocks are exactly those holding a live cell at
// the end, so when no two of them share a bucket that order follows from the
// result alone, and the result can come from the faster board engine. When
// two do share one, their order depends on the run's history, and the block
// engine itself runs.
void tiles_evolve(int32_t layer, int32_t generations, Cell* table[], int n) {
    const CellBounds bounds = cells_bounds(table, n, layer);
    if (bounds.max_x < bounds.min_x) return;
    if (far_box(bounds.min_x, bounds.min_y, bounds.max_x, bounds.max_y)) {
        tiles_evolve_blocks(layer, generations, table, n);
        return;
    }
    const int64_t ox = tile_centring_offset(bounds.min_x, bounds.max_x);
    const int64_t oy = tile_centring_offset(bounds.min_y, bounds.max_y);

    std::vector<LivePoint> cells;
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer == layer && c->value != 0) cells.push_back({c->x, c->y});
        }
    }
    if (!board_evolve(&cells, generations)) {
        tiles_evolve_blocks(layer, generations, table, n);
        return;
    }

    // The result gathered into its blocks: one 32 x 32 picture each.
    PositionIndex block_index;
    position_index_reset(&block_index, cells.size() / 8 + 4);
    std::vector<ResultBlock> blocks;          // by block number
    std::vector<uint32_t> block_rows;    // 32 row words a block, bit c the column c
    for (const LivePoint& p : cells) {
        if (far_box(p.x, p.y, p.x, p.y)) {
            tiles_evolve_blocks(layer, generations, table, n);
            return;
        }
        const int64_t sx = p.x + ox, sy = p.y + oy;
        // Arithmetic shifts and masks: the floor and the non-negative residue.
        const int32_t tx = static_cast<int32_t>(sx >> 5), ty = static_cast<int32_t>(sy >> 5);
        bool added = false;
        const int32_t k = position_index_put(&block_index, tx, ty, &added);
        if (added) {
            blocks.push_back(ResultBlock{cell_hash(tx, ty, LAYER_MARK, TILE_BUCKETS), tx, ty});
            block_rows.resize(block_rows.size() + 32, 0);
        }
        block_rows[32 * static_cast<size_t>(k) + (sy & 31)] |= uint32_t{1} << (sx & 31);
    }
    std::vector<int32_t> order(blocks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return blocks[a].bucket < blocks[b].bucket; });
    for (size_t i = 1; i < order.size(); ++i) {
        if (blocks[order[i - 1]].bucket == blocks[order[i]].bucket) {
            tiles_evolve_blocks(layer, generations, table, n);
            return;
        }
    }
    cells_clear(layer, table, n);
    const int32_t target = coord_add(layer, generations);
    for (int32_t k : order) {
        const ResultBlock& block = blocks[k];
        const uint32_t* rows = &block_rows[32 * static_cast<size_t>(k)];
        const int64_t left = 32 * static_cast<int64_t>(block.tx) - ox;
        const int64_t top = 32 * static_cast<int64_t>(block.ty) - oy;
        for (int column = 31; column >= 0; --column) {
            for (int row = 0; row < 32; ++row) {
                if ((rows[row] >> column & 1) == 0) continue;
                cell_put(static_cast<int32_t>(left + column), static_cast<int32_t>(top + row), target, 1, table, n);
            }
        }
    }
}
