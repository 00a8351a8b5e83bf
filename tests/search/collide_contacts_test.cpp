/*
 * Checks collide_contacts by comparing the report lines it writes, byte for byte, with those of
 * plain_lines, a twin that places, evolves and judges each contact on the cell table alone.
 * Contacts are LAYER_MARK cells whose position is the offset and whose value is the contact
 * generation; patterns sit in layer 1. The work tables must be evolved to the evaluation
 * generation before a job runs, because they are read as input. SoupJob sets up such a job for the
 * tests on repeated keys and on the census, where the point is which work is skipped.
 */
#include "collide_contacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "cell_fixtures.h"
#include "census.h"
#include "evaluate_collision.h"
#include "life_step.h"
#include "shifted_cells.h"
#include "tiles_evolve.h"

namespace {

struct JobCase {
    const char* name;
    // Layer at which the pair is judged, with the placement as layer 1, so 100 means 99 steps. 0
    // lists the collision without evaluating it.
    int32_t eval_gen;
    // Steps run on after the removals; the outcome is then read at eval_gen + gen_after, layer 43
    // for the 40 and 3 of not_synch.
    int32_t gen_after;
    // With synch the sides removed are A and B as evolved to eval_gen, without it the patterns as
    // first placed.
    bool delete_a, delete_b, synch;
    int32_t max_period;
    bool test1, test2;  // a block as test 1, a blinker as test 2
    bool where, census;
    int32_t x0, y0;  // where A's box and B's stand
    bool spread;     // a block far off beside A: pictures too large to draw
};

// gtest finds this overload through the namespace of JobCase, so a failure prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const JobCase& c, std::ostream* os) {
    *os << c.name;
}

// The collision loop done the plain way, on the cell table alone, step by
// step as the searcher defines it: the slow twin of collide_contacts.
std::string plain_lines(const CollisionJob& job) {
    const CollisionSettings& s = *job.settings;
    const CollisionTables& t = job.tables;
    // The work and test tables are hashed over n buckets, the patterns, contacts and r over
    // CELL_BUCKETS. Each call must be given the count its table was filled with.
    const int n = t.scratch_buckets;
    std::string lines;
    OutputSink sink = sink_to_buffer(&lines);
    TestTable result;
    Cell** r = result.b();
    CollisionTexts texts;
    cells_each(t.contacts, CELL_BUCKETS, [&](const Cell& entry) {
        if (entry.layer != LAYER_MARK || entry.value != job.contact_gen) return true;
        // A stays where it is and B moves by the negated offset: contact (3, -2) shifts B by (-3,
        // 2). The same shift must be used wherever B's cells are looked for in r.
        const int32_t bx = coord_sub(0, entry.x), by = coord_sub(0, entry.y);
        // The previous contact leaves several layers in r, so it is emptied of them before the
        // next pair is placed.
        cells_clear(LAYER_ALL, r, CELL_BUCKETS);
        cells_copy(0, 0, 1, r, CELL_BUCKETS, t.pattern_a, CELL_BUCKETS);
        cells_copy(bx, by, 1, r, CELL_BUCKETS, t.pattern_b, CELL_BUCKETS);
        Collision c{};
        c.a_index = job.a_index;
        c.b_index = job.b_index;
        c.phase = job.phase;
        c.contact_gen = job.contact_gen;
        c.ox = entry.x;
        c.oy = entry.y;
        const CellBounds placed = cells_bounds(r, CELL_BUCKETS, 1);
        c.corner_x = placed.min_x;
        c.corner_y = placed.min_y;
        c.collision_text = pattern_format(1, &texts.collision_text, r, CELL_BUCKETS);
        if (s.eval_gen != 0) {
            const int32_t gen = s.eval_gen;
            CollisionOutcome& o = c.outcome;
            c.evaluated = true;
            // Leaves the pair at layer gen: 99 steps for eval_gen 100, none for the as_placed
            // case, whose eval_gen is 1.
            tiles_evolve(1, gen - 1, r, CELL_BUCKETS);
            int32_t layer = gen;
            const int64_t live = cells_count(r, CELL_BUCKETS, gen);
            // The pair passes as unchanged by the meeting when r holds A and B as each evolved
            // alone. Coverage by itself would accept debris beside them, and the count by itself
            // another pattern of the same size; a block and a glider must give 4 + 5 = 9 cells, in
            // their places.
            if (live == cells_count(t.work_a, n, gen) + cells_count(t.work_b, n, gen) &&
                cells_covered(0, 0, gen, gen, t.work_a, n, r, CELL_BUCKETS) &&
                cells_covered(bx, by, gen, gen, t.work_b, n, r, CELL_BUCKETS)) {
                // Nothing is removed or run on here, so layer stays gen and the population, corner
                // and census below describe that generation.
                o.period = PERIOD_NONE;
                o.result_text = "not_shown";
            } else {
                struct Side {
                    bool wanted;
                    Cell* const* table;
                    int buckets;
                    int32_t dx, dy;
                };
                // The order matters, as each side is looked for in what the earlier removals left:
                // cells taken out with A can no longer satisfy test1. test1 stands in A's frame
                // and test2 in B's, hence their shifts.
                const Side sides[] = {
                    {s.delete_a, s.synch ? t.work_a : t.pattern_a, s.synch ? n : CELL_BUCKETS, 0, 0},
                    {s.delete_b, s.synch ? t.work_b : t.pattern_b, s.synch ? n : CELL_BUCKETS, bx, by},
                    {t.test1 != nullptr, t.test1, n, 0, 0},
                    {t.test2 != nullptr, t.test2, n, bx, by},
                };
                for (const Side& side : sides) {
                    if (!side.wanted) continue;
                    // LAYER_ALL as the source layer fits each kind of table: patterns and tests
                    // hold their cells in layer 1, evolved work tables in layer gen.
                    if (cells_covered(side.dx, side.dy, LAYER_ALL, gen, side.table, side.buckets, r, CELL_BUCKETS)) {
                        cells_remove_shifted(side.dx, side.dy, gen, side.table, side.buckets, r, CELL_BUCKETS);
                    } else {
                        // A side that is not wholly present is left untouched; the flag records it
                        // and the remaining sides are still tried.
                        o.remove_failed = true;
                    }
                }
                tiles_evolve(gen, s.gen_after, r, CELL_BUCKETS);
                layer = gen + s.gen_after;
                o.period = PERIOD_OTHER;
                // Each turn adds one layer and compares it with the fixed base layer, so the first
                // match is the shortest period. A blinker differs at j = 1 and matches at 2; a
                // glider matches at 4, moved by one cell on each axis, just within a max_period of
                // 4.
                for (int32_t j = 1; j <= s.max_period; ++j) {
                    life_step(layer + j - 1, r, CELL_BUCKETS);
                    if (cells_same_shifted(layer, layer + j, r, CELL_BUCKETS, &o.dx, &o.dy)) {
                        o.period = j;
                        break;
                    }
                }
                o.result_text = o.period != PERIOD_OTHER
                                    ? pattern_format(layer, &texts.result_text, r, CELL_BUCKETS)
                                    : "not_shown";
            }
            // The layer has to be named, since r also holds the layers the period search added.
            o.population = cells_count(r, CELL_BUCKETS, layer);
            const CellBounds left = cells_bounds(r, CELL_BUCKETS, layer);
            if (s.format->where) o.left_x = left.min_x, o.left_y = left.min_y;
            if (s.format->census) {
                std::vector<LivePoint> cells;
                cells_each(r, CELL_BUCKETS, [&](const Cell& cell) {
                    if (cell.layer == layer) cells.push_back({cell.x, cell.y});
                    return true;
                });
                CensusSettings settle;
                settle.settle_limit = s.format->census_limit;
                o.census = census_text(cells, settle);
            }
        }
        if (report_shows(c, *s.filter)) report_write(&sink, c, *s.format);
        return true;
    });
    return lines;
}

void put(const std::vector<Pos>& cells, int32_t layer, Cell* table[], int n) {
    for (const Pos& p : cells) cell_put(p.x, p.y, layer, 1, table, n);
}

class CollideContacts : public testing::TestWithParam<JobCase> {};

// Random soups as A against a glider as B, at random offsets of contact
// generation 5 among offsets of other generations: every line written must
// be the plain loop's, in its order.
TEST_P(CollideContacts, WritesWhatThePlainLoopWrites) {
    const JobCase& k = GetParam();
    // B starts at the same corner as A's box, so small offsets bring the two together even when x0
    // and y0 are near the ends of the range.
    const std::vector<Pos> glider = picture({".*.", "..*", "***"}, k.x0, k.y0);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        std::vector<Pos> a = soup(rng, 7, 7, 40, k.x0, k.y0);
        if (k.spread) a = joined(a, picture({"**", "**"}, coord_add(k.x0, 5000), coord_add(k.y0, 900)));
        TestTable pattern_a, pattern_b, contacts, result, work_a, work_b, test1, test2;
        const int n = scratch_buckets(static_cast<int64_t>(a.size() + glider.size()));
        put(a, 1, pattern_a.b(), CELL_BUCKETS);
        put(glider, 1, pattern_b.b(), CELL_BUCKETS);
        for (int i = 0; i < 40; ++i) {
            // The cast comes before the subtraction because rng() is unsigned: a remainder of 3
            // becomes -9. The offsets lie in -12..4 on both axes.
            const int32_t ox = static_cast<int32_t>(rng() % 17) - 12, oy = static_cast<int32_t>(rng() % 17) - 12;
            // Ten of the 40 draws get generation 4, which a job with contact_gen 5 must pass over.
            cell_put(ox, oy, LAYER_MARK, i % 4 == 0 ? 4 : 5, contacts.b(), CELL_BUCKETS);
        }
        // With eval_gen 0 the work tables stay empty: nothing is evaluated, and eval_gen - 1 would
        // be a negative number of steps.
        if (k.eval_gen != 0) {
            cells_copy(0, 0, 1, work_a.b(), n, pattern_a.b(), CELL_BUCKETS);
            cells_copy(0, 0, 1, work_b.b(), n, pattern_b.b(), CELL_BUCKETS);
            tiles_evolve(1, k.eval_gen - 1, work_a.b(), n);
            tiles_evolve(1, k.eval_gen - 1, work_b.b(), n);
        }
        put(picture({"**", "**"}, coord_add(k.x0, 2), coord_add(k.y0, 2)), 1, test1.b(), n);
        put(picture({"***"}, coord_add(k.x0, 1), coord_add(k.y0, -3)), 1, test2.b(), n);

        ReportFilter filter;
        ReportFormat format;
        format.where = k.where;
        format.census = k.census;
        const CollisionSettings settings{.eval_gen = k.eval_gen, .delete_a = k.delete_a, .delete_b = k.delete_b,
                                         .synch = k.synch, .gen_after = k.gen_after, .max_period = k.max_period,
                                         .filter = &filter, .format = &format};
        CollisionTexts texts;
        RunMemo* memo = run_memo_new();
        EvaluationScratch scratch;
        std::string lines;
        OutputSink sink = sink_to_buffer(&lines);
        // Not reset between the passes, so it ends as the sum of both.
        int64_t built = 0;
        const std::atomic<bool> stop{false};
        CollisionJob job;
        job.a_index = seed;
        job.b_index = 1;
        job.phase = 1;
        job.contact_gen = 5;
        job.settings = &settings;
        job.tables = CollisionTables{.pattern_a = pattern_a.b(),
                                     .pattern_b = pattern_b.b(),
                                     .contacts = contacts.b(),
                                     .result = result.b(),
                                     .work_a = work_a.b(),
                                     .work_b = work_b.b(),
                                     .test1 = k.test1 ? test1.b() : nullptr,
                                     .test2 = k.test2 ? test2.b() : nullptr,
                                     .scratch_buckets = n,
                                     .texts = &texts,
                                     .memo = memo,
                                     .evaluation = &scratch};
        job.output = CollisionOutput{.sink = &sink, .built = &built, .stop = &stop};
        // Twice with the same memo and scratch: what the first pass left in
        // them may not show in the second.
        collide_contacts(job);
        const std::string first = lines;
        lines.clear();
        collide_contacts(job);
        run_memo_free(memo);
        // Run last on the same job, so a pass that changed the patterns, contacts or work tables
        // would show up as a difference in the lines.
        const std::string plain = plain_lines(job);
        // Without this, two empty texts would compare equal and prove nothing.
        EXPECT_FALSE(plain.empty());
        EXPECT_EQ(first, plain) << "seed " << seed;
        EXPECT_EQ(lines, plain) << "seed " << seed << ", second pass";
        // The default filter shows every class, so every collision built is a line.
        EXPECT_EQ(built, 2 * static_cast<int64_t>(std::count(plain.begin(), plain.end(), '\n'))) << "seed " << seed;
    }
}

// Near the ends of the 32-bit range the board engine and the pictures give
// up and the table steps in.
constexpr int32_t FAR = INT32_MAX - 120;

// The lambda turns the names into gtest test names, so they must be unique and made of letters,
// digits and underscores. The far_out cases stand at 2147483527 or its negative, INT32_MAX being
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Jobs, CollideContacts,
    testing::Values(JobCase{"listed", 0, 0, false, false, true, 4, false, false, false, false, 0, 0, false},
                    JobCase{"evaluated", 100, 0, false, false, true, 4, false, false, false, false, 0, 0, false},
                    JobCase{"as_placed", 1, 0, true, true, true, 4, false, false, true, false, 0, 0, false},
                    JobCase{"removed", 200, 0, true, true, true, 4, false, false, true, true, 0, 0, false},
                    JobCase{"not_synch", 40, 3, true, true, false, 4, false, false, false, false, 0, 0, false},
                    JobCase{"run_on", 30, 60, true, false, true, 4, false, false, false, false, 0, 0, false},
                    JobCase{"long_periods", 120, 0, false, true, true, 30, false, false, false, false, 0, 0,
                            false},
                    JobCase{"tests", 80, 5, false, false, true, 4, true, true, true, false, 0, 0, false},
                    JobCase{"far_out", 60, 0, true, true, true, 4, false, false, true, false, FAR, FAR, false},
                    JobCase{"far_out_run_on", 20, 30, false, true, true, 8, false, false, false, false, -FAR, FAR,
                            false},
                    JobCase{"spread", 50, 10, false, true, true, 4, false, false, true, false, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One job of a soup against a glider at contact generation 5, for the tests
// of work left undone: the tables, and the settings a test changes.
struct SoupJob {
    // The job points into the other members, so a SoupJob has to stay where it was built; the
    // atomic member already rules out copies.
    TestTable pattern_a, pattern_b, contacts, result, work_a, work_b;
    std::vector<LivePoint> cells_a, cells_b, key_scratch;
    ReportFilter filter;
    ReportFormat format;
    CollisionSettings settings;
    CollisionTexts texts;
    EvaluationScratch scratch;
    std::string lines;
    // Members are initialised in the order they are declared, so lines must stand before the sink
    // that takes its address.
    OutputSink sink = sink_to_buffer(&lines);
    int64_t built = 0;
    std::atomic<bool> stop{false};
    CollisionJob job;

    // eval_gen must be at least 1, as the work tables are run eval_gen - 1 steps from layer 1. The
    // same seed gives the same soup and contacts, which lets a test compare two jobs that differ
    // in one setting.
    SoupJob(uint32_t seed, int32_t eval_gen) {
        std::mt19937 rng(seed);
        const std::vector<Pos> a = soup(rng, 7, 7, 40, 0, 0);
        const std::vector<Pos> b = picture({".*.", "..*", "***"});
        put(a, 1, pattern_a.b(), CELL_BUCKETS);
        put(b, 1, pattern_b.b(), CELL_BUCKETS);
        for (const Pos& p : a) cells_a.push_back({p.x, p.y});
        for (const Pos& p : b) cells_b.push_back({p.x, p.y});
        for (int i = 0; i < 60; ++i) {
            const int32_t ox = static_cast<int32_t>(rng() % 17) - 12, oy = static_cast<int32_t>(rng() % 17) - 12;
            cell_put(ox, oy, LAYER_MARK, 5, contacts.b(), CELL_BUCKETS);
        }
        // The work tables are filled over CELL_BUCKETS while the job below leaves scratch_buckets
        // at its default, so the two must agree.
        cells_copy(0, 0, 1, work_a.b(), CELL_BUCKETS, pattern_a.b(), CELL_BUCKETS);
        cells_copy(0, 0, 1, work_b.b(), CELL_BUCKETS, pattern_b.b(), CELL_BUCKETS);
        tiles_evolve(1, eval_gen - 1, work_a.b(), CELL_BUCKETS);
        tiles_evolve(1, eval_gen - 1, work_b.b(), CELL_BUCKETS);
        settings = CollisionSettings{.eval_gen = eval_gen, .max_period = 4, .filter = &filter, .format = &format};
        job.a_index = seed;
        job.b_index = 1;
        job.phase = 1;
        job.contact_gen = 5;
        job.settings = &settings;
        job.tables = CollisionTables{.pattern_a = pattern_a.b(),
                                     .pattern_b = pattern_b.b(),
                                     .contacts = contacts.b(),
                                     .result = result.b(),
                                     .work_a = work_a.b(),
                                     .work_b = work_b.b(),
                                     .texts = &texts,
                                     .contact_a_cells = &cells_a,
                                     .contact_b_cells = &cells_b,
                                     .key_scratch = &key_scratch,
                                     .evaluation = &scratch};
        job.output = CollisionOutput{.sink = &sink, .built = &built, .stop = &stop};
    }
};

// The first line of each key (the last field), in order.
std::string first_of_each_key(const std::string& keyed) {
    // Given the lines "x k1", "y k2" and "z k1", the first two are kept. Text after the last
    // newline is dropped, as the loop takes only ended lines.
    std::string kept;
    std::vector<std::string> seen;
    size_t start = 0;
    for (size_t end; (end = keyed.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = keyed.substr(start, end + 1 - start);
        // The key runs from the last space through the newline. A line without a space would make
        // substr throw.
        const std::string key = line.substr(line.rfind(' '));
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        kept += line;
    }
    return kept;
}

// With -distinct a collision whose key the unit has written is not
// evaluated: the lines are the first of each key, and a second pass over
// the same keys writes none, though it builds every collision again.
TEST(CollideContactsDistinct, SkipsKeysTheUnitHasWritten) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SoupJob keyed(seed, 80);
        keyed.format.key = true;
        collide_contacts(keyed.job);
        SoupJob distinct(seed, 80);
        distinct.format.key = true;
        distinct.format.distinct = true;
        // The caller holds the set, so the keys carry over from the first call to the second,
        // which is what silences the second pass.
        std::unordered_set<LineKey, LineKeyHash> unit_keys;
        distinct.job.tables.unit_keys = &unit_keys;
        collide_contacts(distinct.job);
        EXPECT_EQ(distinct.lines, first_of_each_key(keyed.lines)) << "seed " << seed;
        // One new key for each line written, and no key without a line.
        EXPECT_EQ(unit_keys.size(),
                  static_cast<size_t>(std::count(distinct.lines.begin(), distinct.lines.end(), '\n')));
        distinct.lines.clear();
        collide_contacts(distinct.job);
        EXPECT_EQ(distinct.lines, "") << "seed " << seed;
        EXPECT_EQ(distinct.built, 2 * keyed.built) << "seed " << seed;
    }
}

// The census is taken of outcomes the filter admits only: of the others it
// stays empty, and an admitted one has it ("empty" for nothing left).
TEST(EvaluateCollisionCensus, OnlyOfOutcomesShown) {
    for (const char* letters : {"apnf", "n", "p", "a"}) {
        // Seed and generation are the same for each filter, so the outcomes are too and only the
        // letters decide what is shown.
        SoupJob soup_job(3, 200);
        soup_job.format.census = true;
        // The letters buffer must hold the longest string with its terminator, five bytes for
        // "apnf".
        strcpy(soup_job.filter.letters, letters);
        const CollisionJob& job = soup_job.job;
        const EvaluationCells sources = evaluation_cells(job);
        int shown = 0, hidden = 0;
        cells_each(job.tables.contacts, CELL_BUCKETS, [&](const Cell& entry) {
            // Builds the placed pair as a list, with B shifted by the negated offset as in
            // plain_lines.
            std::vector<LivePoint> cells = soup_job.cells_a;
            for (const LivePoint& p : soup_job.cells_b) cells.push_back({p.x - entry.x, p.y - entry.y});
            // Sorted by row, then column, so that cells A and B share become neighbours, which
            // std::unique needs. With offset (-1, -1) the glider's cell (1, 0) lands on (2, 1); if
            // A has that cell too, one of the two is dropped.
            std::sort(cells.begin(), cells.end(), [](const LivePoint& l, const LivePoint& r) {
                return l.y != r.y ? l.y < r.y : l.x < r.x;
            });
            cells.erase(std::unique(cells.begin(), cells.end(),
                                    [](const LivePoint& l, const LivePoint& r) { return l.x == r.x && l.y == r.y; }),
                        cells.end());
            Collision c{};
            c.ox = entry.x;
            c.oy = entry.y;
            const CollisionOutcome o = evaluate_collision(job, sources, c, &cells, &soup_job.scratch);
            const bool admitted = report_admits(o, soup_job.filter);
            EXPECT_EQ(o.census.empty(), !admitted) << letters << " at " << entry.x << " " << entry.y;
            ++(admitted ? shown : hidden);
            return true;
        });
        // Makes sure the walk met at least one contact, or the checks inside it would never have
        // run.
        EXPECT_GT(shown + hidden, 0);
        // The default filter admits every class; each of the others leaves some out.
        EXPECT_EQ(hidden == 0, std::string(letters) == "apnf") << letters;
    }
}

}  // namespace
