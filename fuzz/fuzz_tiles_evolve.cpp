// The long-run engine against the cell step: a pattern drawn from the input
// (up to 16 x 16 cells, with an offset that may put it far out) run for up to
// 255 generations by tiles_evolve must be, cell for cell, what life_step
// makes generation by generation. So must runs that share a memo: the
// pattern itself, then the pattern a few generations on, as it is and
// mirrored in either diagonal, which meet the first run's states. What each
// run reports of its result's period must hold under the cell step.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "cell_table.h"
#include "fuzz_input.h"
#include "life_step.h"
#include "tiles_evolve.h"

namespace {

std::set<std::pair<int32_t, int32_t>> layer_cells(Cell* const table[], int32_t layer) {
    std::set<std::pair<int32_t, int32_t>> cells;
    cells_each(table, CELL_BUCKETS, [&](const Cell& c) {
        if (c.layer == layer) {
            if (c.value != 1) abort();
            cells.insert({c.x, c.y});
        }
        return true;
    });
    return cells;
}

// The cells moved so that their box starts at the origin.
std::set<std::pair<int32_t, int32_t>> from_corner(const std::set<std::pair<int32_t, int32_t>>& cells) {
    if (cells.empty()) return cells;
    int32_t x0 = cells.begin()->first, y0 = cells.begin()->second;
    for (const auto& [x, y] : cells) x0 = std::min(x0, x), y0 = std::min(y0, y);
    std::set<std::pair<int32_t, int32_t>> moved;
    for (const auto& [x, y] : cells) moved.insert({x - x0, y - y0});
    return moved;
}

// What a run reports of its result's period, against the cell step: the
// result comes back, moved or not, first after `period` generations, and
// unmoved then; it does not within a dozen where it never comes back.
void check_period(const std::set<std::pair<int32_t, int32_t>>& result, int period) {
    if (period == 0 || result.empty()) return;
    const int32_t last = period > 0 ? period : 12;
    CellTable* table = new CellTable{};
    for (const auto& [x, y] : result) cell_put(x, y, 1, 1, table->bucket, CELL_BUCKETS);
    const std::set<std::pair<int32_t, int32_t>> shape = from_corner(result);
    for (int32_t g = 1; g <= last; ++g) {
        life_step(g, table->bucket, CELL_BUCKETS);
        cells_clear(g, table->bucket, CELL_BUCKETS);
        const std::set<std::pair<int32_t, int32_t>> now = layer_cells(table->bucket, g + 1);
        const bool back = from_corner(now) == shape;
        if (g < period || period < 0 ? back : now != result) abort();
    }
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes bytes{data, size};
    const int32_t generations = bytes.next();
    // Far offsets reach the block engine's own range.
    const uint8_t where = bytes.next();
    const int32_t ox = (where & 1) != 0 ? 600000000 : static_cast<int8_t>(bytes.next());
    const int32_t oy = (where & 2) != 0 ? -600000000 : static_cast<int8_t>(bytes.next());
    CellTable* fast = new CellTable{};
    CellTable* slow = new CellTable{};
    for (int32_t y = 0; y < 16 && bytes.size > 0; ++y) {
        const uint16_t row = static_cast<uint16_t>(bytes.next() << 8 | bytes.next());
        for (int32_t x = 0; x < 16; ++x) {
            if ((row >> x & 1) != 0) {
                cell_put(ox + x, oy + y, 1, 1, fast->bucket, CELL_BUCKETS);
                cell_put(ox + x, oy + y, 1, 1, slow->bucket, CELL_BUCKETS);
            }
        }
    }
    const std::set<std::pair<int32_t, int32_t>> start = layer_cells(slow->bucket, 1);
    const int32_t ahead = 1 + (where >> 2) % 8;
    std::set<std::pair<int32_t, int32_t>> later = start;
    tiles_evolve(1, generations, fast->bucket, CELL_BUCKETS);
    for (int32_t g = 1; g <= generations; ++g) {
        if (g == 1 + ahead) later = layer_cells(slow->bucket, g);
        life_step(g, slow->bucket, CELL_BUCKETS);
        cells_clear(g, slow->bucket, CELL_BUCKETS);
    }
    const std::set<std::pair<int32_t, int32_t>> end = layer_cells(slow->bucket, 1 + generations);
    if (layer_cells(fast->bucket, 1 + generations) != end) abort();

    RunMemo* memo = run_memo_new();
    auto memo_run = [&](const std::set<std::pair<int32_t, int32_t>>& from, int32_t n,
                        const std::set<std::pair<int32_t, int32_t>>& expected) {
        std::vector<LivePoint> points;
        for (const auto& [x, y] : from) points.push_back({x, y});
        // False where the run goes far out: the table's engine takes those.
        int period = 0;
        if (!tiles_evolve_points(&points, n, memo, &period)) return;
        std::set<std::pair<int32_t, int32_t>> got;
        for (const LivePoint& p : points) got.insert({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
        if (got != expected) abort();
        check_period(got, period);
    };
    // The mirror images in the two diagonals, which the memo also meets.
    auto mirrored = [](const std::set<std::pair<int32_t, int32_t>>& cells, int32_t sign) {
        std::set<std::pair<int32_t, int32_t>> turned;
        for (const auto& [x, y] : cells) turned.insert({sign * y, sign * x});
        return turned;
    };
    memo_run(start, generations, end);
    if (generations > ahead) {
        memo_run(later, generations - ahead, end);
        for (int32_t sign : {1, -1}) memo_run(mirrored(later, sign), generations - ahead, mirrored(end, sign));
    }
    run_memo_free(memo);
    cells_clear(LAYER_ALL, fast->bucket, CELL_BUCKETS);
    cells_clear(LAYER_ALL, slow->bucket, CELL_BUCKETS);
    delete fast;
    delete slow;
    return 0;
}
