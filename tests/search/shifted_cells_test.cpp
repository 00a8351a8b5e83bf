/*
 * Checks what happens when one group of cells is laid over another at a shift, and how a list of
 * points is written as pattern text. The first tests place a few cells by hand in a bucket table
 * and state the expected answers. The later ones put the same cells in a table and in a point
 * list, run both routes and compare them, so the table serves as the reference. Their random cells
 * come from generators with fixed seeds, and a failure in those loops reports its trial number.
 */
#include "shifted_cells.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <vector>

#include "cell_fixtures.h"
#include "pattern_text.h"

namespace {

constexpr int N = CELL_BUCKETS;

// Owns its cells: the destructor clears every layer, so a failed ASSERT that leaves the test early
// still frees them. It returns itself from put so that calls can be chained.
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
    // At (4, 7) the source cell (1, 0) still lands on a live cell, (5, 7), but (0, 0) lands on the
    // absent (4, 7). One uncovered cell is enough for false.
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
    // Here (0, 0) lands on (11, 59), which goes, while (3, 3) lands on (14, 62), which is absent
    // and must simply be skipped. The next call removes (10, 10) through the layer 1 cell and (13,
    // 13) through the value-0 cell of layer 8, so source cells count whatever their layer or
    // value. Only (12, 108) stays.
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
    // Neither 9 is the right answer, so the checks below pass only if the call writes both shifts.
    int32_t dx = 9, dy = 9;
    EXPECT_TRUE(cells_same_shifted(1, 5, t.t.bucket, N, &dx, &dy));
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
    t.put(0, 0, 5);  // one more cell in layer 5 only
    // Both argument orders are tried because the extra cell is then once in the second layer and
    // once in the first; a test of mere inclusion would accept one of them.
    EXPECT_FALSE(cells_same_shifted(1, 5, t.t.bucket, N, &dx, &dy));
    EXPECT_FALSE(cells_same_shifted(5, 1, t.t.bucket, N, &dx, &dy));
    EXPECT_TRUE(cells_same_shifted(7, 8, t.t.bucket, N, &dx, &dy)) << "both empty";
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_FALSE(cells_same_shifted(1, 8, t.t.bucket, N, &dx, &dy)) << "one empty";
    EXPECT_FALSE(cells_same_shifted(8, 1, t.t.bucket, N, &dx, &dy)) << "one empty";
}

}  // namespace

// --- The same on cells held off the table -----------------------------------

namespace {

// Keeps the order of the cells and any duplicates, which the callers rely on when they test
// ordered, shuffled or repeated input.
std::vector<LivePoint> points_from(const std::vector<Pos>& cells) {
    std::vector<LivePoint> points;
    for (const Pos& p : cells) points.push_back({p.x, p.y});
    return points;
}

}  // namespace

TEST(CellSet, CoversAndRemovesAsTheTableDoes) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        const std::vector<Pos> target = soup(rng, 1 + rng() % 20, 1 + rng() % 20, 20 + rng() % 60,
                                             static_cast<int32_t>(rng() % 40) - 20, -5);
        // Sources: parts of the target, moved back, and cells beside it.
        std::vector<std::vector<Pos>> sources(3);
        const int32_t dx = static_cast<int32_t>(rng() % 5) - 2, dy = static_cast<int32_t>(rng() % 5) - 2;
        for (const Pos& p : target) {
            // Subtracting the shift here means that adding it back lands exactly on a target cell:
            // with dx = 2, a target x of 10 gives a source x of 8.
            if (rng() % 3 == 0) sources[0].push_back({p.x - dx, p.y - dy});
            if (rng() % 2 == 0) sources[1].push_back({p.x - dx, p.y - dy});
        }
        sources[2] = sources[1];
        // Target x values lie between -20 and 38 and the shift is at most 2 either way, so this
        // cell never lands on one. The third source is therefore never covered and must leave the
        // set as it was.
        sources[2].push_back({-1000, 7});
        Table table;
        for (const Pos& p : target) table.put(p.x, p.y, 5);
        CellSet set;
        // In row order as a board lists them, or with a tail out of order,
        // as when ships' cells follow.
        std::vector<LivePoint> filled = points_from(target);
        if (trial % 2 == 1) {
            // The modulus is size + 1, so the shuffled tail may be empty or the whole list, and an
            // empty target causes no division by zero.
            std::shuffle(filled.begin() + static_cast<std::ptrdiff_t>(rng() % (filled.size() + 1)), filled.end(), rng);
        }
        cell_set_fill(filled, &set);
        // The sources run in turn against the same set and table, without a refill. Once the first
        // has removed its cells, the second is covered only if it shares none of them, so both
        // answers come up.
        for (const std::vector<Pos>& source : sources) {
            Table s;
            for (const Pos& p : source) s.put(p.x, p.y, 2);
            const bool covered = cells_covered(dx, dy, LAYER_ALL, 5, s.t.bucket, N, table.t.bucket, N);
            ASSERT_EQ(cell_set_covers(set, points_from(source), dx, dy), covered) << trial;
            // The table's answer decides for both sides, so they remove the same cells or none and
            // stay comparable for the next source.
            if (covered) {
                cells_remove_shifted(dx, dy, 5, s.t.bucket, N, table.t.bucket, N);
                cell_set_remove(&set, points_from(source), dx, dy);
            }
            std::vector<LivePoint> left;
            cell_set_points(set, &left);
            std::vector<Pos> got;
            for (const LivePoint& p : left) got.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
            // Positions are compared sorted, so the order in which the set lists its remaining
            // cells is left free.
            ASSERT_EQ(sorted(got), layer_cells(table.t.bucket, N, 5)) << trial;
            ASSERT_EQ(set.left, static_cast<int64_t>(left.size()));
        }
    }
}

TEST(PointsFormat, WritesWhatPatternFormatWrites) {
    std::mt19937 rng(11);
    std::vector<uint64_t> scratch;
    std::string fast, slow;
    for (int trial = 0; trial < 300; ++trial) {
        // Small soups, wide ones across words, and tall ones.
        const int32_t width = trial % 10 == 0 ? 9000 : 1 + static_cast<int32_t>(rng() % 150);
        const int32_t height = trial % 10 == 5 ? 3000 : 1 + static_cast<int32_t>(rng() % 30);
        std::vector<Pos> cells = trial % 10 == 0 || trial % 10 == 5
                                     ? std::vector<Pos>{{0, 0}, {width - 1, height - 1}, {3, 1}}
                                     : soup(rng, width, height, 10 + rng() % 60, -37, 5);
        // Long rows in number: a line of many thousand characters.
        if (trial % 10 == 7) cells = soup(rng, 200, 60, 50, 3, -8);
        // An empty picture must also be accepted and match the table's text; the guard below keeps
        // front() from being called on an empty list.
        if (trial == 1) cells.clear();
        Table table;
        for (const Pos& p : cells) table.put(p.x, p.y, 1);
        pattern_format(1, &slow, table.t.bucket, N);
        std::vector<LivePoint> points = points_from(cells);
        // Duplicates are allowed, and `distinct` gives them back once.
        if (!cells.empty()) points.push_back(points.front());
        ASSERT_TRUE(points_format(&points, true, &fast, &scratch)) << trial;
        EXPECT_EQ(fast, slow) << trial;
        std::vector<Pos> back;
        for (const LivePoint& p : points) back.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
        // The call rewrites the list it is given: the extra copy of the first point must be gone
        // and no other cell lost.
        EXPECT_EQ(sorted(back), sorted(cells)) << trial;
    }
}

// A picture beyond POINTS_PICTURE_MAX words with a live cell for every
// word is drawn, as pattern_format would write it from a table.
TEST(PointsFormat, DrawsLargePicturesOfAsManyCells) {
    std::vector<Pos> column;
    // Each row holds one live cell, in column 1 for y = 0, 3, 6 and in column 0 otherwise, so
    // there are as many cells as rows.
    for (int32_t y = 0; y < POINTS_PICTURE_MAX + 100; ++y) column.push_back({y % 3 == 0 ? 1 : 0, y});
    Table table;
    for (const Pos& p : column) table.put(p.x, p.y, 1);
    std::string slow, fast;
    pattern_format(1, &slow, table.t.bucket, N);
    std::vector<LivePoint> points = points_from(column);
    std::vector<uint64_t> scratch;
    ASSERT_TRUE(points_format(&points, false, &fast, &scratch));
    EXPECT_EQ(fast, slow);
}

TEST(PointsFormat, LeavesPicturesTooLargeToTheTable) {
    std::vector<uint64_t> scratch;
    std::string text = "untouched";
    // Two cells span POINTS_PICTURE_MAX + 1 rows, so the picture is over the limit with far too
    // few cells to justify drawing it.
    std::vector<LivePoint> tall{{0, 0}, {0, POINTS_PICTURE_MAX}};
    EXPECT_FALSE(points_format(&tall, true, &text, &scratch));
    // Too large through width and height together: x runs from 0 to 131072, which takes 2049 words
    // of 64 columns, over 41 rows.
    std::vector<LivePoint> wide{{0, 0}, {64 * 2048, 40}};
    EXPECT_FALSE(points_format(&wide, true, &text, &scratch));
    // A refusal must leave the text alone, so a caller can still format the same cells through the
    // table.
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(tall.size(), 2u);
}
