/*
 * Checks contacts_record, which notes for each offset between two patterns the first generation at
 * which their zones meet, and contacts_by_generation, which sorts those offsets into lists.
 * Results are held against a brute-force set of offsets and against contacts_record_plain, a
 * direct product of marks. Chain order is compared as well as content, because collisions are
 * later written in the order of the contact table. The pattern tables carry temporary marks during
 * a recording and must come back without them, so several tests compare them before and after or
 * run many generations in a row.
 */
#include "contacts.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>

#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "pattern_text.h"

namespace {

using Offset = std::pair<int32_t, int32_t>;

// Copies the cells bucket by bucket in chain order, the order the tests compare. The copies
// outlast changes to the table, but their next pointers still lead into it and should not be
// followed.
std::vector<Cell> cells_of(const CellTable& t) {
    std::vector<Cell> cells;
    for (int b = 0; b < CELL_BUCKETS; ++b) {
        for (const Cell* c = t.bucket[b]; c != nullptr; c = c->next) cells.push_back(*c);
    }
    return cells;
}

// Drops the order and keeps one entry per offset, so it serves for tests of content; tests of
// order use cells_of directly.
std::map<Offset, int32_t> contacts_of(const CellTable& t) {
    std::map<Offset, int32_t> m;
    for (const Cell& c : cells_of(t)) {
        EXPECT_EQ(c.layer, LAYER_MARK);
        m[{c.x, c.y}] = c.value;
    }
    return m;
}

// Every (bx - ax + i, by - ay + j) for live a, b and i, j in -2..2.
std::set<Offset> brute_force(const std::vector<Offset>& a, const std::vector<Offset>& b) {
    // A mark lies at most 1 from its cell on each axis, so the difference of two marks strays at
    // most 2 from that of the cells: 1 - (-1) = 2. The set folds offsets that several pairs reach.
    std::set<Offset> offsets;
    for (auto [ax, ay] : a)
        for (auto [bx, by] : b)
            for (int i = -2; i <= 2; ++i)
                for (int j = -2; j <= 2; ++j) offsets.insert({bx - ax + i, by - ay + j});
    return offsets;
}

// The braces start the buckets as null, which an empty chain needs. The destructor clears the
// cells even when a failed ASSERT leaves the test early.
struct Tables {
    CellTable a{}, b{}, contacts{};
    ~Tables() {
        cells_clear(LAYER_ALL, a.bucket, CELL_BUCKETS);
        cells_clear(LAYER_ALL, b.bucket, CELL_BUCKETS);
        cells_clear(LAYER_ALL, contacts.bucket, CELL_BUCKETS);
    }
};

// The cells differ by (-1 - 3, 7 - 4) = (-4, 3), so the offsets fill x -6..-2 and y 1..5. A
// missing one would be added by the map lookup with value 0 and fail against 2.
TEST(ContactsRecord, SingleCellsGiveTwentyFiveOffsets) {
    Tables t;
    cell_put(3, 4, 2, 1, t.a.bucket, CELL_BUCKETS);
    cell_put(-1, 7, 2, 1, t.b.bucket, CELL_BUCKETS);
    contacts_record(2, t.a.bucket, t.b.bucket, t.contacts.bucket, CELL_BUCKETS);
    std::map<Offset, int32_t> got = contacts_of(t.contacts);
    ASSERT_EQ(got.size(), 25u);
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) EXPECT_EQ(got[Offset(-4 + i, 3 + j)], 2) << i << "," << j;
}

// A has a zone to mark although B has none, so the marks must be cleared on this path too; only
// A's own cell in layer 1 may be left.
TEST(ContactsRecord, EmptySideRecordsNothingAndLeavesNoMarks) {
    Tables t;
    cell_put(0, 0, 1, 1, t.a.bucket, CELL_BUCKETS);
    contacts_record(1, t.a.bucket, t.b.bucket, t.contacts.bucket, CELL_BUCKETS);
    EXPECT_TRUE(cells_of(t.contacts).empty());
    std::vector<Cell> left = cells_of(t.a);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].layer, 1);
}

TEST(ContactsRecord, KeepsTheFirstGenerationAndExistingChainOrder) {
    Tables t;
    cell_put(0, 0, 1, 1, t.a.bucket, CELL_BUCKETS);
    cell_put(0, 0, 1, 1, t.b.bucket, CELL_BUCKETS);
    contacts_record(1, t.a.bucket, t.b.bucket, t.contacts.bucket, CELL_BUCKETS);
    std::vector<Cell> first = cells_of(t.contacts);
    // The same layer again, and a later generation covering the same offsets.
    contacts_record(1, t.a.bucket, t.b.bucket, t.contacts.bucket, CELL_BUCKETS);
    cell_put(0, 0, 3, 1, t.a.bucket, CELL_BUCKETS);
    cell_put(1, 0, 3, 1, t.b.bucket, CELL_BUCKETS);
    // Generation 1 gave x and y in -2..2, 25 offsets. Here B's cell is one to the right, so x runs
    // over -1..3: the column x = 3 is new and adds five, the rest is already known.
    contacts_record(3, t.a.bucket, t.b.bucket, t.contacts.bucket, CELL_BUCKETS);
    std::vector<Cell> after = cells_of(t.contacts);
    ASSERT_EQ(after.size(), 30u);  // five new offsets with x = 3
    // k only moves forward through the old list, so the offsets must turn up in their old order;
    // one that moved would send k to the end and fail the ASSERT.
    size_t k = 0;
    for (const Cell& c : after) {
        if (c.x == 3) {
            EXPECT_EQ(c.value, 3);
        } else {
            // Old offsets keep generation 1 and their relative order.
            while (k < first.size() && !(first[k].x == c.x && first[k].y == c.y)) ++k;
            ASSERT_LT(k, first.size()) << "offset " << c.x << "," << c.y << " moved";
            EXPECT_EQ(c.value, 1);
        }
    }
}

// Random pairs of patterns against the brute-force definition of an offset;
// the pattern tables must come back exactly as they were, order included.
TEST(ContactsRecord, MatchesBruteForceOnRandomPatterns) {
    std::mt19937 rng(20261222);
    for (int round = 0; round < 40; ++round) {
        Tables t;
        std::vector<Offset> a, b;
        // Even rounds crowd the cells so that many pairs give the same offset; odd rounds spread
        // them out. With spread 6, A lies in -3..2 and B in 0..5.
        int spread = round % 2 == 0 ? 6 : 40;
        for (int i = 0; i < 1 + round % 7; ++i) {
            Offset p{static_cast<int32_t>(rng() % spread) - spread / 2,
                     static_cast<int32_t>(rng() % spread) - spread / 2};
            cell_put(p.first, p.second, 4, 1, t.a.bucket, CELL_BUCKETS);
            a.push_back(p);
        }
        for (int i = 0; i < 1 + round % 5; ++i) {
            Offset p{static_cast<int32_t>(rng() % spread), static_cast<int32_t>(rng() % spread)};
            cell_put(p.first, p.second, 4, 1, t.b.bucket, CELL_BUCKETS);
            b.push_back(p);
        }
        cell_put(100, 100, 9, 1, t.a.bucket, CELL_BUCKETS);  // another layer: ignored
        // Taken before the call, in chain order, to be compared cell by cell afterwards.
        std::vector<Cell> before_a = cells_of(t.a), before_b = cells_of(t.b);

        contacts_record(4, t.a.bucket, t.b.bucket, t.contacts.bucket, CELL_BUCKETS);

        std::string text;
        std::string where = std::string("A ") + pattern_format(4, &text, t.a.bucket, CELL_BUCKETS);
        std::set<Offset> expected = brute_force(a, b);
        std::map<Offset, int32_t> got = contacts_of(t.contacts);
        // Equal sizes together with each expected offset being found make the two sets the same.
        // The size is read first because the lookup below adds missing offsets to the map.
        EXPECT_EQ(got.size(), expected.size()) << where;
        for (const Offset& o : expected) {
            EXPECT_EQ(got[o], 4) << where << " offset " << o.first << "," << o.second;
        }
        std::vector<Cell> after_a = cells_of(t.a), after_b = cells_of(t.b);
        // A mark left behind would show here as an extra cell. It is an ASSERT because the loop
        // below indexes both lists by one count.
        ASSERT_EQ(after_a.size(), before_a.size()) << where;
        ASSERT_EQ(after_b.size(), before_b.size()) << where;
        for (size_t i = 0; i < after_a.size(); ++i) {
            EXPECT_EQ(after_a[i].x, before_a[i].x);
            EXPECT_EQ(after_a[i].y, before_a[i].y);
            EXPECT_EQ(after_a[i].layer, before_a[i].layer);
        }
    }
}

// The plain form of zone marking and contact recording: every square position
// and every pair of marks looked up in the table itself.
void zone_mark_plain(int32_t layer, Cell* table[], int n) {
    for (int b = 0; b < n; ++b) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            // The marks go into the table being walked, so the walk can meet them. Skipping other
            // layers keeps a mark from spreading marks of its own; layer must therefore not be
            // LAYER_MARK.
            if (c->layer != layer) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) cell_put(c->x + dx, c->y + dy, LAYER_MARK, 1, table, n);
        }
    }
}

void contacts_record_plain(int32_t g, Cell* a[], Cell* b[], Cell* contacts[], int n) {
    zone_mark_plain(g, a, n);
    zone_mark_plain(g, b, n);
    // A's marks are the outer loop and B's the inner one. This order decides when each offset is
    // created and so where it stands in its chain.
    for (int i = 0; i < n; ++i)
        for (const Cell* ma = a[i]; ma != nullptr; ma = ma->next) {
            if (ma->layer != LAYER_MARK) continue;
            for (int j = 0; j < n; ++j)
                for (const Cell* mb = b[j]; mb != nullptr; mb = mb->next) {
                    if (mb->layer != LAYER_MARK) continue;
                    // The slot is the link that holds the offset's cell, or the null link where a
                    // new one is to be hung.
                    Cell** slot = cell_find(mb->x - ma->x, mb->y - ma->y, LAYER_MARK, contacts, n);
                    // A value of 0 counts as not yet set and takes g; any other value stays, so
                    // the earliest recorded generation wins.
                    if (*slot == nullptr) {
                        cell_create_at(slot, mb->x - ma->x, mb->y - ma->y, LAYER_MARK, g);
                    } else if ((*slot)->value == 0) {
                        (*slot)->value = g;
                    }
                }
        }
    // The marks of this generation must be gone before the next call, or its product would include
    // them.
    cells_clear(LAYER_MARK, a, n);
    cells_clear(LAYER_MARK, b, n);
}

// Contact order is output order: the table's chains must come out exactly as
// the plain product leaves them, over several generations, also for patterns
// spread wide enough that many offsets share a bucket, or too wide for the
// marks and offsets to be told apart in a picture of bits.
TEST(ContactsRecord, ChainsMatchThePlainProduct) {
    std::mt19937 rng(99);
    for (int round = 0; round < 16; ++round) {
        Tables fast, plain;
        // Rounds divisible by 3 get 60, even round 9, which would also fit the second test; 3000
        // is left for rounds 1, 5 and 13, and the others get 10.
        const int spread = round % 3 == 0 ? 60 : round % 4 == 1 ? 3000 : 10;
        for (int g = 1; g <= 3; ++g) {
            for (int i = 0; i < 2 + round % 5; ++i) {
                cell_put(static_cast<int32_t>(rng() % spread), static_cast<int32_t>(rng() % spread), g, 1,
                         fast.a.bucket, CELL_BUCKETS);
                cell_put(static_cast<int32_t>(rng() % 7), static_cast<int32_t>(rng() % 7), g, 1, fast.b.bucket,
                         CELL_BUCKETS);
            }
        }
        // Copied rather than drawn again, so both sides hold the same cells. LAYER_KEEP leaves
        // each generation in its own layer.
        cells_copy(0, 0, LAYER_KEEP, plain.a.bucket, CELL_BUCKETS, fast.a.bucket, CELL_BUCKETS);
        cells_copy(0, 0, LAYER_KEEP, plain.b.bucket, CELL_BUCKETS, fast.b.bucket, CELL_BUCKETS);
        cell_put(3, 3, LAYER_MARK, 0, fast.contacts.bucket, CELL_BUCKETS);  // an offset of generation 0
        cell_put(3, 3, LAYER_MARK, 0, plain.contacts.bucket, CELL_BUCKETS);
        // The contacts build up over the three generations in both tables, so a slip in one shifts
        // what the next finds.
        for (int g = 1; g <= 3; ++g) {
            contacts_record(g, fast.a.bucket, fast.b.bucket, fast.contacts.bucket, CELL_BUCKETS);
            contacts_record_plain(g, plain.a.bucket, plain.b.bucket, plain.contacts.bucket, CELL_BUCKETS);
        }
        std::vector<Cell> got = cells_of(fast.contacts), want = cells_of(plain.contacts);
        ASSERT_EQ(got.size(), want.size()) << "round " << round;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_TRUE(got[i].x == want[i].x && got[i].y == want[i].y && got[i].value == want[i].value)
                << "round " << round << ", contact " << i << ": " << got[i].x << "," << got[i].y << " gen "
                << got[i].value << ", expected " << want[i].x << "," << want[i].y << " gen " << want[i].value;
        }
    }
}

// A long contact run: B moves away from A, so that every generation adds
// offsets until the table holds many times more than it has buckets, and
// finding them no longer walks the long chains. The chains must still be
// those of the plain product.
TEST(ContactsRecord, LongRunMatchesThePlainProduct) {
    std::mt19937 rng(2027);
    Tables fast, plain;
    constexpr int32_t GENERATIONS = 300;
    for (int32_t g = 1; g <= GENERATIONS; ++g) {
        for (int i = 0; i < 4; ++i) {
            cell_put(static_cast<int32_t>(rng() % 8), static_cast<int32_t>(rng() % 8), g, 1, fast.a.bucket,
                     CELL_BUCKETS);
            // B's column moves 20 a generation while the offsets of one generation span only 20g -
            // 9 to 20g + 9: 11..29 for g = 1, 31..49 for g = 2. The ranges never meet, so each
            // generation adds at least 25 new offsets, 7500 or more in the whole run.
            cell_put(20 * g + static_cast<int32_t>(rng() % 8), static_cast<int32_t>(rng() % 8), g, 1,
                     fast.b.bucket, CELL_BUCKETS);
        }
    }
    cells_copy(0, 0, LAYER_KEEP, plain.a.bucket, CELL_BUCKETS, fast.a.bucket, CELL_BUCKETS);
    cells_copy(0, 0, LAYER_KEEP, plain.b.bucket, CELL_BUCKETS, fast.b.bucket, CELL_BUCKETS);
    for (int32_t g = 1; g <= GENERATIONS; ++g) {
        contacts_record(g, fast.a.bucket, fast.b.bucket, fast.contacts.bucket, CELL_BUCKETS);
        contacts_record_plain(g, plain.a.bucket, plain.b.bucket, plain.contacts.bucket, CELL_BUCKETS);
    }
    std::vector<Cell> got = cells_of(fast.contacts), want = cells_of(plain.contacts);
    // Confirms that the run did fill the table far beyond its buckets, the state this test is
    // about.
    ASSERT_GT(got.size(), size_t{32} * CELL_BUCKETS);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_TRUE(got[i].x == want[i].x && got[i].y == want[i].y && got[i].value == want[i].value)
            << "contact " << i << ": " << got[i].x << "," << got[i].y << " gen " << got[i].value
            << ", expected " << want[i].x << "," << want[i].y << " gen " << want[i].value;
    }
}

// The lists by generation are the table's walk filtered by generation: a
// window's collisions come out as if the table were walked once for each.
TEST(ContactsByGeneration, ListsAreTheWalkFilteredByGeneration) {
    std::mt19937 rng(7);
    CellTable contacts{};
    const int32_t values[] = {0, 1, 2, 3, 5, 9, INT32_MIN};
    for (int i = 0; i < 5000; ++i) {
        // Every fiftieth cell goes to layer 1 with an ordinary value; it must not be listed even
        // where that value lies in the window.
        const int32_t layer = i % 50 == 0 ? 1 : LAYER_MARK;
        cell_put(static_cast<int32_t>(rng() % 200), static_cast<int32_t>(rng() % 200), layer,
                 values[rng() % std::size(values)], contacts.bucket, CELL_BUCKETS);
    }
    struct Window { int32_t first, last; };
    // Used again for each window, so a call must also discard what the one before left: nine lists
    // shrink to two.
    std::vector<std::vector<const Cell*>> lists;
    // Window 4..4 holds a generation no cell has and gives one empty list; 9..1 is reversed and
    // gives no list at all.
    for (const Window w : {Window{1, 9}, Window{2, 3}, Window{4, 4}, Window{9, 1}, Window{0, 0}}) {
        contacts_by_generation(contacts.bucket, CELL_BUCKETS, w.first, w.last, &lists);
        const size_t width = w.first <= w.last ? static_cast<size_t>(w.last - w.first + 1) : 0;
        ASSERT_EQ(lists.size(), width) << "window " << w.first << ".." << w.last;
        for (int32_t g = w.first; g <= w.last; ++g) {
            // Pointers are compared, so the lists must name the table's own cells, in walk order,
            // and not copies.
            std::vector<const Cell*> want;
            for (int b = 0; b < CELL_BUCKETS; ++b) {
                for (const Cell* c = contacts.bucket[b]; c != nullptr; c = c->next) {
                    if (c->layer == LAYER_MARK && c->value == g) want.push_back(c);
                }
            }
            EXPECT_EQ(lists[static_cast<size_t>(g - w.first)], want) << "window " << w.first << ".." << w.last
                                                                     << ", generation " << g;
        }
    }
    // This table is not part of a Tables, so its cells are cleared by hand.
    cells_clear(LAYER_ALL, contacts.bucket, CELL_BUCKETS);
}

}  // namespace
