#include "cell_table.h"

#include <climits>

namespace {

// Records freed by this thread, for the next ones it creates. Each thread has
// its own, so threads never share one; they are released when the thread ends.
// Under AddressSanitizer records go straight back to the allocator, so that a
// use after free is still caught.
struct FreeCells {
    Cell* head = nullptr;
    ~FreeCells() {
        while (head != nullptr) {
            Cell* c = head;
            head = c->next;
            delete c;
        }
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool RECYCLE = false;
#else
constexpr bool RECYCLE = true;
#endif

thread_local FreeCells free_cells;

}  // namespace

Cell* cell_alloc() {
    if (RECYCLE && free_cells.head != nullptr) {
        Cell* c = free_cells.head;
        free_cells.head = c->next;
        return c;
    }
    return new Cell;
}

void cell_free(Cell* cell) {
    if (!RECYCLE) {
        delete cell;
        return;
    }
    cell->next = free_cells.head;
    free_cells.head = cell;
}

Cell* cell_create_at(Cell** slot, int32_t x, int32_t y, int32_t layer, int32_t value) {
    Cell* c = cell_alloc();
    *c = Cell{x, y, layer, value, nullptr};
    // The slot is the empty link at the end of the chain: storing there appends.
    *slot = c;
    return c;
}

void cell_put(int32_t x, int32_t y, int32_t layer, int32_t value, Cell* table[], int n) {
    Cell** slot = cell_find(x, y, layer, table, n);
    if (*slot == nullptr) {
        cell_create_at(slot, x, y, layer, value);
    } else {
        (*slot)->value = value;
    }
}

void cells_clear(int32_t layer, Cell* table[], int n) {
    // The records taken out are linked into one chain, in the order met, and
    // that chain is handed back in one go.
    Cell* freed = nullptr;
    Cell** freed_tail = &freed;
    cell_buckets_each(table, n, [&](int b) {
        if (layer == LAYER_ALL) {
            Cell* last = table[b];
            while (last->next != nullptr) last = last->next;
            *freed_tail = table[b];
            freed_tail = &last->next;
            table[b] = nullptr;
            return true;
        }
        Cell** slot = &table[b];
        while (*slot != nullptr) {
            Cell* c = *slot;
            if (c->layer == layer) {
                *slot = c->next;
                *freed_tail = c;
                freed_tail = &c->next;
            } else {
                slot = &c->next;
            }
        }
        return true;
    });
    *freed_tail = nullptr;
    if (RECYCLE) {
        *freed_tail = free_cells.head;
        free_cells.head = freed;
        return;
    }
    while (freed != nullptr) {
        Cell* c = freed;
        freed = c->next;
        delete c;
    }
}

void cells_copy(int32_t dx, int32_t dy, int32_t layer, Cell* dst[], int dst_n,
                Cell* const src[], int src_n) {
    cell_buckets_each(src, src_n, [&](int b) {
        for (const Cell* c = src[b]; c != nullptr; c = c->next) {
            int32_t target_layer = layer == LAYER_KEEP ? c->layer : layer;
            cell_put(coord_add(c->x, dx), coord_add(c->y, dy), target_layer, c->value, dst,
                     dst_n);
        }
        return true;
    });
}

CellBounds cells_bounds(Cell* const table[], int n, int32_t layer) {
    CellBounds b;
    layer_gather(layer, table, n, &b, [](const Cell&) { return true; });
    return b;
}

int32_t cells_count(Cell* const table[], int n, int32_t layer) {
    int32_t count = 0;
    cell_buckets_each(table, n, [&](int i) {
        for (const Cell* c = table[i]; c != nullptr; c = c->next) {
            if (c->layer == layer && c->value != 0) ++count;
        }
        return true;
    });
    return count;
}
