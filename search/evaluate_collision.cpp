#include "evaluate_collision.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "census.h"
#include "layer_period.h"
#include "life_step.h"
#include "live_cells.h"
#include "shifted_cells.h"
#include "tiles_evolve.h"

namespace {

// The cells of `layer` of a table (of every layer for LAYER_ALL) in walk
// order into *out; with live_only, only those whose value is not 0.
void points_of(Cell* const table[], int n, int32_t layer, bool live_only, std::vector<LivePoint>* out) {
    out->clear();
    if (table == nullptr) return;
    if (live_only) {
        live_cells_append(layer, table, n, out);
    } else {
        layer_cells_append(layer, table, n, out);
    }
}

// Makes `cells` the only cells of the result table, in layer `layer`.
void table_of(const CollisionTables& tables, const std::vector<LivePoint>& cells, int32_t layer) {
    cells_clear(LAYER_ALL, tables.result, tables.scratch_buckets);
    for (const LivePoint& p : cells) {
        cell_put(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), layer, 1, tables.result,
                 tables.scratch_buckets);
    }
}

// Runs *cells `generations` on, with *period as tiles_evolve_points gives
// it. Where the board engine gives up (cells far out, or spread too wide),
// tiles_evolve defines the run with its block engine, which works on a
// table: the cells go to layer `layer` of the result table and come back
// from it, with *period 0 (not known).
void evolve(const CollisionJob& job, std::vector<LivePoint>* cells, int32_t layer, int32_t generations,
            int* period, int ahead, EvaluationScratch* scratch) {
    scratch->start = *cells;
    if (tiles_evolve_points(cells, generations, job.tables.memo, period, ahead)) return;
    *period = 0;
    table_of(job.tables, scratch->start, layer);
    tiles_evolve(layer, generations, job.tables.result, job.tables.scratch_buckets);
    points_of(job.tables.result, job.tables.scratch_buckets, coord_add(layer, generations), false, cells);
}

// No interaction: the collision is exactly A and B as each became alone.
// This compares with the evolved copies whatever synch says. Fills *set
// when the counts agree (*filled then says so).
bool no_interaction(const EvaluationCells& sources, const std::vector<LivePoint>& cells, int32_t bx,
                    int32_t by, CellSet* set, bool* filled) {
    if (static_cast<int64_t>(cells.size()) != sources.work_a_live + sources.work_b_live) return false;
    cell_set_fill(cells, set);
    *filled = true;
    return cell_set_covers(*set, sources.work_a, 0, 0) && cell_set_covers(*set, sources.work_b, bx, by);
}

// The removals, in this order; each later test sees what earlier ones took.
// A removal whose object is not whole sets *failed and takes nothing.
// Returns whether any cell was taken out of the collision; *cells then holds
// what is left.
bool take_removals(const EvaluationCells& sources, int32_t bx, int32_t by, std::vector<LivePoint>* cells,
                   CellSet* set, bool filled, bool* failed) {
    bool removed = false;
    for (const Removal& r : sources.removals) {
        if (!r.wanted) continue;
        if (!filled) cell_set_fill(*cells, set), filled = true;
        const int32_t dx = r.like_b ? bx : 0, dy = r.like_b ? by : 0;
        if (cell_set_covers(*set, r.cells, dx, dy)) {
            const int64_t before = set->left;
            cell_set_remove(set, r.cells, dx, dy);
            removed = removed || set->left != before;
        } else {
            *failed = true;
        }
    }
    if (removed) cell_set_points(*set, cells);
    return removed;
}

// The period search in the cell table itself, for layers layer_period does
// not picture.
LayerPeriod period_by_steps(int32_t base, int32_t max_period, Cell* table[], int n) {
    LayerPeriod found{0, 0, 0, cells_count(table, n, base)};
    for (int32_t j = 1; j <= max_period; ++j) {
        life_step(coord_add(base, j - 1), table, n);
        const bool same = cells_same_shifted(base, coord_add(base, j), table, n, &found.dx, &found.dy);
        if (same) {
            found.period = j;
            break;
        }
    }
    return found;
}

// The least period of the remainder `cells` (standing in layer base) up to
// max_period, with its move; known_period is what the runs found of it (0:
// nothing).
LayerPeriod period_of(const CollisionJob& job, const std::vector<LivePoint>& cells, int32_t base,
                      int known_period, EvaluationScratch* scratch) {
    const int32_t max_period = job.settings->max_period;
    LayerPeriod found{0, 0, 0, 0};
    if (known_period != 0 && !cells.empty()) {
        // The search would find the same: no match moved, and unmoved first
        // at the period, if it looks that far; no match at all for cells that
        // never come back, or not within max_period.
        const int32_t population = static_cast<int32_t>(cells.size());
        found = known_period > 0 && known_period <= max_period ? LayerPeriod{known_period, 0, 0, population}
                                                               : LayerPeriod{0, 0, 0, population};
    } else if (!points_period(cells, max_period, &found, &scratch->period)) {
        // Too large to picture: the search is defined by life_step, which
        // steps a table.
        table_of(job.tables, cells, base);
        found = period_by_steps(base, max_period, job.tables.result, job.tables.scratch_buckets);
    }
    return found;
}

// The remainder's pattern line in the result text.
const char* remainder_text(const CollisionJob& job, std::vector<LivePoint>* cells, int32_t base,
                           EvaluationScratch* scratch) {
    std::string* text = &job.tables.texts->result_text;
    if (!points_format(cells, false, text, &scratch->picture)) {
        // Too large to picture: the table writes the line.
        table_of(job.tables, *cells, base);
        pattern_format(base, text, job.tables.result, job.tables.scratch_buckets);
    }
    return text->c_str();
}

// The result text of a collision whose remainder is not shown.
const char* not_shown(const CollisionJob& job) {
    job.tables.texts->result_text.assign("not_shown");
    return job.tables.texts->result_text.c_str();
}

// The top left corner of what is left, and its census, when asked for and
// the filter admits the outcome (found in full but for both).
void note_cells(const CollisionJob& job, const std::vector<LivePoint>& cells, CollisionOutcome* outcome,
                EvaluationScratch* scratch) {
    const ReportFormat& format = *job.settings->format;
    if (format.where) {
        CellBounds box = BOUNDS_EMPTY;
        for (const LivePoint& p : cells) bounds_take(&box, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        outcome->left_x = box.min_x;
        outcome->left_y = box.min_y;
    }
    // A line the filter drops is never written: its census would be lost work.
    if (format.census && report_admits(*outcome, *job.settings->filter)) {
        // The census takes cells at 32-bit positions, as a table holds them.
        std::vector<LivePoint> points;
        points.reserve(cells.size());
        for (const LivePoint& p : cells) points.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
        CensusSettings settings;
        settings.settle_limit = format.census_limit;
        outcome->census = census_text(points, settings, &scratch->census);
    }
}

}  // namespace

void result_live_cells(const CollisionTables& tables, int32_t layer, std::vector<LivePoint>* cells) {
    points_of(tables.result, tables.scratch_buckets, layer, true, cells);
}

EvaluationCells evaluation_cells(const CollisionJob& job) {
    const CollisionSettings& s = *job.settings;
    const CollisionTables& t = job.tables;
    const int scratch_n = t.scratch_buckets;
    EvaluationCells e;
    points_of(t.work_a, scratch_n, s.eval_gen, false, &e.work_a);
    points_of(t.work_b, scratch_n, s.eval_gen, false, &e.work_b);
    e.work_a_live = cells_count(t.work_a, scratch_n, s.eval_gen);
    e.work_b_live = cells_count(t.work_b, scratch_n, s.eval_gen);
    // Without synch the sides are the patterns as placed, which keep
    // CELL_BUCKETS; the evolved copies are scratch tables.
    Removal& side_a = e.removals[0];
    side_a.wanted = s.delete_a;
    points_of(s.synch ? t.work_a : t.pattern_a, s.synch ? scratch_n : CELL_BUCKETS, LAYER_ALL, false,
              &side_a.cells);
    Removal& side_b = e.removals[1];
    side_b.wanted = s.delete_b;
    side_b.like_b = true;
    points_of(s.synch ? t.work_b : t.pattern_b, s.synch ? scratch_n : CELL_BUCKETS, LAYER_ALL, false,
              &side_b.cells);
    Removal& test1 = e.removals[2];
    test1.wanted = t.test1 != nullptr;
    points_of(t.test1, scratch_n, LAYER_ALL, false, &test1.cells);
    Removal& test2 = e.removals[3];
    test2.wanted = t.test2 != nullptr;
    test2.like_b = true;
    points_of(t.test2, scratch_n, LAYER_ALL, false, &test2.cells);
    return e;
}

CollisionOutcome evaluate_collision(const CollisionJob& job, const EvaluationCells& sources,
                                    const Collision& collision, std::vector<LivePoint>* cells,
                                    EvaluationScratch* scratch) {
    const CollisionSettings& s = *job.settings;
    const int32_t gen = s.eval_gen;
    const int32_t bx = coord_sub(0, collision.ox);
    const int32_t by = coord_sub(0, collision.oy);

    // Evolution to layer eval_gen. known_period is the least period of
    // *cells where the board engine found it, or that it has none up to
    // max_period. The board looks past its result only where the result is
    // what the period search takes (it is not run on); it rarely needs to,
    // and where removals change the result what it found goes unused.
    int known_period = 0;
    const int ahead = s.max_period >= 1 && s.max_period <= TILES_MAX_AHEAD ? s.max_period : 0;
    if (gen - 1 > 0) evolve(job, cells, 1, gen - 1, &known_period, s.gen_after > 0 ? 0 : ahead, scratch);

    CollisionOutcome outcome{};
    CellSet& set = scratch->set;
    bool filled = false;
    if (no_interaction(sources, *cells, bx, by, &set, &filled)) {
        outcome.result_text = not_shown(job);
        outcome.population = static_cast<int32_t>(cells->size());
        outcome.period = PERIOD_NONE;
        note_cells(job, *cells, &outcome, scratch);
        return outcome;
    }

    const bool removed = take_removals(sources, bx, by, cells, &set, filled, &outcome.remove_failed);
    if (removed) known_period = 0;

    if (s.gen_after > 0) {
        // With nothing removed, what is left is the first run's result: the
        // collision (still in scratch->start) run for as many generations
        // more takes the first run's state from the memo, where that run
        // noted it, mostly where it jumped, instead of stepping the result on
        // from a board of its own.
        const int64_t generations_on = static_cast<int64_t>(gen) - 1 + s.gen_after;
        bool ran_on = false;
        if (!removed && gen - 1 > 0 && job.tables.memo != nullptr && generations_on <= INT32_MAX &&
            tiles_memo_knows(scratch->start, *job.tables.memo)) {
            scratch->again = scratch->start;
            ran_on = tiles_evolve_points(&scratch->again, static_cast<int32_t>(generations_on), job.tables.memo,
                                         &known_period, ahead);
            if (ran_on) cells->swap(scratch->again);
        }
        if (!ran_on) evolve(job, cells, gen, s.gen_after, &known_period, ahead, scratch);
    }
    const int32_t base = coord_add(gen, s.gen_after);

    const LayerPeriod found = period_of(job, *cells, base, known_period, scratch);
    outcome.period = found.period != 0 ? found.period : PERIOD_OTHER;
    outcome.dx = found.dx;
    outcome.dy = found.dy;
    outcome.result_text = outcome.period != PERIOD_OTHER ? remainder_text(job, cells, base, scratch)
                                                         : not_shown(job);
    outcome.population = static_cast<int32_t>(cells->size());
    note_cells(job, *cells, &outcome, scratch);
    return outcome;
}
