#include "search_unit.h"

#include <initializer_list>
#include <set>
#include <utility>

#include "contacts.h"
#include "evaluate_collision.h"
#include "life_step.h"
#include "live_cells.h"
#include "orientations.h"
#include "past_contacts.h"
#include "tiles_evolve.h"

namespace {

constexpr int N = CELL_BUCKETS;

// Advances the single generation held in layer g to layer g + 1.
void advance(int32_t g, Cell* table[], int n) {
    life_step(g, table, n);
    cells_clear(g, table, n);
}

// Brings a copy of layer 1 of `pattern` to layer eval_gen of `work`.
void advance_copy(const CellTable& pattern, int32_t eval_gen, CellTable& work, int buckets) {
    cells_clear(LAYER_ALL, work.bucket, buckets);
    cells_copy(0, 0, 1, work.bucket, buckets, pattern.bucket, N);
    tiles_evolve(1, coord_sub(eval_gen, 1), work.bucket, buckets);
}

// What the run's settings ask of every collision.
CollisionSettings collision_settings(const SearchSettings& s) {
    return CollisionSettings{.eval_gen = s.eval_gen,
                             .delete_a = s.delete_a,
                             .delete_b = s.delete_b,
                             .synch = s.synch,
                             .gen_after = s.gen_after,
                             .max_period = s.max_period,
                             .filter = &s.filter,
                             .format = &s.format};
}

// The motion of layer 1 of a pattern table. A pattern without one leaves
// the motion empty, and nothing is then dropped: a run with -afar refuses
// such patterns before any unit runs (afar_patterns.h).
void motion_of(const CellTable& pattern, PatternMotion* motion) {
    std::vector<LivePoint> cells;
    live_cells_append(1, pattern.bucket, N, &cells);
    if (!pattern_motion(cells, MOTION_PERIOD_MAX, motion)) *motion = PatternMotion{};
}

// Which A, B, orientation of B (0 without -orient) and phase a phase search
// is for; numbered from 1.
struct PhasePlace {
    int64_t a_index, b_index;
    int32_t orientation, phase;
};

}  // namespace

// The tables of one unit. The contact run works on its own copies of A and B,
// so that the copies brought to the evaluation generation can be kept: work_a
// for every phase, work_b for every contact generation of its phase. Their
// cells are only counted, compared and subtracted, so how they were advanced,
// and the order they stand in, changes nothing.
struct UnitTables {
    CellTable pattern_a, pattern_b, contact_a, contact_b, work_a, work_b, contacts, result, test1,
        test2;
    CollisionTexts texts;
    // With keys wanted: A's and B's cells at each contact generation of the
    // window, first_contact first.
    std::vector<std::vector<LivePoint>> window_a, window_b;
    std::vector<LivePoint> key_scratch;
    // The contact table's offsets by contact generation of the window, made
    // once a phase: the window's jobs take theirs instead of walking the
    // whole table each, which made a long window quadratic.
    std::vector<std::vector<const Cell*>> window_contacts;
    // The collisions of a unit meet one another's runs (the same reaction
    // from another phase or contact generation); what one run learns serves
    // the others of its unit, and no other.
    RunMemo* memo = run_memo_new();
    EvaluationScratch evaluation;
    // With -afar: how A, and B in the orientation searched, move on their own.
    PastContacts past;
    // With -orient: the phases of the orientations tried so far.
    std::set<PhaseShape> shapes;
    // With -distinct: the keys of the unit's lines written so far.
    std::unordered_set<LineKey, LineKeyHash> unit_keys;
};

UnitTables* unit_tables_new() {
    return new UnitTables{};
}

void unit_tables_free(UnitTables* tables) {
    UnitTables& t = *tables;
    for (CellTable* table : {&t.pattern_a, &t.pattern_b, &t.contact_a, &t.contact_b, &t.work_a,
                             &t.work_b, &t.contacts, &t.result, &t.test1, &t.test2}) {
        cells_clear(LAYER_ALL, table->bucket, N);
    }
    run_memo_free(t.memo);
    delete tables;
}

PatternCells pattern_cells_take(Cell* const table[], int n) {
    PatternCells pattern;
    cells_each(table, n, [&](const Cell& c) {
        pattern.cells.push_back({c.x, c.y, c.layer, c.value});
        return true;
    });
    return pattern;
}

void pattern_cells_put(const PatternCells& pattern, Cell* table[], int n) {
    cells_clear(LAYER_ALL, table, n);
    for (const PatternCells::Entry& c : pattern.cells) cell_put(c.x, c.y, c.layer, c.value, table, n);
}

namespace {

// One phase of one A and B: the contact run, then every contact generation
// of the window. work_a_ready says whether work_a already holds A at eval_gen.
// False when it stopped early: a write to the sink failed or *stop was set.
bool search_phase(const SearchSettings& s, const CollisionSettings& run, const PhasePlace& place,
                  UnitTables& t, bool* work_a_ready, int scratch, OutputSink* sink,
                  const std::atomic<bool>* stop, int64_t* built) {
    Cell** contact_a = t.contact_a.bucket;
    Cell** contact_b = t.contact_b.bucket;
    cells_copy(0, 0, LAYER_KEEP, contact_a, N, t.pattern_a.bucket, N);
    cells_copy(0, 0, 1, contact_b, N, t.pattern_b.bucket, N);
    cells_clear(LAYER_ALL, t.contacts.bucket, N);

    // The keys are made of A and B at each contact generation of the window,
    // kept as the contact run passes it.
    const bool keys = report_needs_keys(s.format) && s.contact_first <= s.contact_last;
    if (keys) {
        const size_t width = static_cast<size_t>(static_cast<int64_t>(s.contact_last) - s.contact_first + 1);
        t.window_a.assign(width, {});
        t.window_b.assign(width, {});
    }
    auto keep = [&](int32_t g) {
        if (!keys || g < s.contact_first || g > s.contact_last) return;
        const size_t i = static_cast<size_t>(static_cast<int64_t>(g) - s.contact_first);
        for (const auto& side : {std::pair{contact_a, &t.window_a[i]}, std::pair{contact_b, &t.window_b[i]}}) {
            live_cells_append(g, side.first, N, side.second);
        }
    };

    // Every generation from 1 is recorded whatever contact_first is, so an
    // offset counts for a generation only if its zones did not meet earlier.
    for (int32_t g = 1; g < s.contact_last; ++g) {
        contacts_record(g, contact_a, contact_b, t.contacts.bucket, N);
        keep(g);
        advance(g, contact_a, N);
        advance(g, contact_b, N);
    }
    int32_t horizon = s.contact_last >= 2 ? s.contact_last : 1;
    contacts_record(horizon, contact_a, contact_b, t.contacts.bucket, N);
    keep(horizon);
    cells_clear(LAYER_ALL, contact_a, N);
    cells_clear(LAYER_ALL, contact_b, N);
    if (s.afar) {
        past_contacts_drop(&t.past, place.phase - 1, s.contact_first, s.contact_last,
                           t.contacts.bucket, N);
    }

    contacts_by_generation(t.contacts.bucket, N, s.contact_first, s.contact_last, &t.window_contacts);

    if (s.eval_gen != 0 && s.contact_first <= s.contact_last) {
        if (!*work_a_ready) advance_copy(t.pattern_a, s.eval_gen, t.work_a, scratch);
        *work_a_ready = true;
        advance_copy(t.pattern_b, s.eval_gen, t.work_b, scratch);
    }
    // Every job of the window works in the same tables; the copies stay as
    // they are for the whole window.
    CollisionTables tables;
    tables.pattern_a = t.pattern_a.bucket;
    tables.pattern_b = t.pattern_b.bucket;
    tables.contacts = t.contacts.bucket;
    tables.result = t.result.bucket;
    tables.work_a = t.work_a.bucket;
    tables.work_b = t.work_b.bucket;
    tables.test1 = s.test1_file != nullptr ? t.test1.bucket : nullptr;
    tables.test2 = s.test2_file != nullptr ? t.test2.bucket : nullptr;
    tables.scratch_buckets = scratch;
    tables.texts = &t.texts;
    tables.key_scratch = &t.key_scratch;
    tables.memo = t.memo;
    tables.evaluation = &t.evaluation;
    if (s.format.distinct) tables.unit_keys = &t.unit_keys;
    for (int64_t tc = s.contact_first; tc <= s.contact_last; ++tc) {
        if (sink_failed(*sink) || stop->load(std::memory_order_relaxed)) return false;
        if (keys) {
            const size_t window = static_cast<size_t>(tc - s.contact_first);
            tables.contact_a_cells = &t.window_a[window];
            tables.contact_b_cells = &t.window_b[window];
        }
        tables.generation_contacts = &t.window_contacts[static_cast<size_t>(tc - s.contact_first)];
        CollisionJob job;
        job.a_index = place.a_index;
        job.b_index = place.b_index;
        job.phase = place.phase;
        job.orientation = place.orientation;
        job.contact_gen = static_cast<int32_t>(tc);
        job.settings = &run;
        job.tables = tables;
        job.output = CollisionOutput{.sink = sink, .built = built, .stop = stop};
        collide_contacts(job);
    }
    return !sink_failed(*sink) && !stop->load(std::memory_order_relaxed);
}

}  // namespace

bool unit_run(const SearchSettings& s, const SearchUnit& unit, UnitTables* tables,
              OutputSink* sink, const std::atomic<bool>* stop, int64_t* built) {
    UnitTables& t = *tables;
    pattern_cells_put(*unit.a, t.pattern_a.bucket, N);
    // The scratch tables get a few buckets a cell; they are emptied whole,
    // whatever bucket count the last unit gave them.
    const int scratch = scratch_buckets(static_cast<int64_t>(unit.a->cells.size()) +
                                        static_cast<int64_t>(unit.b->cells.size()));
    for (CellTable* table : {&t.work_a, &t.work_b, &t.result, &t.test1, &t.test2}) {
        cells_clear(LAYER_ALL, table->bucket, N);
    }
    if (unit.test1 != nullptr) pattern_cells_put(*unit.test1, t.test1.bucket, scratch);
    if (s.afar) motion_of(t.pattern_a, &t.past.a);
    run_memo_clear(t.memo);
    t.shapes.clear();
    t.unit_keys.clear();
    const CollisionSettings run = collision_settings(s);
    bool work_a_ready = false;
    for (int o = 1; o <= s.orientations; ++o) {
        const PatternCells b = pattern_oriented(*unit.b, o, *unit.b);
        const PatternCells test2 = unit.test2 != nullptr ? pattern_oriented(*unit.test2, o, *unit.b) : PatternCells{};
        const PatternCells* test2_cells = unit.test2 != nullptr ? &test2 : nullptr;
        if (s.orientations > 1 && !orientation_is_new(b, test2_cells, s.phases, &t.shapes)) continue;
        pattern_cells_put(b, t.pattern_b.bucket, N);
        // test2 starts again at its first generation for every B.
        if (test2_cells != nullptr) pattern_cells_put(test2, t.test2.bucket, scratch);
        if (s.afar) {
            motion_of(t.pattern_b, &t.past.b);
            t.past.met.clear();
        }
        const int32_t orientation = s.orientations > 1 ? o : 0;
        for (int64_t k = 1; k <= s.phases; ++k) {
            const PhasePlace place{unit.a_index, unit.b_index, orientation, static_cast<int32_t>(k)};
            if (!search_phase(s, run, place, t, &work_a_ready, scratch, sink, stop, built)) return false;
            int32_t layer = static_cast<int32_t>(k);
            advance(layer, t.pattern_b.bucket, N);
            if (test2_cells != nullptr) advance(layer, t.test2.bucket, scratch);
        }
    }
    return true;
}
