#include "evaluate_collision.h"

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
    std::vector<CensusPoint> cells;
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
