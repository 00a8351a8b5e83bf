// The pairs of boxes that come within a given distance of each other, found
// without comparing every box with every other.
//
// The census asks, for every pair of the objects of a pattern, whether they
// may meet; only objects whose covering boxes come within two cells can.
// A large soup falls into thousands of objects, and comparing all pairs
// would cost their number squared in time and in the fates kept. Boxes are
// laid on a grid of square buckets instead, and only boxes that share a
// bucket are compared; the bucket side is chosen so that the boxes take a
// few buckets each.
//
// Callers may rely on: every pair given once, as (lower index, higher index),
// pairs in ascending order; empty boxes in no pair.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "plane_geometry.h"

// The pairs (i, j), i < j, of boxes[i] and boxes[j] that are not
// boxes_apart(boxes[i], boxes[j], reach) (reach >= 0), in ascending order.
// Cost: about the number of boxes times the buckets each covers, plus the
// pairs of boxes that share a bucket, and a sort of them.
std::vector<std::pair<int, int>> boxes_near(const std::vector<CellBox>& boxes, int64_t reach);
