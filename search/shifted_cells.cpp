#include "shifted_cells.h"

namespace {

bool live_at(int32_t x, int32_t y, int32_t layer, Cell* const table[], int n) {
    const Cell* c = cell_lookup(x, y, layer, table, n);
    return c != nullptr && c->value != 0;
}

// Every cell of `layer` moved by (dx, dy) is live in layer `other` of the same table.
bool layer_within(int32_t layer, int32_t other, int32_t dx, int32_t dy, Cell* const table[], int n) {
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer != layer) continue;
            if (!live_at(coord_add(c->x, dx), coord_add(c->y, dy), other, table, n)) return false;
        }
    }
    return true;
}

}  // namespace

bool cells_covered(int32_t dx, int32_t dy, int32_t source_layer, int32_t target_layer,
                   Cell* const source[], int source_n, Cell* const target[], int target_n) {
    const int n = source_n;
    for (int b = cell_bucket_next(source, n, 0); b < n; b = cell_bucket_next(source, n, b + 1)) {
        for (const Cell* c = source[b]; c != nullptr; c = c->next) {
            if (source_layer != LAYER_ALL && c->layer != source_layer) continue;
            if (!live_at(coord_add(c->x, dx), coord_add(c->y, dy), target_layer, target, target_n)) {
                return false;
            }
        }
    }
    return true;
}

void cells_remove_shifted(int32_t dx, int32_t dy, int32_t target_layer, Cell* const source[],
                          int source_n, Cell* target[], int target_n) {
    const int n = source_n;
    for (int b = cell_bucket_next(source, n, 0); b < n; b = cell_bucket_next(source, n, b + 1)) {
        for (const Cell* c = source[b]; c != nullptr; c = c->next) {
            Cell** slot =
                cell_find(coord_add(c->x, dx), coord_add(c->y, dy), target_layer, target, target_n);
            Cell* found = *slot;
            if (found == nullptr) continue;
            *slot = found->next;
            cell_free(found);
        }
    }
}

bool cells_same_shifted(int32_t layer1, int32_t layer2, Cell* const table[], int n, int32_t* dx,
                        int32_t* dy) {
    CellBounds b1 = cells_bounds(table, n, layer1);
    CellBounds b2 = cells_bounds(table, n, layer2);
    // With one layer empty its minimum is INT32_MAX; the wrapped difference is
    // then meaningless, as documented, but defined.
    *dx = coord_sub(b2.min_x, b1.min_x);
    *dy = coord_sub(b2.min_y, b1.min_y);
    return layer_within(layer1, layer2, *dx, *dy, table, n) &&
           layer_within(layer2, layer1, coord_sub(0, *dx), coord_sub(0, *dy), table, n);
}
