#include "tiles_evolve.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "life_board.h"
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

// One live cell of the result, placed in the block engine's frame.
struct Placed {
    int bucket;      // the block's bucket in a block table
    int32_t tx, ty;  // the block
    int column, row; // the cell within the block
    int32_t x, y;    // the cell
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

    std::vector<Placed> placed;
    placed.reserve(cells.size());
    for (const LivePoint& p : cells) {
        if (far_box(p.x, p.y, p.x, p.y)) {
            tiles_evolve_blocks(layer, generations, table, n);
            return;
        }
        const int64_t sx = p.x + ox, sy = p.y + oy;
        // Arithmetic shifts and masks: the floor and the non-negative residue.
        const int32_t tx = static_cast<int32_t>(sx >> 5), ty = static_cast<int32_t>(sy >> 5);
        placed.push_back(Placed{cell_hash(tx, ty, LAYER_MARK, TILE_BUCKETS), tx, ty,
                                static_cast<int>(sx & 31), static_cast<int>(sy & 31),
                                static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.bucket, a.tx, a.ty, b.column, a.row) <
               std::tie(b.bucket, b.tx, b.ty, a.column, b.row);
    });
    for (size_t i = 1; i < placed.size(); ++i) {
        const Placed& a = placed[i - 1];
        const Placed& b = placed[i];
        if (a.bucket == b.bucket && (a.tx != b.tx || a.ty != b.ty)) {
            tiles_evolve_blocks(layer, generations, table, n);
            return;
        }
    }
    cells_clear(layer, table, n);
    const int32_t target = coord_add(layer, generations);
    for (const Placed& p : placed) cell_put(p.x, p.y, target, 1, table, n);
}
