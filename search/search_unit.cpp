#include "search_unit.h"

#include <climits>
#include <initializer_list>
#include <memory>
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
void advance_copy(const CellTable& pattern, int32_t eval_gen, Cell* work[], int buckets) {
    cells_clear(LAYER_ALL, work, buckets);
    cells_copy(0, 0, 1, work, buckets, pattern.bucket, N);
    tiles_evolve(1, coord_sub(eval_gen, 1), work, buckets);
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

// One phase of B in one orientation as its pieces read it: B at the phase,
// the offsets of the contact run (with -afar those of the past dropped), B
// brought to eval_gen, test2 at the phase, and with keys A's and B's cells
// at each contact generation of the window.
struct PhaseWork {
    PhasePlace place;
    CellTable pattern_b, contacts;
    std::vector<Cell*> work_b, test2;  // scratch tables of UnitPlan::scratch buckets; test2 empty without -test2
    std::vector<std::vector<LivePoint>> window_a, window_b;
    // The contact table's offsets by contact generation of the window, made
    // once: each piece takes its generation's instead of walking the whole
    // table, which made a long window quadratic.
    std::vector<std::vector<const Cell*>> window_contacts;
};

// The collisions of one contact generation of one phase: the `count`
// offsets of the generation in walk order, numbered from `first` among the
// unit's collisions.
struct UnitSegment {
    int32_t phase;  // index into UnitPlan::phases
    int32_t contact_gen;
    int64_t first, count;
};

}  // namespace

struct UnitPlan {
    int64_t number = 0;  // the unit's place in the run
    int scratch = SCRATCH_BUCKETS_MIN;  // bucket count of the scratch tables
    CellTable pattern_a;
    std::vector<Cell*> work_a, test1;  // scratch tables of `scratch` buckets; test1 empty without -test1
    bool test1_given = false, test2_given = false;
    std::vector<std::unique_ptr<PhaseWork>> phases;  // in output order
    std::vector<UnitSegment> segments;               // in output order, none empty
    int64_t size = 0;                                // collisions of the unit
};

// The tables of one worker: what a piece changes. The collisions of a unit
// meet one another's runs (the same reaction from another phase or contact
// generation); what one run learns serves the others of its unit, and no
// other.
struct UnitTables {
    CellTable result;
    CollisionTexts texts;
    std::vector<LivePoint> key_scratch;
    RunMemo* memo = run_memo_new();
    int64_t memo_unit = 0;  // the unit whose runs the memo holds; 0: none
    EvaluationScratch evaluation;
    // With -distinct: the keys of the lines written by pieces of unit
    // keys_unit run here in output order, the last from collision
    // keys_first: a later piece of that unit may skip them, since they go
    // out before its own.
    std::unordered_set<LineKey, LineKeyHash> unit_keys;
    int64_t keys_unit = 0;
    int64_t keys_first = 0;
};

UnitTables* unit_tables_new() {
    return new UnitTables{};
}

void unit_tables_free(UnitTables* tables) {
    cells_clear(LAYER_ALL, tables->result.bucket, N);
    run_memo_free(tables->memo);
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

// What a plan is made in and leaves behind: B and test2 as they advance
// from phase to phase, the contact run's copies and -afar's motions.
struct PlanTables {
    CellTable pattern_b, contact_a, contact_b, test2;
    PastContacts past;
    std::set<PhaseShape> shapes;
    ~PlanTables() {
        for (CellTable* table : {&pattern_b, &contact_a, &contact_b, &test2}) {
            cells_clear(LAYER_ALL, table->bucket, N);
        }
    }
};

// Prepares one phase of the plan: the contact run, then B brought to
// eval_gen; A is brought there once, for the first phase that needs it.
void plan_phase(const SearchSettings& s, const PhasePlace& place, PlanTables& t, bool test2_given,
                UnitPlan* plan, bool* work_a_ready) {
    auto work = std::make_unique<PhaseWork>();
    PhaseWork& w = *work;
    w.place = place;
    w.work_b.assign(static_cast<size_t>(plan->scratch), nullptr);
    Cell** contact_a = t.contact_a.bucket;
    Cell** contact_b = t.contact_b.bucket;
    cells_copy(0, 0, LAYER_KEEP, contact_a, N, plan->pattern_a.bucket, N);
    cells_copy(0, 0, 1, contact_b, N, t.pattern_b.bucket, N);

    // The keys are made of A and B at each contact generation of the window,
    // kept as the contact run passes it.
    const bool keys = report_needs_keys(s.format) && s.contact_first <= s.contact_last;
    if (keys) {
        const size_t width = static_cast<size_t>(static_cast<int64_t>(s.contact_last) - s.contact_first + 1);
        w.window_a.assign(width, {});
        w.window_b.assign(width, {});
    }
    auto keep = [&](int32_t g) {
        if (!keys || g < s.contact_first || g > s.contact_last) return;
        const size_t i = static_cast<size_t>(static_cast<int64_t>(g) - s.contact_first);
        for (const auto& side : {std::pair{contact_a, &w.window_a[i]}, std::pair{contact_b, &w.window_b[i]}}) {
            live_cells_append(g, side.first, N, side.second);
        }
    };

    // Every generation from 1 is recorded whatever contact_first is, so an
    // offset counts for a generation only if its zones did not meet earlier.
    for (int32_t g = 1; g < s.contact_last; ++g) {
        contacts_record(g, contact_a, contact_b, w.contacts.bucket, N);
        keep(g);
        advance(g, contact_a, N);
        advance(g, contact_b, N);
    }
    int32_t horizon = s.contact_last >= 2 ? s.contact_last : 1;
    contacts_record(horizon, contact_a, contact_b, w.contacts.bucket, N);
    keep(horizon);
    cells_clear(LAYER_ALL, contact_a, N);
    cells_clear(LAYER_ALL, contact_b, N);
    if (s.afar) {
        past_contacts_drop(&t.past, place.phase - 1, s.contact_first, s.contact_last, w.contacts.bucket, N);
    }

    if (s.contact_first <= s.contact_last) {
        contacts_by_generation(w.contacts.bucket, N, s.contact_first, s.contact_last, &w.window_contacts);
    }

    if (s.eval_gen != 0 && s.contact_first <= s.contact_last) {
        if (!*work_a_ready) advance_copy(plan->pattern_a, s.eval_gen, plan->work_a.data(), plan->scratch);
        *work_a_ready = true;
        advance_copy(t.pattern_b, s.eval_gen, w.work_b.data(), plan->scratch);
    }
    // B and test2 as they stand at this phase, in their order.
    cells_copy(0, 0, LAYER_KEEP, w.pattern_b.bucket, N, t.pattern_b.bucket, N);
    if (test2_given) {
        w.test2.assign(static_cast<size_t>(plan->scratch), nullptr);
        cells_copy(0, 0, LAYER_KEEP, w.test2.data(), plan->scratch, t.test2.bucket, plan->scratch);
    }

    // The segments of the phase: each contact generation of the window
    // that has offsets.
    if (s.contact_first <= s.contact_last) {
        const size_t width = static_cast<size_t>(static_cast<int64_t>(s.contact_last) - s.contact_first + 1);
        std::vector<int64_t> counts(width, 0);
        for (size_t i = 0; i < width; ++i) counts[i] = static_cast<int64_t>(w.window_contacts[i].size());
        const int32_t index = static_cast<int32_t>(plan->phases.size());
        for (size_t i = 0; i < width; ++i) {
            if (counts[i] == 0) continue;
            const auto tc = static_cast<int32_t>(s.contact_first + static_cast<int64_t>(i));
            plan->segments.push_back(UnitSegment{index, tc, plan->size, counts[i]});
            plan->size += counts[i];
        }
    }
    plan->phases.push_back(std::move(work));
}

}  // namespace

UnitPlan* unit_plan_new(const SearchSettings& s, const SearchUnit& unit) {
    UnitPlan* plan = new UnitPlan{};
    pattern_cells_put(*unit.a, plan->pattern_a.bucket, N);
    // The scratch tables get a few buckets a cell.
    plan->scratch = scratch_buckets(static_cast<int64_t>(unit.a->cells.size()) +
                                    static_cast<int64_t>(unit.b->cells.size()));
    plan->test1_given = unit.test1 != nullptr;
    plan->test2_given = unit.test2 != nullptr;
    plan->work_a.assign(static_cast<size_t>(plan->scratch), nullptr);
    if (unit.test1 != nullptr) {
        plan->test1.assign(static_cast<size_t>(plan->scratch), nullptr);
        pattern_cells_put(*unit.test1, plan->test1.data(), plan->scratch);
    }
    auto t = std::make_unique<PlanTables>();
    if (s.afar) motion_of(plan->pattern_a, &t->past.a);
    bool work_a_ready = false;
    for (int o = 1; o <= s.orientations; ++o) {
        const PatternCells b = pattern_oriented(*unit.b, o, *unit.b);
        const PatternCells test2 = unit.test2 != nullptr ? pattern_oriented(*unit.test2, o, *unit.b) : PatternCells{};
        const PatternCells* test2_cells = unit.test2 != nullptr ? &test2 : nullptr;
        if (s.orientations > 1 && !orientation_is_new(b, test2_cells, s.phases, &t->shapes)) continue;
        pattern_cells_put(b, t->pattern_b.bucket, N);
        // test2 starts again at its first generation for every B.
        if (test2_cells != nullptr) pattern_cells_put(test2, t->test2.bucket, plan->scratch);
        if (s.afar) {
            motion_of(t->pattern_b, &t->past.b);
            t->past.met.clear();
        }
        const int32_t orientation = s.orientations > 1 ? o : 0;
        for (int64_t k = 1; k <= s.phases; ++k) {
            const PhasePlace place{unit.a_index, unit.b_index, orientation, static_cast<int32_t>(k)};
            plan_phase(s, place, *t, test2_cells != nullptr, plan, &work_a_ready);
            int32_t layer = static_cast<int32_t>(k);
            advance(layer, t->pattern_b.bucket, N);
            if (test2_cells != nullptr) advance(layer, t->test2.bucket, plan->scratch);
        }
    }
    plan->number = unit.number;
    return plan;
}

void unit_plan_free(UnitPlan* plan) {
    // The scratch tables hold cells in their first plan->scratch buckets only.
    cells_clear(LAYER_ALL, plan->pattern_a.bucket, N);
    for (std::vector<Cell*>* table : {&plan->work_a, &plan->test1}) {
        if (!table->empty()) cells_clear(LAYER_ALL, table->data(), plan->scratch);
    }
    for (const std::unique_ptr<PhaseWork>& w : plan->phases) {
        for (CellTable* table : {&w->pattern_b, &w->contacts}) cells_clear(LAYER_ALL, table->bucket, N);
        for (std::vector<Cell*>* table : {&w->work_b, &w->test2}) {
            if (!table->empty()) cells_clear(LAYER_ALL, table->data(), plan->scratch);
        }
    }
    delete plan;
}

int64_t unit_plan_size(const UnitPlan& plan) {
    return plan.size;
}

bool unit_piece_run(const SearchSettings& s, const UnitPlan& plan, int64_t first, int64_t count,
                    UnitTables* tables, OutputSink* sink, const std::atomic<bool>* stop, int64_t* built,
                    std::atomic<int64_t>* ran) {
    UnitTables& t = *tables;
    if (t.memo_unit != plan.number) {
        run_memo_clear(t.memo);
        t.memo_unit = plan.number;
    }
    // The result table is emptied whole, whatever bucket count the last
    // unit gave it.
    cells_clear(LAYER_ALL, t.result.bucket, N);
    if (t.keys_unit != plan.number || first <= t.keys_first) {
        t.unit_keys.clear();
        t.keys_unit = plan.number;
    }
    t.keys_first = first;
    const CollisionSettings run = collision_settings(s);
    const int64_t end = count < plan.size - first ? first + count : plan.size;
    for (const UnitSegment& segment : plan.segments) {
        const int64_t from = segment.first > first ? segment.first : first;
        const int64_t to = segment.first + segment.count < end ? segment.first + segment.count : end;
        if (from >= to) continue;
        if (sink_failed(*sink) || stop->load(std::memory_order_relaxed)) return false;
        const PhaseWork& w = *plan.phases[static_cast<size_t>(segment.phase)];
        CollisionTables c;
        // The plan's tables are only read; the job writes result alone.
        c.pattern_a = const_cast<Cell**>(plan.pattern_a.bucket);
        c.pattern_b = const_cast<Cell**>(w.pattern_b.bucket);
        c.contacts = const_cast<Cell**>(w.contacts.bucket);
        c.result = t.result.bucket;
        c.work_a = const_cast<Cell**>(plan.work_a.data());
        c.work_b = const_cast<Cell**>(w.work_b.data());
        c.test1 = plan.test1_given ? const_cast<Cell**>(plan.test1.data()) : nullptr;
        c.test2 = plan.test2_given ? const_cast<Cell**>(w.test2.data()) : nullptr;
        c.scratch_buckets = plan.scratch;
        c.texts = &t.texts;
        c.key_scratch = &t.key_scratch;
        c.memo = t.memo;
        c.evaluation = &t.evaluation;
        if (s.format.distinct) c.unit_keys = &t.unit_keys;
        if (!w.window_a.empty()) {
            const size_t window = static_cast<size_t>(static_cast<int64_t>(segment.contact_gen) - s.contact_first);
            c.contact_a_cells = &w.window_a[window];
            c.contact_b_cells = &w.window_b[window];
        }
        c.generation_contacts =
            &w.window_contacts[static_cast<size_t>(static_cast<int64_t>(segment.contact_gen) - s.contact_first)];
        CollisionJob job;
        job.a_index = w.place.a_index;
        job.b_index = w.place.b_index;
        job.phase = w.place.phase;
        job.orientation = w.place.orientation;
        job.contact_gen = segment.contact_gen;
        job.offset_skip = from - segment.first;
        job.offset_count = to - from;
        job.settings = &run;
        job.tables = c;
        job.output = CollisionOutput{.sink = sink, .built = built, .stop = stop, .ran = ran};
        collide_contacts(job);
    }
    return !sink_failed(*sink) && !stop->load(std::memory_order_relaxed);
}

bool unit_run(const SearchSettings& s, const SearchUnit& unit, UnitTables* tables,
              OutputSink* sink, const std::atomic<bool>* stop, int64_t* built) {
    UnitPlan* plan = unit_plan_new(s, unit);
    // A unit run on its own starts from an empty memo, as every unit does.
    tables->memo_unit = 0;
    tables->keys_unit = 0;
    const bool ran = unit_piece_run(s, *plan, 0, unit_plan_size(*plan), tables, sink, stop, built);
    unit_plan_free(plan);
    return ran;
}
