#include "shifted_cells.h"

#include <algorithm>
#include <vector>

namespace {

bool live_at(int32_t x, int32_t y, int32_t layer, Cell* const table[], int n) {
    const Cell* c = cell_lookup(x, y, layer, table, n);
    return c != nullptr && c->value != 0;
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
    // One walk gathers both layers and their bounds. Each layer must map into
    // the other's live cells one to one, so layers of different sizes never
    // match, and the lookups are needed only when the sizes agree.
    std::vector<const Cell*> first, second;
    CellBounds b1{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, b2 = b1;
    auto widen = [](CellBounds& b, const Cell* c) {
        b.min_x = std::min(b.min_x, c->x), b.max_x = std::max(b.max_x, c->x);
        b.min_y = std::min(b.min_y, c->y), b.max_y = std::max(b.max_y, c->y);
    };
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer == layer1) {
                first.push_back(c);
                widen(b1, c);
            }
            if (c->layer == layer2) {
                second.push_back(c);
                widen(b2, c);
            }
        }
    }
    // With one layer empty its minimum is INT32_MAX; the wrapped difference is
    // then meaningless, as documented, but defined.
    *dx = coord_sub(b2.min_x, b1.min_x);
    *dy = coord_sub(b2.min_y, b1.min_y);
    if (first.size() != second.size()) return false;
    for (const Cell* c : first) {
        if (!live_at(coord_add(c->x, *dx), coord_add(c->y, *dy), layer2, table, n)) return false;
    }
    for (const Cell* c : second) {
        if (!live_at(coord_sub(c->x, *dx), coord_sub(c->y, *dy), layer1, table, n)) return false;
    }
    return true;
}
