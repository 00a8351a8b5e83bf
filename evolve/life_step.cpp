#include "life_step.h"

#include <cstdint>

const int32_t LIFE_RULE[2][9] = {
    {0, 0, 0, 1, 0, 0, 0, 0, 0},
    {0, 0, 1, 1, 0, 0, 0, 0, 0},
};

namespace {

// The eight neighbour positions, in the order the counting pass visits them.
// This order decides the chain order of the new generation.
constexpr int NEIGHBOUR_DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int NEIGHBOUR_DY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

}  // namespace

void life_step(int32_t g, Cell* table[], int n) {
    int32_t h = coord_add(g, 1);
    // Counting pass: every layer-g cell adds one to each of its neighbours in
    // layer h, creating them at the tail of their chains. Cells created here
    // may be met later in this walk; their layer is h, so they are skipped.
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer != g) continue;
            for (int i = 0; i < 8; ++i) {
                int32_t x = coord_add(c->x, NEIGHBOUR_DX[i]);
                int32_t y = coord_add(c->y, NEIGHBOUR_DY[i]);
                Cell** slot = cell_find(x, y, h, table, n);
                if (*slot != nullptr) {
                    // Counts stop at 8 when layer h started empty, as it must;
                    // the cap only keeps a stale INT32_MAX from overflowing.
                    int32_t& count = (*slot)->value;
                    if (count != INT32_MAX) ++count;
                } else {
                    cell_create_at(slot, x, y, h, 1);
                }
            }
        }
    }
    // Rule pass: keep the candidates the rule makes live, unlink the rest in
    // place so that the survivors keep their order.
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        Cell** slot = &table[b];
        while (*slot != nullptr) {
            Cell* d = *slot;
            if (d->layer != h) {
                slot = &d->next;
                continue;
            }
            const Cell* own = cell_lookup(d->x, d->y, g, table, n);
            int state = own != nullptr && own->value != 0 ? 1 : 0;
            int count = d->value >= 0 && d->value <= 8 ? d->value : 0;
            if (LIFE_RULE[state][count] != 0) {
                d->value = 1;
                slot = &d->next;
            } else {
                *slot = d->next;
                cell_free(d);
            }
        }
    }
}
