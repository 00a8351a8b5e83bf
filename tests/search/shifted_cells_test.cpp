#include "shifted_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int N = CELL_BUCKETS;

struct Table {
    CellTable t{};
    ~Table() { cells_clear(LAYER_ALL, t.bucket, N); }
    Table& put(int32_t x, int32_t y, int32_t layer, int32_t value = 1) {
        cell_put(x, y, layer, value, t.bucket, N);
        return *this;
    }
};

TEST(CellsCovered, ShiftLayersAndValues) {
    Table source, target;
    source.put(0, 0, 3).put(1, 0, 3).put(50, 50, 4, 0);
    target.put(5, 7, 2).put(6, 7, 2).put(55, 57, 2, 0);
    EXPECT_TRUE(cells_covered(5, 7, 3, 2, source.t.bucket, N, target.t.bucket, N));
    EXPECT_FALSE(cells_covered(5, 7, 3, 1, source.t.bucket, N, target.t.bucket, N)) << "other target layer";
    EXPECT_FALSE(cells_covered(4, 7, 3, 2, source.t.bucket, N, target.t.bucket, N)) << "wrong shift";
    // With every layer, the value-0 source cell must land on a live target cell;
    // the target's value-0 cell does not count as covering it.
    EXPECT_FALSE(cells_covered(5, 7, LAYER_ALL, 2, source.t.bucket, N, target.t.bucket, N));
    EXPECT_TRUE(cells_covered(0, 0, 9, 2, source.t.bucket, N, target.t.bucket, N)) << "empty selection";
}

TEST(CellsRemoveShifted, RemovesPresentCellsKeepsTheRestInOrder) {
    Table source, target;
    source.put(0, 0, 1).put(3, 3, 8, 0);
    // Three cells of one bucket: keys that differ by (1, 49) share a bucket.
    target.put(10, 10, 5).put(11, 59, 5).put(12, 108, 5).put(13, 13, 5);
    cells_remove_shifted(11, 59, 5, source.t.bucket, N, target.t.bucket, N);
    cells_remove_shifted(10, 10, 5, source.t.bucket, N, target.t.bucket, N);  // (13, 13) too
    std::vector<int32_t> left;
    for (int b = 0; b < N; ++b)
        for (const Cell* c = target.t.bucket[b]; c != nullptr; c = c->next) left.push_back(c->x);
    EXPECT_EQ(left, (std::vector<int32_t>{12}));
}

TEST(CellsSameShifted, GliderAfterFourGenerationsAndEdgeCases) {
    Table t;
    const int glider[5][2] = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (auto& c : glider) t.put(c[0], c[1], 1).put(c[0] + 1, c[1] + 1, 5);
    int32_t dx = 9, dy = 9;
    EXPECT_TRUE(cells_same_shifted(1, 5, t.t.bucket, N, &dx, &dy));
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
    t.put(0, 0, 5);  // one more cell in layer 5 only
    EXPECT_FALSE(cells_same_shifted(1, 5, t.t.bucket, N, &dx, &dy));
    EXPECT_FALSE(cells_same_shifted(5, 1, t.t.bucket, N, &dx, &dy));
    EXPECT_TRUE(cells_same_shifted(7, 8, t.t.bucket, N, &dx, &dy)) << "both empty";
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_FALSE(cells_same_shifted(1, 8, t.t.bucket, N, &dx, &dy)) << "one empty";
    EXPECT_FALSE(cells_same_shifted(8, 1, t.t.bucket, N, &dx, &dy)) << "one empty";
}

}  // namespace
