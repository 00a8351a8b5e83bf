#include "contacts.h"

#include <vector>

#include "position_index.h"

void zone_mark(int32_t layer, Cell* table[], int n) {
    // The squares' positions in order of first meeting, each put once: the
    // marks end in the chains exactly as marking square by square leaves them.
    std::vector<const Cell*> cells;
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer == layer) cells.push_back(c);
        }
    }
    PositionIndex index;
    position_index_reset(&index, 9 * cells.size());
    bool added = false;
    for (const Cell* c : cells) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                position_index_put(&index, coord_add(c->x, dx), coord_add(c->y, dy), &added);
            }
        }
    }
    for (const IndexedPosition& p : index.positions) cell_put(p.x, p.y, LAYER_MARK, 1, table, n);
}

void contacts_record(int32_t g, Cell* table_a[], Cell* table_b[], Cell* contacts[], int n) {
    zone_mark(g, table_a, n);
    zone_mark(g, table_b, n);
    // Both zones' marks in walk order: A's in the outer loop of the product,
    // B's in the inner.
    auto marks_of = [n](Cell* const table[]) {
        std::vector<IndexedPosition> marks;
        for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
            for (const Cell* c = table[b]; c != nullptr; c = c->next) {
                if (c->layer == LAYER_MARK) marks.push_back({c->x, c->y});
            }
        }
        return marks;
    };
    const std::vector<IndexedPosition> marks_a = marks_of(table_a);
    const std::vector<IndexedPosition> marks_b = marks_of(table_b);
    // Only an offset's first meeting can change the contact table: it is then
    // created, or given g when its generation is 0, and g is never 0 after.
    // So the distinct offsets, in order of first meeting, are enough.
    PositionIndex offsets;
    position_index_reset(&offsets, marks_a.size() * 16);
    bool added = false;
    for (const IndexedPosition& a : marks_a) {
        for (const IndexedPosition& b : marks_b) {
            position_index_put(&offsets, coord_sub(b.x, a.x), coord_sub(b.y, a.y), &added);
        }
    }
    for (const IndexedPosition& o : offsets.positions) {
        Cell** slot = cell_find(o.x, o.y, LAYER_MARK, contacts, n);
        if (*slot == nullptr) {
            cell_create_at(slot, o.x, o.y, LAYER_MARK, g);
        } else if ((*slot)->value == 0) {
            (*slot)->value = g;
        }
    }
    cells_clear(LAYER_MARK, table_a, n);
    cells_clear(LAYER_MARK, table_b, n);
}
