#include "split_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cell_table.h"

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;  // (x, y)

struct SplitCase {
    std::string name;
    Points cells;  // live cells of layer 1
    int32_t gap;
    std::vector<Points> objects;  // in the order promised, each in reading order
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitObjects : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitObjects, GroupsNearCellsInReadingOrder) {
    const SplitCase& c = GetParam();
    CellTable table{};
    for (const auto& [x, y] : c.cells) cell_put(x, y, 1, 1, table.bucket, CELL_BUCKETS);
    // Neither a dead cell nor a cell of another layer is part of an object.
    cell_put(1000, 1000, 1, 0, table.bucket, CELL_BUCKETS);
    cell_put(-1000, -1000, 2, 1, table.bucket, CELL_BUCKETS);
    std::vector<Points> got;
    for (const std::vector<LivePoint>& object :
         split_objects(table.bucket, CELL_BUCKETS, 1, c.gap)) {
        got.emplace_back();
        for (const LivePoint& cell : object) got.back().emplace_back(cell.x, cell.y);
    }
    EXPECT_EQ(got, c.objects);
    cells_clear(LAYER_ALL, table.bucket, CELL_BUCKETS);
}

const Points BLOCK{{0, 0}, {1, 0}, {0, 1}, {1, 1}};

Points moved(const Points& points, int32_t dx, int32_t dy) {
    Points out;
    for (const auto& [x, y] : points) out.emplace_back(x + dx, y + dy);
    return out;
}

Points both(Points a, const Points& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Layers, SplitObjects,
    testing::Values(
        SplitCase{"empty", {}, 2, {}}, SplitCase{"one_block", BLOCK, 2, {BLOCK}},
        SplitCase{
            "blocks_three_apart", both(BLOCK, moved(BLOCK, 4, 0)), 2, {BLOCK, moved(BLOCK, 4, 0)}},
        // One dead column between: the default gap joins them, a gap of 1 does not.
        SplitCase{"blocks_two_apart",
                  both(BLOCK, moved(BLOCK, 3, 0)),
                  2,
                  {{{0, 0}, {1, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {3, 1}, {4, 1}}}},
        SplitCase{"blocks_two_apart_gap_1",
                  both(BLOCK, moved(BLOCK, 3, 0)),
                  1,
                  {BLOCK, moved(BLOCK, 3, 0)}},
        SplitCase{"diagonal_within_gap", {{0, 0}, {2, 2}}, 2, {{{0, 0}, {2, 2}}}},
        SplitCase{"up_and_right_within_gap", {{0, 1}, {2, 0}}, 2, {{{2, 0}, {0, 1}}}},
        SplitCase{"large_gap", {{0, 0}, {16, 16}, {40, 0}}, 16, {{{0, 0}, {16, 16}}, {{40, 0}}}},
        // A chain joins cells far apart.
        SplitCase{"chain", {{0, 0}, {2, 0}, {4, 0}, {6, 0}}, 2, {{{0, 0}, {2, 0}, {4, 0}, {6, 0}}}},
        // Order by first cell: the higher object first, even to the right;
        // on one row, the left one first.
        SplitCase{"higher_first",
                  both(moved(BLOCK, 0, 5), moved(BLOCK, 10, 0)),
                  2,
                  {moved(BLOCK, 10, 0), moved(BLOCK, 0, 5)}},
        SplitCase{"left_first", both(moved(BLOCK, 10, 0), BLOCK), 2, {BLOCK, moved(BLOCK, 10, 0)}},
        // An object that hooks under another one still starts where its first cell is.
        SplitCase{"hook",
                  {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {4, 3}, {3, 3}, {0, 1}},
                  2,
                  {{{5, 0}, {5, 1}, {5, 2}, {3, 3}, {4, 3}, {5, 3}}, {{0, 1}}}},
        SplitCase{"far_coordinates",
                  {{-100000000, -100000000}, {100000000, 100000000}},
                  16,
                  {{{-100000000, -100000000}}, {{100000000, 100000000}}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
