/*
 * Numbers positions by linear probing: a slot holds only a number, whose coordinates sit in
 * positions, and position_index_reset must run before the first put because it makes the slots and
 * the mask.
 */
#include "position_index.h"

namespace {

uint64_t slot_of(int32_t x, int32_t y, uint64_t mask) {
    // Going through uint32_t keeps a negative y from sign-extending over x's upper half.
    uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    k *= 0x9e3779b97f4a7c15ull;
    return (k ^ (k >> 29)) & mask;
}

void place(PositionIndex* index, int32_t number) {
    const IndexedPosition& p = index->positions[number];
    uint64_t s = slot_of(p.x, p.y, index->mask);
    while (index->slots[s] >= 0) s = (s + 1) & index->mask;
    index->slots[s] = number;
}

}  // namespace

void position_index_reset(PositionIndex* index, size_t expected) {
    // Stays a power of two, so that masking wraps a probe; expected 20 gives 64 slots.
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    index->slots.assign(size, -1);
    index->positions.clear();
    index->mask = size - 1;
}

int32_t position_index_put(PositionIndex* index, int32_t x, int32_t y, bool* added) {
    uint64_t s = slot_of(x, y, index->mask);
    for (;; s = (s + 1) & index->mask) {
        const int32_t number = index->slots[s];
        if (number < 0) break;
        const IndexedPosition& p = index->positions[number];
        if (p.x == x && p.y == y) {
            *added = false;
            return number;
        }
    }
    const int32_t number = static_cast<int32_t>(index->positions.size());
    index->positions.push_back({x, y});
    *added = true;
    // Keep the table at most half full: probes stay short.
    if (2 * index->positions.size() > index->slots.size()) {
        // The ninth position in 16 slots leads here: the mask changes, s no longer holds, and the
        // positions, the new one included, are placed again in 32 slots.
        index->slots.assign(2 * index->slots.size(), -1);
        index->mask = index->slots.size() - 1;
        for (int32_t i = 0; i <= number; ++i) place(index, i);
    } else {
        index->slots[s] = number;
    }
    return number;
}
