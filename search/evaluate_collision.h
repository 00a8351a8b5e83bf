// What one assembled collision leaves behind.
//
// The collision is run to layer eval_gen. If it is then exactly A and B as each
// would have become alone, it is of class none. Otherwise the expected objects
// are taken out, the rest runs gen_after more generations and is searched for
// a period of 1 to max_period (PERIOD_MAX unless -maxper asks for up to
// PERIOD_LIMIT) with its displacement.
//
// The collision travels as a list of its live cells from start to end. A step
// puts the cells in the job's result table only where it has no form off the
// table: the block engine (tiles_evolve) where the board engine gives up, the
// period search by life_step for cells too large to picture, and the
// remainder's pattern line from a table for cells too large to picture.
#pragma once

#include <cstdint>
#include <vector>

#include "census_cache.h"
#include "collide_contacts.h"
#include "collision.h"
#include "layer_period.h"
#include "shifted_cells.h"
#include "tiles_evolve.h"

// One expected object the evaluation takes out of the collision.
struct Removal {
    bool wanted = false;           // asked for (-del1, -del2, -test1, -test2)
    std::vector<LivePoint> cells;  // every cell of its table, whatever its layer or value
    bool like_b = false;           // placed like B, at minus the offset; else unshifted
};

// The patterns an evaluation compares with and takes out, as lists of cells,
// taken from a job's tables once for all its collisions.
struct EvaluationCells {
    std::vector<LivePoint> work_a, work_b;  // every cell of layer eval_gen of work_a, work_b
    int64_t work_a_live = 0;                // the live cells among work_a (cells_count)
    int64_t work_b_live = 0;                // the same for work_b
    Removal removals[4];  // A side, B side, test 1, test 2, in the order they are made
};

EvaluationCells evaluation_cells(const CollisionJob& job);

// Storage an evaluation reuses from one collision to the next.
struct EvaluationScratch {
    CensusCache census;            // the censuses this worker took lately
    std::vector<LivePoint> cells;  // the collision being evaluated
    std::vector<LivePoint> start;  // the cells a run starts from, kept for the table
    std::vector<LivePoint> again;  // the collision run again, further on
    CellSet set;
    std::vector<uint64_t> picture;
    PeriodScratch period;
};

// The live cells of layer `layer` of tables.result, in walk order, into
// *cells: a collision that had to be assembled in the table.
void result_live_cells(const CollisionTables& tables, int32_t layer, std::vector<LivePoint>* cells);

// Evaluates the collision made of the distinct live cells *cells, placed at
// the collision's contact offset; job.settings->eval_gen is not 0; `sources`
// are evaluation_cells(job). Changes only *cells (left unspecified), the
// scratch, job.tables.result (left with anything) and
// job.tables.texts->result_text, to which the outcome's text points. The
// census (-census) is taken only of an outcome the filter admits: of any
// other it stays empty.
CollisionOutcome evaluate_collision(const CollisionJob& job, const EvaluationCells& sources,
                                    const Collision& collision, std::vector<LivePoint>* cells,
                                    EvaluationScratch* scratch);
