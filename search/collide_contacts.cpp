#include "collide_contacts.h"

#include <cstdio>
#include <vector>

#include "evaluate_collision.h"
#include "fatal.h"
#include "report_result.h"

int scratch_buckets(int64_t cells) {
    int n = SCRATCH_BUCKETS_MIN;
    while (n < CELL_BUCKETS && n < 4 * cells) n *= 2;
    return n;
}

namespace {

// The cells of a table in walk order, whatever their layer.
std::vector<const Cell*> cells_in_order(Cell* const table[], int n) {
    std::vector<const Cell*> cells;
    cell_buckets_each(table, n, [&](int b) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) cells.push_back(c);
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

}  // namespace

void collide_contacts(CollisionJob job) {
    // A and B as placed for every collision of this generation, taken from
    // their tables once.
    const std::vector<const Cell*> cells_a = cells_in_order(job.pattern_a, CELL_BUCKETS);
    const std::vector<const Cell*> cells_b = cells_in_order(job.pattern_b, CELL_BUCKETS);
    for (int b = cell_bucket_next(job.contacts, CELL_BUCKETS, 0); b < CELL_BUCKETS;
         b = cell_bucket_next(job.contacts, CELL_BUCKETS, b + 1)) {
        for (const Cell* entry = job.contacts[b]; entry != nullptr; entry = entry->next) {
            if (entry->layer != LAYER_MARK || entry->value != job.contact_gen) continue;
            int32_t ox = entry->x;
            int32_t oy = entry->y;
            cells_clear(LAYER_ALL, job.result, job.scratch_buckets);
            put_cells(cells_a, 0, 0, 1, job.result, job.scratch_buckets);
            // Where a B cell falls on an A cell the cell exists once, with B's value.
            put_cells(cells_b, coord_sub(0, ox), coord_sub(0, oy), 1, job.result, job.scratch_buckets);
            pattern_format(1, job.texts->collision_text, job.result, job.scratch_buckets);
            if (job.eval_gen == 0) {
                printf("%s\n", job.texts->collision_text);
                output_check();
                continue;
            }
            CollisionOutcome outcome = evaluate_collision(job, ox, oy);
            report_result(outcome, job.texts->collision_text);
        }
    }
}
