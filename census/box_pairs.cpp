#include "box_pairs.h"

#include <algorithm>
#include <tuple>

namespace {

// Buckets are 2^shift cells a side, from 2^BUCKET_SHIFT_MIN up: the boxes
// of the census (objects, and the ground they cover within a horizon) are
// mostly a few cells to a few hundred across.
constexpr int BUCKET_SHIFT_MIN = 4;
constexpr int BUCKET_SHIFT_MAX = 62;

// One box laid in one bucket: bucket (bx, by) holds the cells
// (bx 2^shift .. (bx + 1) 2^shift - 1, likewise in y).
struct BucketEntry {
    int64_t bx, by;
    int index;  // into the boxes
};

// The buckets that the box widened by reach on its low side covers, capped at
// cap + 1.
int64_t buckets_covered(const CellBox& b, int64_t reach, int shift, int64_t cap) {
    const int64_t wx = (b.max_x >> shift) - ((b.min_x - reach) >> shift) + 1;
    const int64_t wy = (b.max_y >> shift) - ((b.min_y - reach) >> shift) + 1;
    if (wx > cap || wy > cap) return cap + 1;
    return std::min(cap + 1, wx * wy);
}

}  // namespace

std::vector<std::pair<int, int>> boxes_near(const std::vector<CellBox>& boxes, int64_t reach) {
    std::vector<std::pair<int, int>> pairs;
    const int n = static_cast<int>(boxes.size());
    // Each box is widened by reach on its low side: two boxes are then near
    // when the widened ones share a cell.
    auto low_x = [&](int i) { return boxes[static_cast<size_t>(i)].min_x - reach; };
    auto low_y = [&](int i) { return boxes[static_cast<size_t>(i)].min_y - reach; };
    // The smallest bucket side at which the boxes take a few buckets each on
    // the whole: a box larger than a bucket is laid in every one it covers.
    const int64_t budget = 8 * int64_t{n} + 1024;
    int shift = BUCKET_SHIFT_MIN;
    for (; shift < BUCKET_SHIFT_MAX; ++shift) {
        int64_t total = 0;
        for (const CellBox& b : boxes) {
            if (box_empty(b)) continue;
            total += buckets_covered(b, reach, shift, budget);
            if (total > budget) break;
        }
        if (total <= budget) break;
    }
    std::vector<BucketEntry> entries;
    for (int i = 0; i < n; ++i) {
        const CellBox& b = boxes[static_cast<size_t>(i)];
        if (box_empty(b)) continue;
        for (int64_t by = low_y(i) >> shift; by <= b.max_y >> shift; ++by) {
            for (int64_t bx = low_x(i) >> shift; bx <= b.max_x >> shift; ++bx) entries.push_back({bx, by, i});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const BucketEntry& a, const BucketEntry& b) {
        return std::tie(a.by, a.bx, a.index) < std::tie(b.by, b.bx, b.index);
    });
    for (size_t run = 0; run < entries.size();) {
        size_t end = run + 1;
        while (end < entries.size() && entries[end].bx == entries[run].bx && entries[end].by == entries[run].by) ++end;
        for (size_t p = run; p < end; ++p) {
            const int i = entries[p].index;
            const CellBox& a = boxes[static_cast<size_t>(i)];
            for (size_t q = p + 1; q < end; ++q) {
                const int j = entries[q].index;
                const CellBox& b = boxes[static_cast<size_t>(j)];
                if (boxes_apart(a, b, reach)) continue;
                // The pair shares every bucket that holds the low corner of
                // where the widened boxes overlap: it is given in that one only.
                const int64_t corner_x = std::max(low_x(i), low_x(j)), corner_y = std::max(low_y(i), low_y(j));
                if (corner_x >> shift == entries[run].bx && corner_y >> shift == entries[run].by) {
                    pairs.emplace_back(i, j);
                }
            }
        }
        run = end;
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
