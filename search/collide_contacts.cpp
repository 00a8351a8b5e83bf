#include "collide_contacts.h"

#include <vector>

#include "evaluate_collision.h"

int scratch_buckets(int64_t cells) {
    int n = SCRATCH_BUCKETS_MIN;
    while (n < CELL_BUCKETS && n < 4 * cells) n *= 2;
    return n;
}

namespace {

// The cells of a table in walk order, whatever their layer.
std::vector<const Cell*> cells_in_order(Cell* const table[], int n) {
    std::vector<const Cell*> cells;
    cells_each(table, n, [&](const Cell& c) {
        cells.push_back(&c);
        return true;
    });
    return cells;
}

// What cells_copy(dx, dy, layer, ...) does with the source table whose
// cells these are.
void put_cells(const std::vector<const Cell*>& cells, int32_t dx, int32_t dy, int32_t layer,
               Cell* dst[], int dst_n) {
    for (const Cell* c : cells) cell_put(coord_add(c->x, dx), coord_add(c->y, dy), layer, c->value, dst, dst_n);
}

// A and B as placed for every collision of one contact generation, taken
// from their tables once, with their bounding boxes.
struct Placement {
    std::vector<const Cell*> cells_a, cells_b;
    CellBounds box_a, box_b;
    bool all_live;  // no cell of A or B has value 0: each collision is its cells' positions
};

Placement placement_of(const CollisionJob& job) {
    Placement p{cells_in_order(job.pattern_a, CELL_BUCKETS), cells_in_order(job.pattern_b, CELL_BUCKETS),
                BOUNDS_EMPTY, BOUNDS_EMPTY, true};
    for (const Cell* c : p.cells_a) bounds_take(&p.box_a, c->x, c->y), p.all_live = p.all_live && c->value != 0;
    for (const Cell* c : p.cells_b) bounds_take(&p.box_b, c->x, c->y), p.all_live = p.all_live && c->value != 0;
    return p;
}

// The smaller of a and b - offset; coordinates and offsets are bounded, so
// it fits.
int32_t corner(int32_t a, int32_t b, int32_t offset) {
    const int64_t shifted = static_cast<int64_t>(b) - offset;
    return static_cast<int32_t>(a < shifted ? a : shifted);
}

// The collision at contact offset (ox, oy) with its pattern line in
// job.texts->collision_text, and nothing else found yet.
Collision collision_at(const CollisionJob& job, const Placement& placement, int32_t ox, int32_t oy,
                       bool cut) {
    const int32_t corner_x = corner(placement.box_a.min_x, placement.box_b.min_x, ox);
    const int32_t corner_y = corner(placement.box_a.min_y, placement.box_b.min_y, oy);
    Collision collision{job.a_index, job.b_index, job.phase, job.contact_gen, ox, oy, corner_x,
                        corner_y, job.texts->collision_text, cut, false, false, CollisionKey{},
                        CollisionOutcome{}};
    if (job.contact_a_cells != nullptr) {
        collision.key = collision_key(*job.contact_a_cells, *job.contact_b_cells, coord_sub(0, ox),
                                      coord_sub(0, oy), job.key_scratch);
        collision.keyed = true;
    }
    return collision;
}

// Places A and B at contact offset (ox, oy) in layer 1 of job.result, alone,
// and renders the placement into job.texts->collision_text.
Collision collision_assemble(const CollisionJob& job, const Placement& placement, int32_t ox,
                             int32_t oy) {
    cells_clear(LAYER_ALL, job.result, job.scratch_buckets);
    put_cells(placement.cells_a, 0, 0, 1, job.result, job.scratch_buckets);
    // Where a B cell falls on an A cell the cell exists once, with B's value.
    put_cells(placement.cells_b, coord_sub(0, ox), coord_sub(0, oy), 1, job.result,
              job.scratch_buckets);
    bool cut = false;
    pattern_format(1, job.texts->collision_text, job.result, job.scratch_buckets, &cut);
    return collision_at(job, placement, ox, oy, cut);
}

// What a collision is made of off the table: A and B at offset (ox, oy) as
// positions, written as its pattern line into job.texts->collision_text and,
// when it is to be evaluated, left in *cells, each once. False, with the text
// unwritten, when the placement is too large to draw: the table then takes it.
bool collision_points(const CollisionJob& job, const Placement& placement, int32_t ox, int32_t oy,
                      std::vector<LivePoint>* cells, EvaluationScratch* scratch, bool* cut) {
    cells->clear();
    for (const Cell* c : placement.cells_a) cells->push_back({c->x, c->y});
    const int32_t dx = coord_sub(0, ox), dy = coord_sub(0, oy);
    for (const Cell* c : placement.cells_b) cells->push_back({coord_add(c->x, dx), coord_add(c->y, dy)});
    return points_format(cells, job.eval_gen != 0, job.texts->collision_text, cut, &scratch->picture);
}

}  // namespace

void collide_contacts(const CollisionJob& job, OutputSink* sink) {
    const Placement placement = placement_of(job);
    const EvaluationCells sources = job.eval_gen != 0 ? evaluation_cells(job) : EvaluationCells{};
    EvaluationScratch own;
    EvaluationScratch& scratch = job.evaluation != nullptr ? *job.evaluation : own;
    std::vector<LivePoint>& cells = scratch.cells;
    for (int b = cell_bucket_next(job.contacts, CELL_BUCKETS, 0); b < CELL_BUCKETS;
         b = cell_bucket_next(job.contacts, CELL_BUCKETS, b + 1)) {
        for (const Cell* entry = job.contacts[b]; entry != nullptr; entry = entry->next) {
            if (entry->layer != LAYER_MARK || entry->value != job.contact_gen) continue;
            if (job.stop->load(std::memory_order_relaxed)) return;
            ++*job.built;
            // The collision stays off the table, on lists of its cells and
            // pictures of them, unless something in it needs the table.
            bool line_cut = false;
            const bool points = placement.all_live && collision_points(job, placement, entry->x, entry->y,
                                                                       &cells, &scratch, &line_cut);
            Collision collision = points ? collision_at(job, placement, entry->x, entry->y, line_cut)
                                         : collision_assemble(job, placement, entry->x, entry->y);
            if (job.eval_gen != 0) {
                collision.outcome = points ? evaluate_collision_points(job, sources, collision, &cells, &scratch)
                                           : evaluate_collision(job, collision);
                collision.evaluated = true;
            }
            if (!report_shows(collision, *job.filter)) continue;
            report_write(sink, collision, *job.format);
            const bool cut = collision.collision_cut || (collision.evaluated && collision.outcome.result_cut);
            if (cut && !job.cuts->seen) *job.cuts = CutNote{true, collision};
            if (sink_failed(*sink)) return;
        }
    }
}
