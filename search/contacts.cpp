#include "contacts.h"

void zone_mark(int32_t layer, Cell* table[], int n) {
    for (int b = 0; b < n; ++b) {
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
    for (int ba = 0; ba < n; ++ba) {
        for (const Cell* a = table_a[ba]; a != nullptr; a = a->next) {
            if (a->layer != LAYER_MARK) continue;
            for (int bb = 0; bb < n; ++bb) {
                for (const Cell* b = table_b[bb]; b != nullptr; b = b->next) {
                    if (b->layer != LAYER_MARK) continue;
                    int32_t dx = coord_sub(b->x, a->x);
                    int32_t dy = coord_sub(b->y, a->y);
                    Cell** slot = cell_find(dx, dy, LAYER_MARK, contacts, n);
                    if (*slot == nullptr) {
                        cell_create_at(slot, dx, dy, LAYER_MARK, g);
                    } else if ((*slot)->value == 0) {
                        (*slot)->value = g;
                    }
                }
            }
        }
    }
    cells_clear(LAYER_MARK, table_a, n);
    cells_clear(LAYER_MARK, table_b, n);
}
