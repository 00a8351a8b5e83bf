#include "evaluate_collision.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "census.h"
#include "layer_period.h"
#include "life_step.h"
#include "shifted_cells.h"
#include "tiles_evolve.h"

namespace {

// One expected object to take out of the collision.
struct Removal {
    bool wanted;
    Cell* const* table;
    int buckets;
    int32_t dx, dy;
};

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

// The census of the live cells of `layer`.
std::string census_of(int32_t layer, int32_t limit, Cell* const table[], int n) {
    std::vector<LivePoint> cells;
    CellBounds box;
    layer_gather(layer, table, n, &box, [&](const Cell& c) {
        if (c.value != 0) cells.push_back({c.x, c.y});
        return true;
    });
    CensusSettings settings;
    settings.settle_limit = limit;
    return census_text(cells, settings);
}

// Notes the top left corner of what is left, for the report.
void take_corner(CollisionOutcome* outcome, int32_t layer, Cell* const table[], int n) {
    const CellBounds box = cells_bounds(table, n, layer);
    outcome->left_x = box.min_x;
    outcome->left_y = box.min_y;
}

}  // namespace

namespace {

// What the evaluation does once the removals are made, on the table: layer
// eval_gen of job.result holds what is left, `outcome` the removals' result.
CollisionOutcome finish_after_removals(const CollisionJob& job, CollisionOutcome outcome) {
    const int N = job.scratch_buckets;
    Cell** result = job.result;
    const int32_t gen = job.eval_gen;
    // With no generations after the removals, tiles_evolve would only write
    // the layer's live cells back: every cell left is live already, and
    // their order changes nothing that follows.
    if (job.gen_after > 0) tiles_evolve(gen, job.gen_after, result, N);
    const int32_t base = coord_add(gen, job.gen_after);

    // The smallest period: layer base against each of its next max_period
    // generations, never two later generations with each other. Only layer
    // base is in the table now, and the search adds later layers only.
    LayerPeriod found{0, 0, 0, 0};
    if (!layer_period(base, job.max_period, result, N, &found)) {
        found = period_by_steps(base, job.max_period, result, N);
    }
    outcome.period = found.period != 0 ? found.period : PERIOD_OTHER;
    outcome.dx = found.dx;
    outcome.dy = found.dy;
    if (outcome.period != PERIOD_OTHER) {
        outcome.result_text = pattern_format(base, job.texts->result_text, result, N, &outcome.result_cut);
    } else {
        strcpy(job.texts->result_text, "not_shown");
        outcome.result_text = job.texts->result_text;
    }
    outcome.population = found.population;
    if (job.format->where) take_corner(&outcome, base, result, N);
    if (job.format->census) outcome.census = census_of(base, job.format->census_limit, result, N);
    return outcome;
}

// Makes `cells` the only cells of job.result, in layer `layer`.
void table_of(const CollisionJob& job, const std::vector<LivePoint>& cells, int32_t layer) {
    cells_clear(LAYER_ALL, job.result, job.scratch_buckets);
    for (const LivePoint& p : cells) {
        cell_put(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), layer, 1, job.result, job.scratch_buckets);
    }
}

// The top left corner of what is left, and its census, when asked for.
void note_cells(const CollisionJob& job, const std::vector<LivePoint>& cells, CollisionOutcome* outcome) {
    if (job.format->where) {
        CellBounds box = BOUNDS_EMPTY;
        for (const LivePoint& p : cells) bounds_take(&box, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        outcome->left_x = box.min_x;
        outcome->left_y = box.min_y;
    }
    if (job.format->census) {
        std::vector<LivePoint> points;
        points.reserve(cells.size());
        for (const LivePoint& p : cells) points.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
        CensusSettings settings;
        settings.settle_limit = job.format->census_limit;
        outcome->census = census_text(points, settings);
    }
}

// The cells of every layer of a table, or of one layer.
std::vector<LivePoint> points_of(Cell* const table[], int n, int32_t layer) {
    std::vector<LivePoint> points;
    if (table == nullptr) return points;
    cells_each(table, n, [&](const Cell& c) {
        if (layer == LAYER_ALL || c.layer == layer) points.push_back({c.x, c.y});
        return true;
    });
    return points;
}

}  // namespace

CollisionOutcome evaluate_collision(const CollisionJob& job, const Collision& collision) {
    const int N = job.scratch_buckets;
    const int32_t gen = job.eval_gen;
    Cell** result = job.result;
    const int32_t bx = coord_sub(0, collision.ox);
    const int32_t by = coord_sub(0, collision.oy);

    tiles_evolve(1, coord_sub(gen, 1), result, N);

    CollisionOutcome outcome{"not_shown", 0, false, 0, 0, 0, 0, 0, false, {}};
    // No interaction: the collision is exactly A and B as each became alone.
    // This compares with the evolved copies whatever synch says.
    int64_t pr = cells_count(result, N, gen);
    int64_t pa = job.work_a_live;
    int64_t pb = job.work_b_live;
    if (pr == pa + pb && cells_covered(0, 0, gen, gen, job.work_a, N, result, N) &&
        cells_covered(bx, by, gen, gen, job.work_b, N, result, N)) {
        outcome.population = static_cast<int32_t>(pr);
        outcome.period = PERIOD_NONE;
        if (job.format->where) take_corner(&outcome, gen, result, N);
        if (job.format->census) outcome.census = census_of(gen, job.format->census_limit, result, N);
        return outcome;
    }

    // The removals, in this order; each later test sees what earlier ones took.
    const Removal removals[] = {
        {job.delete_a, job.synch ? job.work_a : job.pattern_a, job.synch ? N : CELL_BUCKETS, 0, 0},
        {job.delete_b, job.synch ? job.work_b : job.pattern_b, job.synch ? N : CELL_BUCKETS, bx, by},
        {job.test1 != nullptr, job.test1, N, 0, 0},
        {job.test2 != nullptr, job.test2, N, bx, by},
    };
    for (const Removal& r : removals) {
        if (!r.wanted) continue;
        if (cells_covered(r.dx, r.dy, LAYER_ALL, gen, r.table, r.buckets, result, N)) {
            cells_remove_shifted(r.dx, r.dy, gen, r.table, r.buckets, result, N);
        } else {
            outcome.remove_failed = true;
        }
    }
    return finish_after_removals(job, outcome);
}

EvaluationCells evaluation_cells(const CollisionJob& job) {
    const int N = job.scratch_buckets;
    EvaluationCells e;
    e.work_a = points_of(job.work_a, N, job.eval_gen);
    e.work_b = points_of(job.work_b, N, job.eval_gen);
    e.removals[0] = {job.delete_a, points_of(job.synch ? job.work_a : job.pattern_a,
                                             job.synch ? N : CELL_BUCKETS, LAYER_ALL), false};
    e.removals[1] = {job.delete_b, points_of(job.synch ? job.work_b : job.pattern_b,
                                             job.synch ? N : CELL_BUCKETS, LAYER_ALL), true};
    e.removals[2] = {job.test1 != nullptr, points_of(job.test1, N, LAYER_ALL), false};
    e.removals[3] = {job.test2 != nullptr, points_of(job.test2, N, LAYER_ALL), true};
    return e;
}

CollisionOutcome evaluate_collision_points(const CollisionJob& job, const EvaluationCells& sources,
                                           const Collision& collision, std::vector<LivePoint>* cells,
                                           EvaluationScratch* scratch) {
    const int32_t gen = job.eval_gen;
    const int32_t bx = coord_sub(0, collision.ox);
    const int32_t by = coord_sub(0, collision.oy);

    // The least period of *cells where the board engine found it, or that
    // it has none up to max_period. The board looks past its result only
    // where the result is what the period search takes (it is not run on);
    // it rarely needs to, and where removals change the result what it found
    // goes unused.
    int known_period = 0;
    const int ahead = job.max_period >= 1 && job.max_period <= TILES_MAX_AHEAD ? job.max_period : 0;
    if (gen - 1 > 0) {
        scratch->start = *cells;
        if (!tiles_evolve_points(cells, gen - 1, job.memo, &known_period, job.gen_after > 0 ? 0 : ahead)) {
            table_of(job, scratch->start, 1);
            return evaluate_collision(job, collision);
        }
    }

    CollisionOutcome outcome{"not_shown", 0, false, 0, 0, 0, 0, 0, false, {}};
    CellSet& set = scratch->set;
    bool filled = false;
    // No interaction: the collision is exactly A and B as each became alone.
    // This compares with the evolved copies whatever synch says.
    const int64_t pr = static_cast<int64_t>(cells->size());
    if (pr == job.work_a_live + job.work_b_live) {
        cell_set_fill(*cells, &set);
        filled = true;
        if (cell_set_covers(set, sources.work_a, 0, 0) && cell_set_covers(set, sources.work_b, bx, by)) {
            outcome.population = static_cast<int32_t>(pr);
            outcome.period = PERIOD_NONE;
            note_cells(job, *cells, &outcome);
            return outcome;
        }
    }

    // The removals, in this order; each later test sees what earlier ones took.
    bool removed = false;
    for (const EvaluationCells::Removal& r : sources.removals) {
        if (!r.wanted) continue;
        if (!filled) cell_set_fill(*cells, &set), filled = true;
        const int32_t dx = r.like_b ? bx : 0, dy = r.like_b ? by : 0;
        if (cell_set_covers(set, r.cells, dx, dy)) {
            const int64_t before = set.left;
            cell_set_remove(&set, r.cells, dx, dy);
            removed = removed || set.left != before;
        } else {
            outcome.remove_failed = true;
        }
    }
    if (removed) {
        cell_set_points(set, cells);
        known_period = 0;
    }

    if (job.gen_after > 0) {
        // With nothing removed, what is left is the first run's result: the
        // collision (still in scratch->start) run for as many generations
        // more takes the first run's state from the memo, where that run
        // noted it, mostly where it jumped, instead of stepping the result on
        // from a board of its own.
        const int64_t generations_on = static_cast<int64_t>(gen) - 1 + job.gen_after;
        bool ran_on = false;
        if (!removed && gen - 1 > 0 && job.memo != nullptr && generations_on <= INT32_MAX &&
            tiles_memo_knows(scratch->start, *job.memo)) {
            scratch->again = scratch->start;
            ran_on = tiles_evolve_points(&scratch->again, static_cast<int32_t>(generations_on), job.memo,
                                         &known_period, ahead);
            if (ran_on) cells->swap(scratch->again);
        }
        if (!ran_on) {
            scratch->start = *cells;
            if (!tiles_evolve_points(cells, job.gen_after, job.memo, &known_period, ahead)) {
                table_of(job, scratch->start, gen);
                return finish_after_removals(job, outcome);
            }
        }
    }
    const int32_t base = coord_add(gen, job.gen_after);

    LayerPeriod found{0, 0, 0, 0};
    if (known_period != 0 && !cells->empty()) {
        // The search would find the same: no match moved, and unmoved first
        // at the period, if it looks that far; no match at all for cells that
        // never come back, or not within max_period.
        const int32_t population = static_cast<int32_t>(cells->size());
        found = known_period > 0 && known_period <= job.max_period ? LayerPeriod{known_period, 0, 0, population}
                                                                   : LayerPeriod{0, 0, 0, population};
    } else if (!points_period(*cells, job.max_period, &found, &scratch->period)) {
        table_of(job, *cells, base);
        found = period_by_steps(base, job.max_period, job.result, job.scratch_buckets);
    }
    outcome.period = found.period != 0 ? found.period : PERIOD_OTHER;
    outcome.dx = found.dx;
    outcome.dy = found.dy;
    if (outcome.period != PERIOD_OTHER) {
        if (!points_format(cells, false, job.texts->result_text, &outcome.result_cut, &scratch->picture)) {
            table_of(job, *cells, base);
            pattern_format(base, job.texts->result_text, job.result, job.scratch_buckets, &outcome.result_cut);
        }
    } else {
        strcpy(job.texts->result_text, "not_shown");
    }
    outcome.result_text = job.texts->result_text;
    outcome.population = static_cast<int32_t>(cells->size());
    note_cells(job, *cells, &outcome);
    return outcome;
}
