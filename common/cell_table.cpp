#include "cell_table.h"

#include <pthread.h>

#include <algorithm>
#include <climits>

#include <vector>

#include "fatal.h"

namespace {

// ---- the put index ----
//
// cell_put must find a key before it may append it, and a chain of a
// 1024-bucket table holds about one cell in a thousand: reading a pattern of
// a million cells walked chains of a thousand cells a million times. Once
// cell_put meets long chains in a table, it indexes that table: an
// open-addressing map from key to cell, and the last cell of every chain.
// A put is then one probe, and a new cell still goes to the tail of its
// chain: the chains, and every walk, are exactly what the plain walk makes.
//
// The index lives with the thread's free list, not in the table, so that
// every table stays a bare array of heads. It follows every change that goes
// through this file: cells put or created in the indexed table enter it, and
// freeing any of its cells, or clearing it, drops it (the next long walks
// build it again). Freeing or creating cells of other tables leaves it as it
// is. A table is changed by one thread at a time, so the thread that indexed
// it sees every change. Before trusting the index a put checks that its
// bucket's head and tail are still those the index knows, so a table that
// was left and another one made at the same address is never taken for it.

// Chain steps walked per put beyond which the walk counts as long.
constexpr int64_t LONG_WALK = 16;

// Long-walk steps a table must cost before it is indexed: at least this
// many, and at least its size when it was last indexed, so that building the
// index never costs more than the walks it saves.
constexpr int64_t INDEX_AFTER_STEPS = 4096;

struct PutIndex {
    Cell* const* table = nullptr;  // the table indexed; null: none
    int n = 0;
    std::vector<Cell*> slots;  // cells by key; null where free
    size_t count = 0;          // cells in slots
    std::vector<Cell*> head, tail;  // first and last cell of every chain; null when empty
    // Long-walk steps in `costly` since it was last indexed or dropped, and
    // its size when last indexed.
    Cell* const* costly = nullptr;
    int64_t steps = 0;
    size_t last_size = 0;
};

// What each thread keeps of cells: records it freed, for the next ones it
// creates, and the put index. Each thread has its own, so threads never share
// one; the records go back to the allocator when the thread ends. Under
// AddressSanitizer records go straight back, so that a use after free is
// still caught.
struct ThreadCells {
    Cell* free_head = nullptr;
    PutIndex index;
    ~ThreadCells() {
        while (free_head != nullptr) {
            Cell* c = free_head;
            free_head = c->next;
            delete c;
        }
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool RECYCLE = false;
#else
constexpr bool RECYCLE = true;
#endif

// Each thread's ThreadCells is reached through a plain pointer, created on
// its first use and deleted by a thread-specific key's destructor when the
// thread ends. A thread_local of the record itself would have glibc register
// its destructor on first use, by an allocation that aborts the process when
// memory has run out, in place of the out-of-memory stop.
thread_local ThreadCells* thread_cells_record = nullptr;

void thread_cells_end(void* record) {
    delete static_cast<ThreadCells*>(record);
    thread_cells_record = nullptr;
}

pthread_key_t thread_cells_key() {
    static const pthread_key_t key = [] {
        pthread_key_t made;
        if (pthread_key_create(&made, thread_cells_end) != 0) fatal_out_of_memory();
        return made;
    }();
    return key;
}

[[gnu::noinline]] ThreadCells& thread_cells_start() {
    ThreadCells* record = new ThreadCells;
    if (pthread_setspecific(thread_cells_key(), record) != 0) fatal_out_of_memory();
    thread_cells_record = record;
    return *record;
}

// This thread's cells.
inline ThreadCells& thread_cells() {
    ThreadCells* record = thread_cells_record;
    return __builtin_expect(record != nullptr, 1) ? *record : thread_cells_start();
}

uint64_t key_hash(int32_t x, int32_t y, int32_t layer) {
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(layer)) * 0x9E3779B97F4A7C15u;
    // The finaliser of splitmix64: every input bit reaches every output bit.
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9u;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBu;
    return h ^ (h >> 31);
}

// The slot of `slots` that holds the key, or the free slot where it would go.
size_t index_slot(const PutIndex& index, int32_t x, int32_t y, int32_t layer) {
    const size_t mask = index.slots.size() - 1;
    size_t i = key_hash(x, y, layer) & mask;
    while (index.slots[i] != nullptr) {
        const Cell* c = index.slots[i];
        if (c->x == x && c->y == y && c->layer == layer) return i;
        i = (i + 1) & mask;
    }
    return i;
}

void index_insert(PutIndex* index, Cell* c) {
    if (2 * (index->count + 1) > index->slots.size()) {
        // Half full at most, so probes stay short; the size stays a power of two.
        std::vector<Cell*> old(std::max<size_t>(64, 2 * index->slots.size()), nullptr);
        old.swap(index->slots);
        for (Cell* k : old) {
            if (k != nullptr) index->slots[index_slot(*index, k->x, k->y, k->layer)] = k;
        }
    }
    index->slots[index_slot(*index, c->x, c->y, c->layer)] = c;
    ++index->count;
}

// Forgets the indexed table and gives back the index's memory.
void index_drop(PutIndex* index) {
    if (index->table == nullptr) return;
    index->costly = index->table;
    index->steps = 0;
    index->table = nullptr;
    index->count = 0;
    std::vector<Cell*>().swap(index->slots);
    std::vector<Cell*>().swap(index->head);
    std::vector<Cell*>().swap(index->tail);
}

void index_build(PutIndex* index, Cell* const table[], int n) {
    index_drop(index);
    index->table = table;
    index->n = n;
    index->head.assign(static_cast<size_t>(n), nullptr);
    index->tail.assign(static_cast<size_t>(n), nullptr);
    index->slots.assign(64, nullptr);
    for (int b = 0; b < n; ++b) {
        index->head[b] = table[b];
        for (Cell* c = table[b]; c != nullptr; c = c->next) {
            index_insert(index, c);
            index->tail[b] = c;
        }
    }
    index->costly = table;
    index->steps = 0;
    index->last_size = index->count;
}

// Counts a long walk of `steps` in table, and indexes the table once such
// walks have cost enough.
void walked(PutIndex* index, int64_t steps, Cell* const table[], int n) {
    if (steps < LONG_WALK) return;
    if (index->costly != table) {
        index->costly = table;
        index->steps = 0;
        index->last_size = 0;
    }
    index->steps += steps;
    if (index->steps >= INDEX_AFTER_STEPS && index->steps >= static_cast<int64_t>(index->last_size)) {
        index_build(index, table, n);
    }
}

// Whether `cell` is a cell of the indexed table.
bool index_holds(const PutIndex& index, const Cell* cell) {
    return index.slots[index_slot(index, cell->x, cell->y, cell->layer)] == cell;
}

// cell_obtain through the index of this table. Null, with the index
// dropped, when the bucket is not as the index knows it: the caller walks
// instead.
Cell* index_obtain(PutIndex* index, int32_t x, int32_t y, int32_t layer, int32_t value,
                   Cell* table[], int b, bool* created) {
    Cell* last = index->tail[b];
    if (table[b] != index->head[b] || (last != nullptr && last->next != nullptr)) {
        index_drop(index);
        return nullptr;
    }
    const size_t i = index_slot(*index, x, y, layer);
    if (index->slots[i] != nullptr) {
        *created = false;
        return index->slots[i];
    }
    Cell* c = cell_alloc();
    *c = Cell{x, y, layer, value, nullptr};
    (last != nullptr ? last->next : table[b]) = c;
    if (last == nullptr) index->head[b] = c;
    index->tail[b] = c;
    index_insert(index, c);
    *created = true;
    return c;
}

// Find-or-create, through the index once the table's walks have grown
// long; what cell_put and cell_obtain share.
inline Cell* obtain(int32_t x, int32_t y, int32_t layer, int32_t value, Cell* table[], int n,
                    bool* created) {
    const int b = cell_hash(x, y, layer, n);
    PutIndex& index = thread_cells().index;
    if (index.table == table && index.n == n) {
        if (Cell* c = index_obtain(&index, x, y, layer, value, table, b, created)) return c;
    }
    Cell** slot = &table[b];
    int64_t steps = 0;
    for (; *slot != nullptr; slot = &(*slot)->next, ++steps) {
        Cell* c = *slot;
        if (c->x == x && c->y == y && c->layer == layer) {
            walked(&index, steps, table, n);
            *created = false;
            return c;
        }
    }
    Cell* c = cell_create_at(slot, x, y, layer, value);
    walked(&index, steps, table, n);
    *created = true;
    return c;
}

}  // namespace

Cell* cell_alloc() {
    ThreadCells& t = thread_cells();
    if (RECYCLE && t.free_head != nullptr) {
        Cell* c = t.free_head;
        t.free_head = c->next;
        return c;
    }
    return new Cell;
}

void cell_free(Cell* cell) {
    ThreadCells& t = thread_cells();
    if (t.index.table != nullptr && index_holds(t.index, cell)) index_drop(&t.index);
    if (!RECYCLE) {
        delete cell;
        return;
    }
    cell->next = t.free_head;
    t.free_head = cell;
}

Cell* cell_create_at(Cell** slot, int32_t x, int32_t y, int32_t layer, int32_t value) {
    Cell* c = cell_alloc();
    *c = Cell{x, y, layer, value, nullptr};
    // The slot is the empty link at the end of the chain: storing there appends.
    *slot = c;
    PutIndex& index = thread_cells().index;
    if (index.table != nullptr) {
        // An append to the indexed table lands at the tail the index knows
        // for the key's bucket; any other slot is another table's.
        const int b = cell_hash(x, y, layer, index.n);
        Cell* last = index.tail[b];
        Cell* const* tail_slot = last != nullptr ? &last->next : &index.table[b];
        if (tail_slot == slot) {
            if (last == nullptr) index.head[b] = c;
            index.tail[b] = c;
            index_insert(&index, c);
        }
    }
    return c;
}

void cell_put(int32_t x, int32_t y, int32_t layer, int32_t value, Cell* table[], int n) {
    bool created = false;
    Cell* c = obtain(x, y, layer, value, table, n, &created);
    if (!created) c->value = value;
}

Cell* cell_obtain(int32_t x, int32_t y, int32_t layer, int32_t value, Cell* table[], int n,
                  bool* created) {
    return obtain(x, y, layer, value, table, n, created);
}

void cells_clear(int32_t layer, Cell* table[], int n) {
    ThreadCells& t = thread_cells();
    if (t.index.table == table) index_drop(&t.index);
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
        *freed_tail = t.free_head;
        t.free_head = freed;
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
