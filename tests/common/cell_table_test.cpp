#include "cell_table.h"

#include "cell_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

struct Key {
    int32_t x, y, layer, value;
    bool operator==(const Key&) const = default;
};

void PrintTo(const Key& k, std::ostream* os) {
    *os << "(" << k.x << ", " << k.y << ", layer " << k.layer << ", value " << k.value << ")";
}

// Every cell of the table in walk order: buckets ascending, chains from the head.
std::vector<Key> walk(const CellTable& t) {
    std::vector<Key> cells;
    for (int b = 0; b < CELL_BUCKETS; ++b) {
        for (const Cell* c = t.bucket[b]; c != nullptr; c = c->next) {
            cells.push_back({c->x, c->y, c->layer, c->value});
        }
    }
    return cells;
}

// A table that frees its cells when the test ends, so leak checks stay quiet.
struct Table : TestTable {
    void put(int32_t x, int32_t y, int32_t layer, int32_t value) {
        cell_put(x, y, layer, value, t.bucket, CELL_BUCKETS);
    }
};

// ---- hash ----

struct HashCase {
    const char* name;
    int32_t x, y, layer;
    int n;
    int bucket;
};

class CellHash : public testing::TestWithParam<HashCase> {};

TEST_P(CellHash, LandsInItsBucket) {
    const HashCase& c = GetParam();
    EXPECT_EQ(cell_hash(c.x, c.y, c.layer, c.n), c.bucket);
}

// Expected buckets of the far keys and of the odd bucket counts were worked out
// from ((x * 1999 + y) * 1999 + layer) mod 2^32, read as signed, then the
// truncating remainder shifted into 0..n-1.
INSTANTIATE_TEST_SUITE_P(
    Keys, CellHash,
    testing::Values(HashCase{"origin", 0, 0, 1, 1024, 1}, HashCase{"right", 1, 0, 1, 1024, 354},
                    HashCase{"below", 0, 1, 1, 1024, 976}, HashCase{"left", -1, 0, 1, 1024, 672},
                    HashCase{"mark", 0, 0, -1, 1024, 1023},
                    HashCase{"far_right", INT32_MAX, 0, 1, 1024, 672},
                    HashCase{"far_corner", INT32_MIN, INT32_MAX, INT32_MIN, 1024, 49},
                    HashCase{"mixed", 123456789, -987654321, 5, 1024, 987},
                    HashCase{"far_right_n1000", INT32_MAX, 0, 1, 1000, 648},
                    HashCase{"far_corner_n1000", INT32_MIN, INT32_MAX, INT32_MIN, 1000, 649},
                    HashCase{"mark_n1000", 0, 0, -1, 1000, 999},
                    HashCase{"mark_n7", 0, 0, -1, 7, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellHash, FarKeysStayInRange) {
    const int32_t edges[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    for (int32_t x : edges) {
        for (int32_t y : edges) {
            for (int32_t layer : edges) {
                int b = cell_hash(x, y, layer, CELL_BUCKETS);
                EXPECT_TRUE(b >= 0 && b < CELL_BUCKETS) << x << " " << y << " " << layer;
                int odd = cell_hash(x, y, layer, 1000);
                EXPECT_TRUE(odd >= 0 && odd < 1000) << x << " " << y << " " << layer;
            }
        }
    }
}

// ---- chains ----

// (0, 0, 1), (1024, 0, 1), (0, 1024, 1) and (0, -1, 2000) all hash to bucket 1:
// one chain to watch.
constexpr int SHARED_BUCKET = 1;

TEST(CellChain, KeysShareOneBucket) {
    EXPECT_EQ(cell_hash(0, 0, 1, CELL_BUCKETS), SHARED_BUCKET);
    EXPECT_EQ(cell_hash(1024, 0, 1, CELL_BUCKETS), SHARED_BUCKET);
    EXPECT_EQ(cell_hash(0, 1024, 1, CELL_BUCKETS), SHARED_BUCKET);
    EXPECT_EQ(cell_hash(0, -1, 2000, CELL_BUCKETS), SHARED_BUCKET);
}

TEST(CellChain, UpdateKeepsCreationOrder) {
    Table t;
    t.put(0, 0, 1, 1);
    t.put(1024, 0, 1, 2);
    t.put(0, 1024, 1, 3);
    t.put(0, 0, 1, 9);  // update of the first: stays at the head
    EXPECT_EQ(walk(t.t), (std::vector<Key>{{0, 0, 1, 9}, {1024, 0, 1, 2}, {0, 1024, 1, 3}}));
}

TEST(CellChain, WalkGoesThroughBucketsInOrder) {
    Table t;
    t.put(1, 0, 1, 1);   // bucket 354
    t.put(0, 0, -1, 1);  // bucket 1023
    t.put(0, 0, 1, 1);   // bucket 1
    t.put(0, 1, 1, 1);   // bucket 976
    EXPECT_EQ(walk(t.t),
              (std::vector<Key>{{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, -1, 1}}));
}

TEST(CellChain, FindReturnsTheSlotHoldingTheCellOrTheEmptyTail) {
    Table t;
    Cell** empty = cell_find(0, 0, 1, t.t.bucket, CELL_BUCKETS);
    EXPECT_EQ(empty, &t.t.bucket[SHARED_BUCKET]);
    EXPECT_EQ(*empty, nullptr);

    t.put(0, 0, 1, 1);
    t.put(1024, 0, 1, 2);
    Cell* head = t.t.bucket[SHARED_BUCKET];
    EXPECT_EQ(cell_find(0, 0, 1, t.t.bucket, CELL_BUCKETS), &t.t.bucket[SHARED_BUCKET]);
    EXPECT_EQ(cell_find(1024, 0, 1, t.t.bucket, CELL_BUCKETS), &head->next);
    // Absent key of the same bucket: the link after the last cell.
    Cell** tail = cell_find(0, 1024, 1, t.t.bucket, CELL_BUCKETS);
    EXPECT_EQ(tail, &head->next->next);
    EXPECT_EQ(*tail, nullptr);
    // Same position, other layer: a different key.
    EXPECT_EQ(*cell_find(0, 0, 2, t.t.bucket, CELL_BUCKETS), nullptr);
}

TEST(CellChain, CreateAtTheFoundSlotAppends) {
    Table t;
    t.put(0, 0, 1, 1);
    Cell** slot = cell_find(0, 1024, 1, t.t.bucket, CELL_BUCKETS);
    Cell* c = cell_create_at(slot, 0, 1024, 1, 4);
    EXPECT_EQ(*slot, c);
    EXPECT_EQ(walk(t.t), (std::vector<Key>{{0, 0, 1, 1}, {0, 1024, 1, 4}}));
}

TEST(CellChain, LookupFindsOnlyTheExactKey) {
    Table t;
    t.put(1024, 0, 1, 7);
    const Cell* c = cell_lookup(1024, 0, 1, t.t.bucket, CELL_BUCKETS);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(cell_lookup(0, 0, 1, t.t.bucket, CELL_BUCKETS), nullptr);
    EXPECT_EQ(cell_lookup(1024, 0, 2, t.t.bucket, CELL_BUCKETS), nullptr);
}

// ---- clear ----

TEST(CellsClear, OneLayerLeavesTheOthersInOrder) {
    Table t;
    t.put(0, 0, 1, 1);
    t.put(0, -1, 2000, 2);
    t.put(1024, 0, 1, 3);
    t.put(0, 1024, 1, 4);
    t.put(5, 5, 2000, 5);
    cells_clear(1, t.t.bucket, CELL_BUCKETS);
    EXPECT_EQ(walk(t.t), (std::vector<Key>{{0, -1, 2000, 2}, {5, 5, 2000, 5}}));
}

TEST(CellsClear, ClearingTheHeadAndTheTailKeepsTheMiddle) {
    Table t;
    t.put(0, 0, 1, 1);
    t.put(0, -1, 2000, 2);
    t.put(1024, 0, 1, 3);
    cells_clear(1, t.t.bucket, CELL_BUCKETS);
    ASSERT_NE(t.t.bucket[SHARED_BUCKET], nullptr);
    EXPECT_EQ(t.t.bucket[SHARED_BUCKET]->layer, 2000);
    EXPECT_EQ(t.t.bucket[SHARED_BUCKET]->next, nullptr);
    // A later insertion goes after the survivor.
    t.put(0, 1024, 1, 4);
    EXPECT_EQ(walk(t.t), (std::vector<Key>{{0, -1, 2000, 2}, {0, 1024, 1, 4}}));
}

TEST(CellsClear, LayerAllEmptiesEveryBucket) {
    Table t;
    for (int32_t i = -40; i < 40; ++i) t.put(i, i * 7, i % 3 == 0 ? LAYER_MARK : 1 + (i & 3), i);
    cells_clear(LAYER_ALL, t.t.bucket, CELL_BUCKETS);
    for (int b = 0; b < CELL_BUCKETS; ++b) EXPECT_EQ(t.t.bucket[b], nullptr) << "bucket " << b;
}

TEST(CellsClear, AbsentLayerChangesNothing) {
    Table t;
    t.put(0, 0, 1, 1);
    t.put(3, 4, LAYER_MARK, 2);
    std::vector<Key> before = walk(t.t);
    cells_clear(7, t.t.bucket, CELL_BUCKETS);
    EXPECT_EQ(walk(t.t), before);
}

// ---- copy ----

TEST(CellsCopy, OwnLayerShiftsAndKeepsLayersAndValues) {
    Table src, dst;
    src.put(0, 0, 1, 1);
    src.put(2, 3, 2, 5);
    src.put(-1, 0, LAYER_MARK, 9);
    cells_copy(10, -20, LAYER_KEEP, dst.t.bucket, CELL_BUCKETS, src.t.bucket, CELL_BUCKETS);
    std::vector<Key> got = walk(dst.t);
    std::vector<Key> want;
    for (Key k : walk(src.t)) want.push_back({k.x + 10, k.y - 20, k.layer, k.value});
    std::sort(got.begin(), got.end(), [](Key a, Key b) { return a.layer < b.layer; });
    std::sort(want.begin(), want.end(), [](Key a, Key b) { return a.layer < b.layer; });
    EXPECT_EQ(got, want);
    // The source is not changed.
    EXPECT_EQ(walk(src.t).size(), 3u);
}

TEST(CellsCopy, TargetLayerMergesAndTheLaterSourceCellWins) {
    Table src, dst;
    // Walk order of src: (0, 0, 1) in bucket 1, then (0, 0, 2) in bucket 2.
    src.put(0, 0, 2, 5);
    src.put(0, 0, 1, 1);
    src.put(4, 0, 3, 0);
    cells_copy(3, -2, 7, dst.t.bucket, CELL_BUCKETS, src.t.bucket, CELL_BUCKETS);
    std::vector<Key> got = walk(dst.t);
    ASSERT_EQ(got.size(), 2u);
    const Cell* merged = cell_lookup(3, -2, 7, dst.t.bucket, CELL_BUCKETS);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->value, 5);
    const Cell* dead = cell_lookup(7, -2, 7, dst.t.bucket, CELL_BUCKETS);
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->value, 0);
}

TEST(CellsCopy, ExistingTargetCellsKeepTheirPlace) {
    Table src, dst;
    dst.put(0, 0, 1, 1);
    dst.put(1024, 0, 1, 2);
    src.put(0, 1024, 1, 3);
    src.put(0, 0, 1, 8);
    cells_copy(0, 0, LAYER_KEEP, dst.t.bucket, CELL_BUCKETS, src.t.bucket, CELL_BUCKETS);
    EXPECT_EQ(walk(dst.t), (std::vector<Key>{{0, 0, 1, 8}, {1024, 0, 1, 2}, {0, 1024, 1, 3}}));
}

TEST(CellsCopy, ShiftPastTheCoordinateRangeWraps) {
    Table src, dst;
    src.put(INT32_MAX, INT32_MIN, 1, 1);
    cells_copy(1, -1, LAYER_KEEP, dst.t.bucket, CELL_BUCKETS, src.t.bucket, CELL_BUCKETS);
    EXPECT_EQ(walk(dst.t), (std::vector<Key>{{INT32_MIN, INT32_MAX, 1, 1}}));
}

// ---- bounds and count ----

TEST(CellsBounds, EmptyLayerIsInverted) {
    Table t;
    t.put(3, 4, 2, 1);  // another layer only
    CellBounds b = cells_bounds(t.t.bucket, CELL_BUCKETS, 1);
    EXPECT_EQ(b.min_x, INT32_MAX);
    EXPECT_EQ(b.min_y, INT32_MAX);
    EXPECT_EQ(b.max_x, INT32_MIN);
    EXPECT_EQ(b.max_y, INT32_MIN);
    EXPECT_EQ(cells_count(t.t.bucket, CELL_BUCKETS, 1), 0);
}

TEST(CellsBounds, DeadCellsWidenTheBoxButAreNotCounted) {
    Table t;
    t.put(0, 0, 1, 1);
    t.put(2, 1, 1, 1);
    t.put(-5, 9, 1, 0);
    t.put(100, -100, 2, 1);  // another layer
    CellBounds b = cells_bounds(t.t.bucket, CELL_BUCKETS, 1);
    EXPECT_EQ(b.min_x, -5);
    EXPECT_EQ(b.min_y, 0);
    EXPECT_EQ(b.max_x, 2);
    EXPECT_EQ(b.max_y, 9);
    EXPECT_EQ(cells_count(t.t.bucket, CELL_BUCKETS, 1), 2);
    EXPECT_EQ(cells_count(t.t.bucket, CELL_BUCKETS, 2), 1);
}

TEST(CellsBounds, ExtremeCoordinates) {
    Table t;
    t.put(INT32_MIN, INT32_MAX, 1, 1);
    t.put(INT32_MAX, INT32_MIN, 1, -3);
    CellBounds b = cells_bounds(t.t.bucket, CELL_BUCKETS, 1);
    EXPECT_EQ(b.min_x, INT32_MIN);
    EXPECT_EQ(b.min_y, INT32_MIN);
    EXPECT_EQ(b.max_x, INT32_MAX);
    EXPECT_EQ(b.max_y, INT32_MAX);
    EXPECT_EQ(cells_count(t.t.bucket, CELL_BUCKETS, 1), 2);
}

// ---- another bucket count ----

TEST(CellTableSmall, OperationsUseTheGivenBucketCount) {
    Cell* small[7] = {};
    cell_put(0, 0, -1, 1, small, 7);  // bucket 6
    cell_put(0, 0, 1, 2, small, 7);   // bucket 1
    cell_put(7, 0, 1, 3, small, 7);
    ASSERT_NE(small[6], nullptr);
    EXPECT_EQ(small[6]->layer, -1);
    EXPECT_EQ(cells_count(small, 7, 1), 2);
    int total = 0;
    for (int b = 0; b < 7; ++b) {
        for (const Cell* c = small[b]; c != nullptr; c = c->next) {
            EXPECT_EQ(cell_hash(c->x, c->y, c->layer, 7), b);
            ++total;
        }
    }
    EXPECT_EQ(total, 3);
    cells_clear(LAYER_ALL, small, 7);
    for (Cell* head : small) EXPECT_EQ(head, nullptr);
}

}  // namespace
