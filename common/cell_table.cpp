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

int cell_hash(int32_t x, int32_t y, int32_t layer, int n) {
    // Unsigned multiply: the hash must wrap, and signed overflow is undefined.
    uint32_t h = (static_cast<uint32_t>(x) * 1999u + static_cast<uint32_t>(y)) * 1999u +
                 static_cast<uint32_t>(layer);
    // Reinterpret as signed and take the truncating remainder, then shift it
    // into 0..n-1: the residue the key's chain is defined by, for any n.
    int64_t r = static_cast<int64_t>(static_cast<int32_t>(h)) % n;
    return static_cast<int>((r + n) % n);
}

Cell** cell_find(int32_t x, int32_t y, int32_t layer, Cell* table[], int n) {
    Cell** slot = &table[cell_hash(x, y, layer, n)];
    while (*slot != nullptr) {
        Cell* c = *slot;
        if (c->x == x && c->y == y && c->layer == layer) return slot;
        slot = &c->next;
    }
    return slot;
}

const Cell* cell_lookup(int32_t x, int32_t y, int32_t layer, Cell* const table[], int n) {
    for (const Cell* c = table[cell_hash(x, y, layer, n)]; c != nullptr; c = c->next) {
        if (c->x == x && c->y == y && c->layer == layer) return c;
    }
    return nullptr;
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
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        Cell** slot = &table[b];
        while (*slot != nullptr) {
            Cell* c = *slot;
            if (layer == LAYER_ALL || c->layer == layer) {
                *slot = c->next;
                cell_free(c);
            } else {
                slot = &c->next;
            }
        }
    }
}

void cells_copy(int32_t dx, int32_t dy, int32_t layer, Cell* dst[], int dst_n,
                Cell* const src[], int src_n) {
    for (int b = cell_bucket_next(src, src_n, 0); b < src_n;
         b = cell_bucket_next(src, src_n, b + 1)) {
        for (const Cell* c = src[b]; c != nullptr; c = c->next) {
            int32_t target_layer = layer == -1 ? c->layer : layer;
            cell_put(coord_add(c->x, dx), coord_add(c->y, dy), target_layer, c->value, dst,
                     dst_n);
        }
    }
}

CellBounds cells_bounds(Cell* const table[], int n, int32_t layer) {
    CellBounds b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = cell_bucket_next(table, n, 0); i < n; i = cell_bucket_next(table, n, i + 1)) {
        for (const Cell* c = table[i]; c != nullptr; c = c->next) {
            if (c->layer != layer) continue;
            if (c->x < b.min_x) b.min_x = c->x;
            if (c->x > b.max_x) b.max_x = c->x;
            if (c->y < b.min_y) b.min_y = c->y;
            if (c->y > b.max_y) b.max_y = c->y;
        }
    }
    return b;
}

int32_t cells_count(Cell* const table[], int n, int32_t layer) {
    int32_t count = 0;
    for (int i = cell_bucket_next(table, n, 0); i < n; i = cell_bucket_next(table, n, i + 1)) {
        for (const Cell* c = table[i]; c != nullptr; c = c->next) {
            if (c->layer == layer && c->value != 0) ++count;
        }
    }
    return count;
}
