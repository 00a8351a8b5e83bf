#include "tiles_evolve.h"

#include "tile_step.h"
#include "tile_table.h"

void tiles_evolve(int32_t layer, int32_t generations, Cell* table[], int n) {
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
