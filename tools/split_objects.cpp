#include "split_objects.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "live_cells.h"

namespace {

// A cell as (row, column), in 64 bits so that the reach of a gap past the
// edge of the 32-bit range stays exact: the sort order is reading order.
using Key = std::pair<int64_t, int64_t>;

// Union-find over indices into the sorted cells: parent[i] == i at a root.
int64_t root_of(std::vector<int64_t>& parent, int64_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];  // halve the path as it is walked
        i = parent[i];
    }
    return i;
}

void join(std::vector<int64_t>& parent, int64_t a, int64_t b) {
    a = root_of(parent, a);
    b = root_of(parent, b);
    // The smaller index stays the root; any root would do.
    if (a < b) parent[b] = a;
    if (b < a) parent[a] = b;
}

}  // namespace

std::vector<std::vector<LivePoint>> split_objects(Cell* const table[], int n, int32_t layer,
                                                  int32_t gap) {
    std::vector<LivePoint> live;
    live_cells_append(layer, table, n, &live);
    std::vector<Key> cells;
    cells.reserve(live.size());
    for (const LivePoint& p : live) cells.emplace_back(p.y, p.x);
    std::sort(cells.begin(), cells.end());
    const int64_t count = static_cast<int64_t>(cells.size());
    std::vector<int64_t> parent(cells.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Every pair within the gap meets once: each cell looks back at the cells
    // before it in reading order, in the rows above up to gap away and to its
    // left in its own row.
    for (int64_t i = 0; i < count; ++i) {
        const auto [y, x] = cells[i];
        for (int64_t row = y - gap; row <= y; ++row) {
            const int64_t last_x = row == y ? x - 1 : x + gap;
            auto it = std::lower_bound(cells.begin(), cells.end(), Key{row, x - gap});
            for (; it != cells.end() && it->first == row && it->second <= last_x; ++it) {
                join(parent, i, it - cells.begin());
            }
        }
    }
    // Each object's number is given at its first cell in reading order.
    std::vector<int64_t> object_of_root(cells.size(), -1);
    std::vector<std::vector<LivePoint>> objects;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t root = root_of(parent, i);
        if (object_of_root[root] < 0) {
            object_of_root[root] = static_cast<int64_t>(objects.size());
            objects.emplace_back();
        }
        objects[object_of_root[root]].push_back({cells[i].second, cells[i].first});
    }
    return objects;
}
