/*
 * Checks which points a walk over a cell table gathers, in what order and with what bounds. The
 * parameterized tests each build a fresh MixedTable of one bucket and compare the result for a
 * layer with one part of the same GatherCase: its live list, with or without bounds, or its list
 * of every cell. A last test spreads two cells over CELL_BUCKETS buckets to show what decides the
 * order there.
 */
#include "live_cells.h"

#include "cell_fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A 64-bit copy of a gathered point, with the equality and, below, the printing that EXPECT_EQ
// uses to compare vectors and show them on failure.
struct Point {
    int64_t x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

std::vector<Point> plain(const std::vector<LivePoint>& points) {
    std::vector<Point> out;
    for (const LivePoint& p : points) out.push_back({p.x, p.y});
    return out;
}

// One chain, so that the walk is the order of creation: live and dead cells
// of two layers, and the corners of the 32-bit range.
struct MixedTable : TestTable {
    MixedTable() {
        // The fields run x, y, layer, value. Value 0 makes a cell dead, so (-3, 7), (0, 0) and
        // (40, 40) appear in `every` but not in `live`.
        const CellView cells[] = {{5, 1, 1, 1},  {2, 2, 2, 1},   {-3, 7, 1, 0}, {INT32_MIN, INT32_MAX, 1, 3},
                                  {0, 0, 2, 0},  {9, -4, 1, 1},  {40, 40, 2, 0}};
        for (const CellView& c : cells) cell_put(c.x, c.y, c.layer, c.value, t.bucket, 1);
    }
};

struct GatherCase {
    const char* name;
    int32_t layer;
    std::vector<Point> live;
    // Spans dead cells as well: layer 2 has one live cell, (2, 2), yet its bounds run from 0 to 40
    // because of (0, 0) and (40, 40).
    CellBounds bounds;
    std::vector<Point> every;  // dead cells too
};

class LiveCells : public testing::TestWithParam<GatherCase> {};

TEST_P(LiveCells, AppendsTheLiveCellsInWalkOrder) {
    const GatherCase& c = GetParam();
    MixedTable table;
    // A point already in the vector must stay in front, which tells appending from overwriting.
    std::vector<LivePoint> got{{100, 200}};
    live_cells_append(c.layer, table.b(), 1, &got);
    std::vector<Point> want{{100, 200}};
    want.insert(want.end(), c.live.begin(), c.live.end());
    EXPECT_EQ(plain(got), want);
}

TEST_P(LiveCells, BoundsTakeInDeadCellsToo) {
    const GatherCase& c = GetParam();
    MixedTable table;
    std::vector<LivePoint> got{{100, 200}};
    // Starts with stale values that the call must replace: for the absent layer no cell is found,
    // and BOUNDS_EMPTY is expected instead of these leftovers.
    CellBounds bounds{1, 2, 3, 4};
    live_cells_bounded(c.layer, table.b(), 1, &bounds, &got);
    std::vector<Point> want{{100, 200}};
    want.insert(want.end(), c.live.begin(), c.live.end());
    EXPECT_EQ(plain(got), want);
    EXPECT_EQ(bounds.min_x, c.bounds.min_x);
    EXPECT_EQ(bounds.min_y, c.bounds.min_y);
    EXPECT_EQ(bounds.max_x, c.bounds.max_x);
    EXPECT_EQ(bounds.max_y, c.bounds.max_y);
}

TEST_P(LiveCells, LayerCellsKeepTheDeadOnes) {
    const GatherCase& c = GetParam();
    MixedTable table;
    std::vector<LivePoint> got{{100, 200}};
    layer_cells_append(c.layer, table.b(), 1, &got);
    std::vector<Point> want{{100, 200}};
    want.insert(want.end(), c.every.begin(), c.every.end());
    EXPECT_EQ(plain(got), want);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LiveCells,
    testing::Values(GatherCase{"layer_1", 1, {{5, 1}, {INT32_MIN, INT32_MAX}, {9, -4}},
                               {INT32_MIN, -4, 9, INT32_MAX},
                               {{5, 1}, {-3, 7}, {INT32_MIN, INT32_MAX}, {9, -4}}},
                    GatherCase{"layer_2", 2, {{2, 2}}, {0, 0, 40, 40}, {{2, 2}, {0, 0}, {40, 40}}},
                    GatherCase{"every_layer", LAYER_ALL, {{5, 1}, {2, 2}, {INT32_MIN, INT32_MAX}, {9, -4}},
                               {INT32_MIN, -4, 40, INT32_MAX},
                               {{5, 1}, {2, 2}, {-3, 7}, {INT32_MIN, INT32_MAX}, {0, 0}, {9, -4}, {40, 40}}},
                    GatherCase{"absent_layer", 3, {}, BOUNDS_EMPTY, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In a table of many buckets the walk goes by bucket, not by creation: (1, 0)
// lands in bucket 354 and (0, 0) in bucket 1.
TEST(LiveCells, FollowBucketsNotCreation) {
    TestTable table;
    cell_put(1, 0, 1, 1, table.b(), CELL_BUCKETS);
    cell_put(0, 0, 1, 1, table.b(), CELL_BUCKETS);
    std::vector<LivePoint> got;
    live_cells_append(1, table.b(), CELL_BUCKETS, &got);
    // The cell created second comes first, as bucket 1 is walked before bucket 354.
    EXPECT_EQ(plain(got), (std::vector<Point>{{0, 0}, {1, 0}}));
}

}  // namespace
