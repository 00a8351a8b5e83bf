#include "shifted_cells.h"

#include <algorithm>

namespace {

bool live_at(int32_t x, int32_t y, int32_t layer, Cell* const table[], int n) {
    const Cell* c = cell_lookup(x, y, layer, table, n);
    return c != nullptr && c->value != 0;
}

}  // namespace

bool cells_covered(int32_t dx, int32_t dy, int32_t source_layer, int32_t target_layer,
                   Cell* const source[], int source_n, Cell* const target[], int target_n) {
    const int n = source_n;
    return cell_buckets_each(source, n, [&](int b) {
        for (const Cell* c = source[b]; c != nullptr; c = c->next) {
            if (source_layer != LAYER_ALL && c->layer != source_layer) continue;
            if (!live_at(coord_add(c->x, dx), coord_add(c->y, dy), target_layer, target, target_n)) {
                return false;
            }
        }
        return true;
    });
}

void cells_remove_shifted(int32_t dx, int32_t dy, int32_t target_layer, Cell* const source[],
                          int source_n, Cell* target[], int target_n) {
    const int n = source_n;
    cell_buckets_each(source, n, [&](int b) {
        for (const Cell* c = source[b]; c != nullptr; c = c->next) {
            Cell** slot =
                cell_find(coord_add(c->x, dx), coord_add(c->y, dy), target_layer, target, target_n);
            Cell* found = *slot;
            if (found == nullptr) continue;
            *slot = found->next;
            cell_free(found);
        }
        return true;
    });
}

bool cells_same_shifted(int32_t layer1, int32_t layer2, Cell* const table[], int n, int32_t* dx,
                        int32_t* dy) {
    // One walk finds both layers' sizes and bounds. Each layer must map into
    // the other's live cells one to one, so layers of different sizes never
    // match, and the lookups are needed only when the sizes agree.
    int64_t size1 = 0, size2 = 0;
    bool dead1 = false;
    CellBounds b1 = BOUNDS_EMPTY, b2 = BOUNDS_EMPTY;
    cells_each(table, n, [&](const Cell& c) {
        if (c.layer == layer1) {
            ++size1;
            dead1 = dead1 || c.value == 0;
            bounds_take(&b1, c.x, c.y);
        }
        if (c.layer == layer2) {
            ++size2;
            bounds_take(&b2, c.x, c.y);
        }
        return true;
    });
    // With one layer empty its minimum is INT32_MAX; the wrapped difference is
    // then meaningless, as documented, but defined.
    *dx = coord_sub(b2.min_x, b1.min_x);
    *dy = coord_sub(b2.min_y, b1.min_y);
    if (size1 != size2) return false;
    // The move is one to one and a layer holds a position once, so when every
    // cell of layer1 lands on a live cell of layer2, the cells it lands on are
    // all of layer2. Moving those back then meets every cell of layer1, and
    // the way back holds exactly when none of them is dead.
    if (dead1) return false;
    return cell_buckets_each(table, n, [&](int b) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer != layer1) continue;
            if (!live_at(coord_add(c->x, *dx), coord_add(c->y, *dy), layer2, table, n)) return false;
        }
        return true;
    });
}
