#include "life_step.h"

#include <cstdint>
#include <vector>

#include "position_index.h"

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

void life_step_cell_by_cell(int32_t g, Cell* table[], int n) {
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

// The same passes with the counting done in a position index instead of the
// table: every new layer-h cell is still appended at the tail of its chain, in
// the order its position was first counted, and only the ones the rule keeps
// are ever made. Cells that the table's own passes would make and then unlink
// again never reach it, so the chains end exactly as they would.
void life_step(int32_t g, Cell* table[], int n) {
    const int32_t h = coord_add(g, 1);
    std::vector<const Cell*> live;
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer == g) live.push_back(c);
            if (c->layer == h) {
                life_step_cell_by_cell(g, table, n);
                return;
            }
        }
    }
    if (live.empty()) return;

    PositionIndex index;
    position_index_reset(&index, 9 * live.size());
    std::vector<int32_t> counts;
    std::vector<int8_t> states;
    std::vector<int32_t> counted;  // numbers of the counted positions, in order of first count
    auto number_of = [&](int32_t x, int32_t y) {
        bool added = false;
        const int32_t k = position_index_put(&index, x, y, &added);
        if (added) {
            counts.push_back(0);
            states.push_back(0);
        }
        return k;
    };
    for (const Cell* c : live) {
        if (c->value != 0) states[number_of(c->x, c->y)] = 1;
        for (int i = 0; i < 8; ++i) {
            const int32_t k = number_of(coord_add(c->x, NEIGHBOUR_DX[i]), coord_add(c->y, NEIGHBOUR_DY[i]));
            if (counts[k]++ == 0) counted.push_back(k);
        }
    }
    for (int32_t k : counted) {
        const int count = counts[k] <= 8 ? counts[k] : 0;
        if (LIFE_RULE[states[k]][count] == 0) continue;
        const IndexedPosition& p = index.positions[k];
        cell_create_at(cell_find(p.x, p.y, h, table, n), p.x, p.y, h, 1);
    }
}
