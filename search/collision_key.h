// The canonical key of a collision: which collisions are the same one.
//
// Two collisions are the same when their state at the first contact
// generation (A and B, each evolved alone to that generation, together) is
// equal up to translation and any of the 8 rotations and reflections. That
// folds the same history seen at another contact generation or phase, the
// symmetry of A, of the pair, and A and B swapped. The key is a 128-bit hash
// of the smallest of the 8 transformed cell sets, each moved to its top left
// corner and sorted, the sets compared as sequences of (x, y): two different
// states share a key with a chance of about 2^-128 a pair, so a search of a
// billion distinct collisions meets a false fold with a chance below 10^-20.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plane_geometry.h"

struct CollisionKey {
    uint64_t high, low;
    friend bool operator==(const CollisionKey&, const CollisionKey&) = default;
};

// The key of A's cells together with B's cells moved by (bx, by), all at
// 32-bit positions as a cell table holds them. Cells named twice count once.
// `scratch` is reused between calls.
CollisionKey collision_key(const std::vector<LivePoint>& a, const std::vector<LivePoint>& b,
                           int32_t bx, int32_t by, std::vector<LivePoint>* scratch);

// (x, y) under the t-th of the 8 symmetries of the square, t = 0..7: bit 0
// mirrors x, bit 1 mirrors y, bit 2 swaps the axes (first). A point has 64
// bits: -INT32_MIN fits.
LivePoint symmetry_point(const LivePoint& p, int t);

// The 128-bit hash of a sequence of points, in its order: what
// collision_key makes of the least of its 8 cell sets.
CollisionKey points_key(const std::vector<LivePoint>& points);

// The key as 32 lower-case hexadecimal digits.
std::string collision_key_text(const CollisionKey& key);
