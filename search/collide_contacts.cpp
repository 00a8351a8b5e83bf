#include "collide_contacts.h"

#include <algorithm>
#include <vector>

#include "contacts.h"
#include "distinct_stage.h"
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
    Placement p{cells_in_order(job.tables.pattern_a, CELL_BUCKETS),
                cells_in_order(job.tables.pattern_b, CELL_BUCKETS), BOUNDS_EMPTY, BOUNDS_EMPTY, true};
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

// The collision at contact offset (ox, oy), its pattern line already in
// job.tables.texts->collision_text, and nothing else found yet.
Collision collision_at(const CollisionJob& job, const Placement& placement, int32_t ox, int32_t oy) {
    Collision collision{};
    collision.a_index = job.a_index;
    collision.b_index = job.b_index;
    collision.phase = job.phase;
    collision.orientation = job.orientation;
    collision.contact_gen = job.contact_gen;
    collision.ox = ox;
    collision.oy = oy;
    collision.corner_x = corner(placement.box_a.min_x, placement.box_b.min_x, ox);
    collision.corner_y = corner(placement.box_a.min_y, placement.box_b.min_y, oy);
    collision.collision_text = job.tables.texts->collision_text.c_str();
    const CollisionTables& t = job.tables;
    if (t.contact_a_cells != nullptr) {
        collision.key = collision_key(*t.contact_a_cells, *t.contact_b_cells, coord_sub(0, ox), coord_sub(0, oy),
                                      t.key_scratch);
        collision.keyed = true;
    }
    return collision;
}

// Places A and B at contact offset (ox, oy): writes the placement's pattern
// line into job.tables.texts->collision_text and,
// when the collision is to be evaluated, leaves its distinct live cells in
// *cells.
void collision_place(const CollisionJob& job, const Placement& placement, int32_t ox, int32_t oy,
                     std::vector<LivePoint>* cells, EvaluationScratch* scratch) {
    const bool evaluated = job.settings->eval_gen != 0;
    const int32_t dx = coord_sub(0, ox), dy = coord_sub(0, oy);
    std::string* text = &job.tables.texts->collision_text;
    if (placement.all_live) {
        cells->clear();
        for (const Cell* c : placement.cells_a) cells->push_back({c->x, c->y});
        for (const Cell* c : placement.cells_b) cells->push_back({coord_add(c->x, dx), coord_add(c->y, dy)});
        if (points_format(cells, evaluated, text, &scratch->picture)) return;
    }
    // The table draws what a picture of live cells cannot: a placement too
    // large to picture, or one with dead cells, which the line shows as
    // far as they reach and where a dead B cell hides a live A cell.
    Cell** result = job.tables.result;
    const int n = job.tables.scratch_buckets;
    cells_clear(LAYER_ALL, result, n);
    put_cells(placement.cells_a, 0, 0, 1, result, n);
    // Where a B cell falls on an A cell the cell exists once, with B's value.
    put_cells(placement.cells_b, dx, dy, 1, result, n);
    pattern_format(1, text, result, n);
    if (evaluated) result_live_cells(job.tables, 1, cells);
}

// Whether the stage of -distinct would drop a line of this key: a line of
// it is out already. The keys of unit_keys go out before this job's lines;
// the stage's keys are read only once every earlier buffer has passed it
// (the buffer's turn has come, read with acquire after the writer's
// release), when nobody else changes it: only this buffer's own thread
// spills into it, and no later buffer's lines go before this one's.
bool key_out(const CollisionTables& t, const OutputSink& sink, const CollisionKey& key) {
    const LineKey line{key.high, key.low};
    if (t.unit_keys->count(line) != 0) return true;
    const SinkSpill* spill = sink.spill;
    return spill != nullptr && spill->distinct != nullptr &&
           spill->turn->load(std::memory_order_acquire) == spill->number && spill->distinct->seen.count(line) != 0;
}

// The collisions a job built, passed on to CollisionOutput::ran every
// RAN_BATCH, so that threads counting at once seldom meet on it.
constexpr int64_t RAN_BATCH = 16;
struct RanCount {
    std::atomic<int64_t>* ran;
    int64_t pending = 0;
    void add() {
        if (ran != nullptr && ++pending == RAN_BATCH) {
            ran->fetch_add(pending, std::memory_order_relaxed);
            pending = 0;
        }
    }
    ~RanCount() {
        if (ran != nullptr && pending != 0) ran->fetch_add(pending, std::memory_order_relaxed);
    }
};

}  // namespace

void collide_contacts(const CollisionJob& job) {
    const CollisionSettings& s = *job.settings;
    const CollisionOutput& out = job.output;
    RanCount ran{out.ran};
    const Placement placement = placement_of(job);
    const EvaluationCells sources = s.eval_gen != 0 ? evaluation_cells(job) : EvaluationCells{};
    EvaluationScratch own;
    EvaluationScratch& scratch = job.tables.evaluation != nullptr ? *job.tables.evaluation : own;
    std::vector<LivePoint>& cells = scratch.cells;
    std::vector<std::vector<const Cell*>> picked;
    const std::vector<const Cell*>* entries = job.tables.generation_contacts;
    if (entries == nullptr) {
        contacts_by_generation(job.tables.contacts, CELL_BUCKETS, job.contact_gen, job.contact_gen, &picked);
        entries = &picked[0];
    }
    // A piece of the unit takes offset_count offsets from offset_skip on.
    const size_t skip = static_cast<size_t>(std::min<int64_t>(job.offset_skip, static_cast<int64_t>(entries->size())));
    int64_t left = job.offset_count;
    for (size_t i = skip; i < entries->size(); ++i) {
        if (left-- == 0) return;
        const Cell* entry = (*entries)[i];
        if (out.stop->load(std::memory_order_relaxed)) return;
        ++*out.built;
        ran.add();
        collision_place(job, placement, entry->x, entry->y, &cells, &scratch);
        Collision collision = collision_at(job, placement, entry->x, entry->y);
        if (job.tables.unit_keys != nullptr && key_out(job.tables, *out.sink, collision.key)) continue;
        if (s.eval_gen != 0) {
            collision.outcome = evaluate_collision(job, sources, collision, &cells, &scratch);
            collision.evaluated = true;
        }
        if (!report_shows(collision, *s.filter)) continue;
        report_write(out.sink, collision, *s.format);
        if (job.tables.unit_keys != nullptr) job.tables.unit_keys->insert({collision.key.high, collision.key.low});
        if (sink_failed(*out.sink)) return;
    }
}
