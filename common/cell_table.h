// Hashed store of cells keyed by position and layer.
//
// A table is a fixed array of bucket heads, each the first cell of a singly
// linked chain. New cells go to the tail of their chain, a value update keeps
// the cell where it is, and removal keeps the order of the rest: the cells of
// one bucket always stand in the order in which they were created. Every walk
// goes through buckets 0 to n-1 and along each chain from its head. The
// searcher reports collisions in walk order, so this order is a contract, not
// an accident of the implementation.
//
// Tables are passed as their bucket array together with the bucket count n.
// A table whose walk order decides output has n = CELL_BUCKETS; the
// searcher's scratch tables, whose order nothing printed depends on, have
// fewer (scratch_buckets, search/collide_contacts.h). Both are powers of two.
#pragma once

#include <climits>
#include <cstdint>

inline constexpr int CELL_BUCKETS = 1024;
inline constexpr int32_t LAYER_MARK = -1;  // zone marks, contact offsets, tile keys
inline constexpr int32_t LAYER_ALL = -2;   // argument only: every layer; never stored
inline constexpr int32_t LAYER_KEEP = -1;  // cells_copy's target only: each cell keeps its own layer

struct Cell {
    int32_t x;      // column; grows to the right
    int32_t y;      // row; grows downwards
    int32_t layer;  // > 0: a generation of one pattern; LAYER_MARK: marks and offsets
    int32_t value;  // in a pattern layer non-zero means live; other uses say their own
    Cell* next;     // next cell of the same bucket; nullptr at the tail
};

// The bucket heads of one table. A value-initialised table (CellTable t{}) is
// empty. Pass t.bucket and CELL_BUCKETS to the operations below.
struct CellTable {
    Cell* bucket[CELL_BUCKETS];
};

// Bucket of key (x, y, layer): ((x * 1999 + y) * 1999 + layer) in 32-bit
// wrap-around arithmetic, as its non-negative residue modulo n (0..n-1).
inline int cell_hash(int32_t x, int32_t y, int32_t layer, int n) {
    // Unsigned multiply: the hash must wrap, and signed overflow is undefined.
    const uint32_t h = (static_cast<uint32_t>(x) * 1999u + static_cast<uint32_t>(y)) * 1999u +
                       static_cast<uint32_t>(layer);
    // 2^32 is a multiple of every power of two n, so the residue of the signed
    // reading is then that of h itself: its low bits. Every table of the
    // system has such an n; other counts take the remainder of the signed
    // reading, shifted into 0..n-1.
    if ((n & (n - 1)) == 0) return static_cast<int>(h & static_cast<uint32_t>(n - 1));
    const int64_t r = static_cast<int64_t>(static_cast<int32_t>(h)) % n;
    return static_cast<int>((r + n) % n);
}

// The link slot that holds cell (x, y, layer), or the empty slot at the end of
// its chain (the bucket head when the chain is empty). Never null.
inline Cell** cell_find(int32_t x, int32_t y, int32_t layer, Cell* table[], int n) {
    Cell** slot = &table[cell_hash(x, y, layer, n)];
    while (*slot != nullptr) {
        const Cell* c = *slot;
        if (c->x == x && c->y == y && c->layer == layer) return slot;
        slot = &(*slot)->next;
    }
    return slot;
}

// The cell (x, y, layer), or null when the table holds no such cell.
inline const Cell* cell_lookup(int32_t x, int32_t y, int32_t layer, Cell* const table[], int n) {
    for (const Cell* c = table[cell_hash(x, y, layer, n)]; c != nullptr; c = c->next) {
        if (c->x == x && c->y == y && c->layer == layer) return c;
    }
    return nullptr;
}

// Creates cell (x, y, layer, value) in the empty slot `slot` that cell_find
// returned for that key, which appends it at the tail of its chain.
Cell* cell_create_at(Cell** slot, int32_t x, int32_t y, int32_t layer, int32_t value);

// A new cell record, and the return of one that is linked in no chain.
// Tables are emptied and refilled for every collision, so records are
// recycled through a list kept by each thread.
Cell* cell_alloc();
void cell_free(Cell* cell);

// Find-or-create (x, y, layer) and set its value; an existing cell keeps its
// place, a new one goes to the tail of its chain. Linear in the number of
// puts however long the chains grow: in a table whose chains have grown long
// it finds cells through an index of this thread instead of walking (see
// cell_table.cpp), which leaves the chains exactly as the walk would. The
// index follows the table through the operations of this file
// (cell_create_at, cell_free, cells_clear, cell_put); a chain changed in
// another way must end with cell_free of the cell taken out, as every
// removal in the system does.
void cell_put(int32_t x, int32_t y, int32_t layer, int32_t value, Cell* table[], int n);

// Find-or-create (x, y, layer) as cell_put does, linear as it is, but
// leaving the value of a cell found as it was: a new cell gets `value`.
// *created says whether the cell is new.
Cell* cell_obtain(int32_t x, int32_t y, int32_t layer, int32_t value, Cell* table[], int n,
                  bool* created);

// The first non-empty bucket at or after b, or n when there is none. Walks
// use it to pass over runs of empty buckets eight at a time; the buckets they
// visit, and their order, are those of a plain scan.
inline int cell_bucket_next(Cell* const table[], int n, int b) {
    while (b < n && (b & 7) != 0) {
        if (table[b] != nullptr) return b;
        ++b;
    }
    while (b + 8 <= n) {
        uintptr_t any = reinterpret_cast<uintptr_t>(table[b]) | reinterpret_cast<uintptr_t>(table[b + 1]) |
                        reinterpret_cast<uintptr_t>(table[b + 2]) | reinterpret_cast<uintptr_t>(table[b + 3]) |
                        reinterpret_cast<uintptr_t>(table[b + 4]) | reinterpret_cast<uintptr_t>(table[b + 5]) |
                        reinterpret_cast<uintptr_t>(table[b + 6]) | reinterpret_cast<uintptr_t>(table[b + 7]);
        if (any != 0) break;
        b += 8;
    }
    while (b < n && table[b] == nullptr) ++b;
    return b;
}

// Calls visit(b) for every non-empty bucket b, from 0 to n-1, until it
// returns false; returns whether every bucket was visited. These are the
// buckets, in the order, that a walk with cell_bucket_next visits, as long as
// visit takes cells out of the table at most and never puts any in: eight
// heads are looked at at once, and a bucket found empty then is not looked at
// again. Runs of empty buckets cost little, and no branch depends on which of
// eight buckets are empty.
template <typename Visit>
inline bool cell_buckets_each(Cell* const table[], int n, Visit&& visit) {
    int b = 0;
    for (; b + 8 <= n; b += 8) {
        unsigned live = 0;
        for (int i = 0; i < 8; ++i) live |= static_cast<unsigned>(table[b + i] != nullptr) << i;
        for (; live != 0; live &= live - 1) {
            const int i = b + __builtin_ctz(live);
            // An earlier visit may have emptied it.
            if (table[i] != nullptr && !visit(i)) return false;
        }
    }
    for (; b < n; ++b) {
        if (table[b] != nullptr && !visit(b)) return false;
    }
    return true;
}

// Unlinks and frees every cell of `layer`, or every cell for LAYER_ALL.
// The remaining cells keep their order.
void cells_clear(int32_t layer, Cell* table[], int n);

// Copies every cell of src, in walk order and whatever its layer, to
// (x + dx, y + dy) of dst as cell_put does, with the source cell's value.
// The target layer is `layer`, or the source cell's own layer when layer is
// LAYER_KEEP (which is why LAYER_MARK cells are copied with LAYER_KEEP).
// src and dst are distinct tables.
void cells_copy(int32_t dx, int32_t dy, int32_t layer, Cell* dst[], int dst_n,
                Cell* const src[], int src_n);

struct CellBounds {
    int32_t min_x, min_y, max_x, max_y;  // empty: min = INT32_MAX, max = INT32_MIN
};

inline constexpr CellBounds BOUNDS_EMPTY{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

// Widens b to take in the position (x, y).
inline void bounds_take(CellBounds* b, int32_t x, int32_t y) {
    if (x < b->min_x) b->min_x = x;
    if (x > b->max_x) b->max_x = x;
    if (y < b->min_y) b->min_y = y;
    if (y > b->max_y) b->max_y = y;
}

// Calls visit(cell) for every cell of the table in walk order until it
// returns false; returns whether every cell was visited. visit may read the
// table but not change it.
template <typename Visit>
inline bool cells_each(Cell* const table[], int n, Visit&& visit) {
    return cell_buckets_each(table, n, [&](int b) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (!visit(*c)) return false;
        }
        return true;
    });
}

// The gather most passes over a layer begin with, in one walk: the bounding
// box of every cell of `layer` (dead ones too) goes to *bounds, and
// visit(cell) is called for each of those cells in walk order until it
// returns false. Returns whether the walk finished; *bounds then covers the
// whole layer.
template <typename Visit>
inline bool layer_gather(int32_t layer, Cell* const table[], int n, CellBounds* bounds,
                         Visit&& visit) {
    *bounds = BOUNDS_EMPTY;
    return cells_each(table, n, [&](const Cell& c) {
        if (c.layer != layer) return true;
        bounds_take(bounds, c.x, c.y);
        return visit(c);
    });
}

// Bounding box of every cell of `layer`, whatever its value. An empty layer
// gives min = INT32_MAX and max = INT32_MIN on both axes (test max_x < min_x).
CellBounds cells_bounds(Cell* const table[], int n, int32_t layer);

// Population of `layer`: its cells whose value is not 0.
int32_t cells_count(Cell* const table[], int n, int32_t layer);

// Coordinate arithmetic that wraps instead of overflowing. Readers bound every
// coordinate far inside the 32-bit range, so these never wrap on real input;
// they only keep arbitrary table contents free of undefined behaviour.
inline int32_t coord_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t coord_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
