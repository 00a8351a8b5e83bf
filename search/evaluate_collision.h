// What one assembled collision leaves behind.
//
// The collision is run to layer eval_gen. If it is then exactly A and B as each
// would have become alone, it is of class none. Otherwise the expected objects
// are taken out, the rest runs gen_after more generations and is searched for
// a period of 1 to 4 with its displacement.
#pragma once

#include <cstdint>
#include <vector>

#include "collide_contacts.h"
#include "collision.h"
#include "layer_period.h"
#include "shifted_cells.h"
#include "tiles_evolve.h"

// Evaluates the collision held in layer 1 of job.result (and nothing else),
// placed at the collision's contact offset; job.eval_gen is not 0. Changes
// only job.result and job.texts->result_text, to which the outcome's text
// points.
CollisionOutcome evaluate_collision(const CollisionJob& job, const Collision& collision);

// The patterns an evaluation compares with and takes out, as lists of cells,
// taken from a job's tables once for all its collisions.
struct EvaluationCells {
    std::vector<LivePoint> work_a, work_b;  // every cell of layer eval_gen of work_a, work_b
    struct Removal {
        bool wanted;
        std::vector<LivePoint> cells;  // every cell of its table, whatever its layer
        bool like_b;                   // placed like B, at minus the offset; else unshifted
    };
    Removal removals[4];  // A side, B side, test 1, test 2, in the order they are made
};

EvaluationCells evaluation_cells(const CollisionJob& job);

// Storage an evaluation reuses from one collision to the next.
struct EvaluationScratch {
    std::vector<LivePoint> cells;  // the collision being evaluated
    std::vector<LivePoint> start;  // the cells a run starts from, kept for the table
    std::vector<LivePoint> again;  // the collision run again, further on
    CellSet set;
    std::vector<uint64_t> picture;
    PeriodScratch period;
};

// evaluate_collision for the collision made of the distinct live cells
// *cells, held off the table; `sources` are evaluation_cells(job). The cells
// go to job.result only where a step needs the table (far out, a board too
// large, a picture too large); job.result is left with anything. *cells
// ends unspecified.
CollisionOutcome evaluate_collision_points(const CollisionJob& job, const EvaluationCells& sources,
                                           const Collision& collision, std::vector<LivePoint>* cells,
                                           EvaluationScratch* scratch);
