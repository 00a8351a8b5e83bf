// Helpers for the tile engine's tests: block tables that free themselves and
// views of their blocks as plain values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "tile_table.h"

// A block table that frees its blocks when the test ends.
struct TestTiles {
    TileTable t{};
    TestTiles() = default;
    TestTiles(const TestTiles&) = delete;
    TestTiles& operator=(const TestTiles&) = delete;
    ~TestTiles() { tiles_free(t.bucket, TILE_BUCKETS); }
    TileEntry** b() { return t.bucket; }
};

// The result of cells_to_tiles, released when the test ends.
struct Converted {
    TileConversion c;
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    explicit Converted(TileConversion conversion) : c(conversion) {}
    ~Converted() {
        tiles_free(c.tiles->bucket, TILE_BUCKETS);
        delete c.tiles;
    }
    TileEntry** b() { return c.tiles->bucket; }
};

// One live cell of a block: block (tx, ty), row and column inside it.
struct TileBit {
    int32_t tx, ty, row, col;
    friend bool operator==(const TileBit&, const TileBit&) = default;
    friend auto operator<=>(const TileBit&, const TileBit&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const TileBit& b) {
    return os << "block (" << b.tx << ", " << b.ty << ") row " << b.row << " col " << b.col;
}

struct BlockKey {
    int32_t tx, ty;
    friend bool operator==(const BlockKey&, const BlockKey&) = default;
    friend auto operator<=>(const BlockKey&, const BlockKey&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const BlockKey& k) {
    return os << "(" << k.tx << ", " << k.ty << ")";
}

// Keys of the blocks in walk order.
inline std::vector<BlockKey> block_order(TileEntry* const table[], int n) {
    std::vector<BlockKey> keys;
    for (int i = 0; i < n; ++i) {
        for (const TileEntry* e = table[i]; e != nullptr; e = e->next) keys.push_back({e->x, e->y});
    }
    return keys;
}

inline std::vector<BlockKey> block_keys(TileEntry* const table[], int n) {
    std::vector<BlockKey> keys = block_order(table, n);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Every live bit of every block, sorted.
inline std::vector<TileBit> live_bits(TileEntry* const table[], int n) {
    std::vector<TileBit> bits;
    for (int i = 0; i < n; ++i) {
        for (const TileEntry* e = table[i]; e != nullptr; e = e->next) {
            for (int r = 0; r < 32; ++r) {
                for (int c = 0; c < 32; ++c) {
                    if (e->tile->rows[r] >> (31 - c) & 1u) bits.push_back({e->x, e->y, r, c});
                }
            }
        }
    }
    std::sort(bits.begin(), bits.end());
    return bits;
}

inline bool halo_is_clear(const Tile& t) {
    return t.halo_left == 0 && t.halo_right == 0 && t.halo_top == 0 && t.halo_bottom == 0 &&
           t.corners == 0;
}

inline bool rows_are_clear(const Tile& t) {
    return std::all_of(std::begin(t.rows), std::end(t.rows), [](uint32_t r) { return r == 0; });
}
