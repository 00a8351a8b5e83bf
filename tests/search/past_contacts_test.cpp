#include "past_contacts.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cell_fixtures.h"
#include "contacts.h"
#include "life_step.h"

namespace {

using Offset = std::pair<int32_t, int32_t>;

// Still lifes, oscillators and spaceships, each in one phase.
const std::vector<std::vector<std::string>> OBJECTS = {
    {"**", "**"},                      // block
    {".**.", "*..*", ".**."},          // beehive
    {"**.", "*.*", ".*."},             // boat
    {".**", "*.*", "**."},             // ship
    {"***"},                           // blinker
    {".***", "***."},                  // toad
    {"**..", "*...", "...*", "..**"},  // beacon
    {".*.", "..*", "***"},             // gliders, each way
    {".*.", "*..", "***"},
    {"***", "..*", ".*."},
    {"***", "*..", ".*."},
    {".*..*", "*....", "*...*", "****."},  // lightweight spaceship, going left
    // Still lifes with gaps, which a spaceship can graze, leave and graze again.
    {"**.......**", "**.......**"},
    {"**.....", "**.....", ".......", ".......", ".......", ".....**", ".....**"},
    {"**..........", "**..........", "............", "............", "............", "............",
     "............", "............", "............", "............", "..........**", "..........**"},
    {".**....**.", "*..*..*..*", ".**....**."},
};

std::vector<LivePoint> points(const std::vector<Pos>& cells) {
    std::vector<LivePoint> out;
    for (const Pos& p : cells) out.push_back({p.x, p.y});
    return out;
}

std::vector<Pos> sorted_live(int32_t layer, Cell* const table[], int n) {
    std::vector<Pos> cells;
    for (const CellView& c : walk(table, n)) {
        if (c.layer == layer && c.value != 0) cells.push_back({c.x, c.y});
    }
    return sorted(cells);
}

// The plain way: a pattern's generations 1 .. 1 + period - 1 stepped with
// the plain cell-table step, the period the first generation whose cells are
// the first's moved.
struct SlowCycle {
    std::vector<std::vector<Pos>> cells;
    int32_t dx = 0, dy = 0;
};

SlowCycle slow_cycle(const std::vector<Pos>& pattern) {
    TestTable table;
    put_cells(table.b(), CELL_BUCKETS, 1, pattern);
    SlowCycle cycle;
    cycle.cells.push_back(sorted(pattern));
    for (int32_t g = 1; g <= 100; ++g) {
        life_step_cell_by_cell(g, table.b(), CELL_BUCKETS);
        cells_clear(g, table.b(), CELL_BUCKETS);
        const std::vector<Pos> next = sorted_live(g + 1, table.b(), CELL_BUCKETS);
        const std::vector<Pos>& first = cycle.cells[0];
        const int32_t dx = next[0].x - first[0].x, dy = next[0].y - first[0].y;
        if (next == shifted(first, dx, dy)) {
            cycle.dx = dx, cycle.dy = dy;
            return cycle;
        }
        cycle.cells.push_back(next);
    }
    ADD_FAILURE() << "no period";
    return cycle;
}

// The cells at generation 1 + n, for any n: a cycle later the pattern is
// the same moved on by one move, so a cycle earlier it is moved back by one.
std::vector<Pos> slow_past(const SlowCycle& cycle, int64_t n) {
    const int64_t p = static_cast<int64_t>(cycle.cells.size());
    int64_t back = 0;
    for (; n < 0; n += p) ++back;
    for (; n >= p; n -= p) --back;
    return shifted(cycle.cells[static_cast<size_t>(n)], static_cast<int32_t>(-back * cycle.dx),
                   static_cast<int32_t>(-back * cycle.dy));
}

// The plain contact notion: B moved by minus the offset has a live cell
// within two cells of one of A's in both directions.
bool touch(const std::vector<Pos>& a, const std::vector<Pos>& b, Offset o) {
    for (const Pos& p : a) {
        for (const Pos& q : b) {
            if (std::abs(q.x - o.first - p.x) <= 2 && std::abs(q.y - o.second - p.y) <= 2) return true;
        }
    }
    return false;
}

std::string text_of(const std::vector<Pos>& cells) {
    std::ostringstream out;
    for (const Pos& p : cells) out << p << " ";
    return out.str();
}

// On random pairs of still lifes, oscillators and spaceships, a window
// offset is kept exactly when A and B, run back a generation at a time along
// their cycles, touch at no generation from 0 back to -299: far enough for
// every pair here to have moved apart for good.
TEST(PastContactsDrop, AgreesWithRunningBackStepByStep) {
    std::mt19937 rng(29);
    int kept = 0, dropped = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const auto& rows_a = OBJECTS[rng() % OBJECTS.size()];
        const auto& rows_b = OBJECTS[rng() % OBJECTS.size()];
        const std::vector<Pos> a = picture(rows_a, static_cast<int32_t>(rng() % 9) - 4, static_cast<int32_t>(rng() % 9) - 4);
        const std::vector<Pos> b_read = picture(rows_b, static_cast<int32_t>(rng() % 29) - 14,
                                                static_cast<int32_t>(rng() % 29) - 14);
        const int64_t b_lead = rng() % 4;
        const int32_t last = 1 + static_cast<int32_t>(rng() % 24);
        const int32_t first = 1 + static_cast<int32_t>(rng() % static_cast<unsigned>(last));

        // The contact run, as a unit makes it: B at its phase, both stepped
        // from generation 1 to last.
        TestTable ta, tb, contacts;
        put_cells(ta.b(), CELL_BUCKETS, 1, a);
        put_cells(tb.b(), CELL_BUCKETS, 1, b_read);
        for (int32_t g = 1; g <= b_lead; ++g) {
            life_step(g, tb.b(), CELL_BUCKETS);
            cells_clear(g, tb.b(), CELL_BUCKETS);
        }
        const std::vector<Pos> b = sorted_live(static_cast<int32_t>(b_lead) + 1, tb.b(), CELL_BUCKETS);
        TestTable tb1;
        put_cells(tb1.b(), CELL_BUCKETS, 1, b);
        for (int32_t g = 1; g <= last; ++g) {
            contacts_record(g, ta.b(), tb1.b(), contacts.b(), CELL_BUCKETS);
            life_step(g, ta.b(), CELL_BUCKETS);
            cells_clear(g, ta.b(), CELL_BUCKETS);
            life_step(g, tb1.b(), CELL_BUCKETS);
            cells_clear(g, tb1.b(), CELL_BUCKETS);
        }
        const std::vector<CellView> before = walk(contacts.b(), CELL_BUCKETS);

        PastContacts past;
        ASSERT_TRUE(pattern_motion(points(a), 100, &past.a));
        ASSERT_TRUE(pattern_motion(points(b_read), 100, &past.b));
        past_contacts_drop(&past, b_lead, first, last, contacts.b(), CELL_BUCKETS);
        const std::vector<CellView> after = walk(contacts.b(), CELL_BUCKETS);
        ASSERT_EQ(after.size(), before.size());

        const SlowCycle cycle_a = slow_cycle(a), cycle_b = slow_cycle(b_read);
        for (size_t i = 0; i < before.size(); ++i) {
            const CellView& entry = before[i];
            ASSERT_EQ(after[i].x, entry.x);
            ASSERT_EQ(after[i].y, entry.y);
            if (entry.value < first || entry.value > last) {
                EXPECT_EQ(after[i].value, entry.value);
                continue;
            }
            const Offset o{entry.x, entry.y};
            bool met = false;
            for (int64_t n = -1; n >= -300 && !met; --n) {
                met = touch(slow_past(cycle_a, n), slow_past(cycle_b, n + b_lead), o);
            }
            EXPECT_EQ(after[i].value, met ? CONTACT_BEFORE : entry.value)
                << "A " << text_of(a) << "B " << text_of(b_read) << "phase " << b_lead + 1 << " offset ("
                << o.first << ", " << o.second << ") first met at " << entry.value;
            ++(met ? dropped : kept);
        }
    }
    // Both outcomes are met often, so neither side of the check is idle.
    EXPECT_GT(kept, 100);
    EXPECT_GT(dropped, 100);
}

// Two gliders flying the same way never were apart: every offset of the
// window was met a cycle before.
TEST(PastContactsDrop, DropsEveryOffsetOfPatternsThatMoveAlike) {
    const std::vector<Pos> glider = picture({".*.", "..*", "***"});
    TestTable ta, tb, contacts;
    put_cells(ta.b(), CELL_BUCKETS, 1, glider);
    put_cells(tb.b(), CELL_BUCKETS, 1, shifted(glider, 3, -2));
    for (int32_t g = 1; g <= 8; ++g) {
        contacts_record(g, ta.b(), tb.b(), contacts.b(), CELL_BUCKETS);
        life_step(g, ta.b(), CELL_BUCKETS);
        cells_clear(g, ta.b(), CELL_BUCKETS);
        life_step(g, tb.b(), CELL_BUCKETS);
        cells_clear(g, tb.b(), CELL_BUCKETS);
    }
    PastContacts past;
    ASSERT_TRUE(pattern_motion(points(glider), 10, &past.a));
    ASSERT_TRUE(pattern_motion(points(shifted(glider, 3, -2)), 10, &past.b));
    past_contacts_drop(&past, 0, 1, 8, contacts.b(), CELL_BUCKETS);
    const std::vector<CellView> left = walk(contacts.b(), CELL_BUCKETS);
    ASSERT_FALSE(left.empty());
    for (const CellView& c : left) EXPECT_EQ(c.value, CONTACT_BEFORE) << c;
}

}  // namespace
