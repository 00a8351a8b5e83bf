/*
 * Checks a hash table of cells whose key is a position and a layer: the hash, the order inside
 * chains, clearing, copying, bounds and counts. Chain order is part of the contract: an update
 * keeps its place and a new key goes to the tail, so the tests compare whole walks of the table
 * and not sets. Small hand-made tables, many of them built on keys that share one bucket, pin each
 * rule. The last part runs random operations on crowded tables and on a plain model side by side,
 * and requires equal walks after each round.
 */
#include "cell_table.h"

#include "cell_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <climits>
#include <string>
#include <vector>

namespace {

// One cell as a walk sees it. In the table only x, y and layer identify a cell; value is carried
// along so that comparing two walks also catches a wrong value.
struct Key {
    int32_t x, y, layer, value;
    bool operator==(const Key&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print keys in failure messages
// instead of raw bytes.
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
    // Creates the cell, or changes its value if the key is already there. The array and the bucket
    // count must be passed as a pair, since the count decides the bucket.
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

// The rows pin exact buckets and not just the range, because walk order follows from them. For
// example (1, 0, layer 1) gives 1999 * 1999 + 1 = 3996002, which leaves 354 modulo 1024.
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

// All 343 combinations of edge values, most of which leave the 32-bit range while being
// multiplied. A negative remainder used as an index would fall outside the table. The count 1000
// is there because it is not a power of two, so keeping only the low bits would not give its
// remainder.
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

// The chain tests below rest on this. A multiple of 1024 in x or y adds nothing modulo 1024, which
// leaves the layer, 1; for (0, -1, 2000) the sum is -1999 + 2000 = 1.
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

// The puts are made out of bucket order on purpose: the walk has to come out as buckets 1, 354,
// 976, 1023, whatever the order of insertion.
TEST(CellChain, WalkGoesThroughBucketsInOrder) {
    Table t;
    t.put(1, 0, 1, 1);   // bucket 354
    t.put(0, 0, -1, 1);  // bucket 1023
    t.put(0, 0, 1, 1);   // bucket 1
    t.put(0, 1, 1, 1);   // bucket 976
    EXPECT_EQ(walk(t.t),
              (std::vector<Key>{{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, -1, 1}}));
}

// The result is the address of a link, not of a cell, so the caller can read, insert or unlink
// through it. For the first cell of a chain that link is the bucket entry itself; for a later one
// it is the next field of the cell before.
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

// The slot of an absent key is the null link at the end of the chain. Creating there links the new
// cell without a second search and keeps creation order.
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
    // This key shares bucket 1 with the stored cell, so only comparing the coordinates tells them
    // apart. The next one differs in layer alone and hashes to bucket 2.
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

// The chain in bucket 1 is layer 1, layer 2000, layer 1. Clearing layer 1 must move the bucket
// entry on to the middle cell and end the chain there with null.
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
    // Spreads 80 cells over the mark layer and layers 1 to 4, so that LAYER_ALL has to reach
    // special and ordinary layers alike.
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
    // Shifted keys hash to other buckets, so the two walks may list the cells in different orders.
    // The three layers differ, which makes sorting by layer enough to line them up.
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
    // Both cells at (0, 0) end up as (3, -2, layer 7). The copy follows bucket order, not the
    // order of these puts: value 1 is written first, then the 5 from bucket 2 replaces it.
    src.put(0, 0, 1, 1);
    // A cell of value 0 is copied like the others; it must appear in the target as a stored dead
    // cell, not be left out.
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
    // The source chain is (0, 1024) and then (0, 0). The first is new to the target and goes to
    // the tail; the second only changes the value of the target's head from 1 to 8.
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
    // With no cell in the layer the minimums stay at INT32_MAX and the maximums at INT32_MIN, so
    // min > max tells an empty layer from a box of one cell.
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
    // A stored cell of value 0 stretches the box to x = -5 and y = 9 but is not counted, so the
    // count is 2 and not 3.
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
    // The value is negative on purpose: whatever is not 0 counts as live, so the count below is 2.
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
    // 7 * 1999 * 1999 is a multiple of 7, so this cell also goes to bucket 1 and makes a chain of
    // two there.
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


// ---- long chains ----
//
// Once cell_put meets long chains it finds cells through an index of the
// table instead of walking. The tables below are filled far past that point
// and changed in every way the system changes a table, and their walks must
// match a model of plain chains: key by key, in chain order.

struct Model {
    // One vector for each bucket, in chain order. Front is the head and back the tail.
    std::vector<std::vector<Key>> chains;
    int n;
    explicit Model(int buckets) : chains(static_cast<size_t>(buckets)), n(buckets) {}
    // Uses the table's own cell_hash, so the model checks chains and order but not the hash, which
    // has its own tests above.
    std::vector<Key>& chain(int32_t x, int32_t y, int32_t layer) {
        return chains[static_cast<size_t>(cell_hash(x, y, layer, n))];
    }
    // The chain rule in plain form: a known key changes its value where it stands, a new one is
    // appended.
    void put(int32_t x, int32_t y, int32_t layer, int32_t value) {
        std::vector<Key>& c = chain(x, y, layer);
        for (Key& k : c) {
            if (k.x == x && k.y == y && k.layer == layer) {
                k.value = value;
                return;
            }
        }
        c.push_back({x, y, layer, value});
    }
    // Erasing keeps the order of the remaining keys, as unlinking a cell does. Removing an absent
    // key changes nothing.
    void remove(int32_t x, int32_t y, int32_t layer) {
        std::vector<Key>& c = chain(x, y, layer);
        std::erase_if(c, [&](const Key& k) { return k.x == x && k.y == y && k.layer == layer; });
    }
    void clear(int32_t layer) {
        for (std::vector<Key>& c : chains) {
            std::erase_if(c, [&](const Key& k) { return layer == LAYER_ALL || k.layer == layer; });
        }
    }
    std::vector<Key> walk() const {
        std::vector<Key> all;
        for (const std::vector<Key>& c : chains) all.insert(all.end(), c.begin(), c.end());
        return all;
    }
};

std::vector<Key> walk_n(Cell* const table[], int n) {
    std::vector<Key> cells;
    for (int b = 0; b < n; ++b) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) cells.push_back({c->x, c->y, c->layer, c->value});
    }
    return cells;
}

// Sizes are chosen for crowding: 3000 operations a round on a single bucket, or 40000 on 1024
// buckets, about 39 for each. Seven is the one count that is not a power of two.
struct LongChainCase {
    const char* name;
    int n;          // bucket count
    int32_t cells;  // puts per round
};

class CellPutLongChains : public testing::TestWithParam<LongChainCase> {};

TEST_P(CellPutLongChains, WalksMatchPlainChains) {
    const int n = GetParam().n;
    const int32_t cells = GetParam().cells;
    // Calls for the second table are mixed in with those for the first, so that what was learned
    // about one table must not answer for the other.
    std::vector<Cell*> table(static_cast<size_t>(n), nullptr), other(static_cast<size_t>(n), nullptr);
    Model model(n), other_model(n);
    // The seed depends only on the case, so a failure comes back with the same operations on every
    // run.
    std::mt19937 rng(static_cast<uint32_t>(n * 7919 + cells));
    // Gives values around zero: any(64) runs from -32 to 31. With 256 rows and 3 layers there are
    // 49152 possible keys, few enough that a round of 40000 operations meets many of them again.
    auto any = [&](int32_t span) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(span)) - span / 2; };
    for (int round = 0; round < 6; ++round) {
        for (int32_t i = 0; i < cells; ++i) {
            const int32_t x = any(64), y = any(256), layer = 1 + static_cast<int32_t>(rng() % 3);
            const int32_t value = static_cast<int32_t>(rng() % 5);
            // Odd rounds also free cells, which makes the index start over.
            const uint32_t op = rng() % 16;
            // Operation 1 frees a cell in odd rounds only; in even rounds it becomes 15, a plain
            // put. The even rounds thus let chains grow with no single cell taken out.
            switch (op == 1 && round % 2 == 0 ? 15 : op) {
            case 0: {  // created at the slot cell_find gives, as the generation step does
                Cell** slot = cell_find(x, y, layer, table.data(), n);
                if (*slot == nullptr) cell_create_at(slot, x, y, layer, value);
                // By now the slot holds the old cell or the new one. For a key that was already
                // there the model gets its old value back, because this path does not overwrite.
                model.put(x, y, layer, *slot == nullptr ? value : (*slot)->value);
                break;
            }
            case 1: {  // unlinked and freed, as the searcher's subtraction does
                Cell** slot = cell_find(x, y, layer, table.data(), n);
                if (*slot != nullptr) {
                    // Keeps the cell in hand while the slot is turned to its successor; the link
                    // must be read before the cell is freed.
                    Cell* c = *slot;
                    *slot = c->next;
                    cell_free(c);
                }
                model.remove(x, y, layer);
                break;
            }
            case 3: {  // found or created with the value of a cell found kept, as the contact run does
                bool created = false;
                const Cell* c = cell_obtain(x, y, layer, value, table.data(), n, &created);
                const std::vector<Key>& chain = model.chain(x, y, layer);
                const auto known = std::find_if(chain.begin(), chain.end(), [&](const Key& k) {
                    return k.x == x && k.y == y && k.layer == layer;
                });
                ASSERT_EQ(created, known == chain.end()) << "round " << round << ", key " << x << "," << y;
                ASSERT_EQ(c->value, created ? value : known->value) << "round " << round;
                ASSERT_TRUE(c->x == x && c->y == y && c->layer == layer) << "round " << round;
                // Has to come after the checks above: appending to the chain may move its storage
                // and leave the iterator known dangling.
                if (created) model.put(x, y, layer, value);
                break;
            }
            case 2:  // another table in between
                cell_put(x, y, layer, value, other.data(), n);
                other_model.put(x, y, layer, value);
                break;
            default:
                cell_put(x, y, layer, value, table.data(), n);
                model.put(x, y, layer, value);
            }
        }
        // Compared before the clearing, while the chains are at their longest. A mismatch ends the
        // test, since later rounds build on this state.
        ASSERT_EQ(walk_n(table.data(), n), model.walk()) << "round " << round;
        ASSERT_EQ(walk_n(other.data(), n), other_model.walk()) << "round " << round;
        // Rounds end by clearing a layer, the whole table, or nothing.
        const int32_t cleared = round % 3 == 0 ? LAYER_ALL : round % 3 == 1 ? 2 : 0;
        if (cleared != 0) {
            // Rounds 0 and 3 empty the table, so the copy after them adds nothing; rounds 1 and 4
            // drop layer 2 and copy the rest; rounds 2 and 5 copy everything.
            cells_clear(cleared, table.data(), n);
            model.clear(cleared);
        }
        // cells_copy puts into the destination cell by cell.
        cells_copy(1, 0, LAYER_KEEP, other.data(), n, table.data(), n);
        // The second table is not emptied between rounds, so shifted keys may meet cells already
        // there and change them in place. Following the walk order of the source makes new keys
        // land at the tails in the order the copy makes them.
        for (const Key& k : model.walk()) other_model.put(k.x + 1, k.y, k.layer, k.value);
        ASSERT_EQ(walk_n(other.data(), n), other_model.walk()) << "round " << round;
    }
    // These arrays are not wrapped in a Table, so the test has to empty them itself.
    cells_clear(LAYER_ALL, table.data(), n);
    cells_clear(LAYER_ALL, other.data(), n);
}

INSTANTIATE_TEST_SUITE_P(Tables, CellPutLongChains,
                         testing::Values(LongChainCase{"one_bucket", 1, 3000},
                                         LongChainCase{"seven_buckets", 7, 6000},
                                         LongChainCase{"eight_buckets", 8, 6000},
                                         LongChainCase{"full_table", CELL_BUCKETS, 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table left behind and another made in its place, at the same address, is
// not taken for the one that was indexed.
TEST(CellPutLongChains, ATableInThePlaceOfAnotherStartsEmpty) {
    std::vector<Cell*> table(1, nullptr);
    for (int32_t i = 0; i < 5000; ++i) cell_put(i, 0, 1, 1, table.data(), 1);
    // Taken out of the table without going through it, then freed.
    Cell* chain = table[0];
    // The array stays at its address but is now empty, while the 5000 cells live on outside it.
    // Key (7, 0, 1) is among them, so an index still believed would find the old cell and leave
    // this table without one.
    table[0] = nullptr;
    cell_put(7, 0, 1, 2, table.data(), 1);
    EXPECT_EQ(walk_n(table.data(), 1), (std::vector<Key>{{7, 0, 1, 2}}));
    // The detached head serves as a table of one bucket, so the old chain can be released in the
    // ordinary way.
    cells_clear(LAYER_ALL, &chain, 1);
    cells_clear(LAYER_ALL, table.data(), 1);
}

}  // namespace
