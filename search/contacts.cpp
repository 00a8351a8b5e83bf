#include "contacts.h"

#include <utility>
#include <vector>

void zone_mark(int32_t layer, Cell* table[], int n) {
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        // Marks created during the walk may be met later in it; their layer is
        // LAYER_MARK, so they are skipped.
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer != layer) continue;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    cell_put(coord_add(c->x, dx), coord_add(c->y, dy), LAYER_MARK, 1, table, n);
                }
            }
        }
    }
}

void contacts_record(int32_t g, Cell* table_a[], Cell* table_b[], Cell* contacts[], int n) {
    zone_mark(g, table_a, n);
    zone_mark(g, table_b, n);
    // B's marks in walk order, gathered once: the inner walk of the product
    // visits exactly these, in this order, for every mark of A.
    std::vector<std::pair<int32_t, int32_t>> marks_b;
    for (int b = cell_bucket_next(table_b, n, 0); b < n; b = cell_bucket_next(table_b, n, b + 1)) {
        for (const Cell* c = table_b[b]; c != nullptr; c = c->next) {
            if (c->layer == LAYER_MARK) marks_b.emplace_back(c->x, c->y);
        }
    }
    for (int ba = cell_bucket_next(table_a, n, 0); ba < n;
         ba = cell_bucket_next(table_a, n, ba + 1)) {
        for (const Cell* a = table_a[ba]; a != nullptr; a = a->next) {
            if (a->layer != LAYER_MARK) continue;
            for (const auto& [bx, by] : marks_b) {
                int32_t dx = coord_sub(bx, a->x);
                int32_t dy = coord_sub(by, a->y);
                Cell** slot = cell_find(dx, dy, LAYER_MARK, contacts, n);
                if (*slot == nullptr) {
                    cell_create_at(slot, dx, dy, LAYER_MARK, g);
                } else if ((*slot)->value == 0) {
                    (*slot)->value = g;
                }
            }
        }
    }
    cells_clear(LAYER_MARK, table_a, n);
    cells_clear(LAYER_MARK, table_b, n);
}
