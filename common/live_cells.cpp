/*
 * Each gather is one walk of the table whose callback filters the cells and appends to whatever
 * *out already holds.
 */
#include "live_cells.h"

void live_cells_append(int32_t layer, Cell* const table[], int n, std::vector<LivePoint>* out) {
    cells_each(table, n, [&](const Cell& c) {
        if ((layer == LAYER_ALL || c.layer == layer) && c.value != 0) out->push_back({c.x, c.y});
        return true;
    });
}

void layer_cells_append(int32_t layer, Cell* const table[], int n, std::vector<LivePoint>* out) {
    cells_each(table, n, [&](const Cell& c) {
        if (layer == LAYER_ALL || c.layer == layer) out->push_back({c.x, c.y});
        return true;
    });
}

void live_cells_bounded(int32_t layer, Cell* const table[], int n, CellBounds* bounds,
                        std::vector<LivePoint>* out) {
    auto take = [&](const Cell& c) {
        if (c.value != 0) out->push_back({c.x, c.y});
        return true;
    };
    // For one layer, layer_gather gets both bounds and take, so the test for dead cells stays in
    // take.
    if (layer != LAYER_ALL) {
        layer_gather(layer, table, n, bounds, take);
        return;
    }
    *bounds = BOUNDS_EMPTY;
    cells_each(table, n, [&](const Cell& c) {
        // Taken before the value is tested: a live cell at (0, 0) and a dead one at (5, 2) give
        // one point but a box reaching (5, 2).
        bounds_take(bounds, c.x, c.y);
        return take(c);
    });
}
