#include "collide_contacts.h"

#include <cstdio>

#include "evaluate_collision.h"
#include "fatal.h"
#include "report_result.h"

int scratch_buckets(int64_t cells) {
    int n = SCRATCH_BUCKETS_MIN;
    while (n < CELL_BUCKETS && n < 4 * cells) n *= 2;
    return n;
}

void collide_contacts(CollisionJob job) {
    for (int b = cell_bucket_next(job.contacts, CELL_BUCKETS, 0); b < CELL_BUCKETS;
         b = cell_bucket_next(job.contacts, CELL_BUCKETS, b + 1)) {
        for (const Cell* entry = job.contacts[b]; entry != nullptr; entry = entry->next) {
            if (entry->layer != LAYER_MARK || entry->value != job.contact_gen) continue;
            int32_t ox = entry->x;
            int32_t oy = entry->y;
            cells_clear(LAYER_ALL, job.result, job.scratch_buckets);
            cells_copy(0, 0, 1, job.result, job.scratch_buckets, job.pattern_a, CELL_BUCKETS);
            // Where a B cell falls on an A cell the cell exists once, with B's value.
            cells_copy(coord_sub(0, ox), coord_sub(0, oy), 1, job.result, job.scratch_buckets,
                       job.pattern_b, CELL_BUCKETS);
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
