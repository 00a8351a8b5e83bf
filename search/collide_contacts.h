// The collisions of one contact generation, from placement to report line.
//
// For every offset of the contact table whose first contact generation is the
// job's, in the table's walk order, one Collision goes down one path:
// placement (A unshifted, B shifted by minus the offset, as a list of live
// cells), its pattern line, evaluation (when eval_gen is not 0: evolution,
// the no-interaction check, the removals, the period search, the remainder's
// text), the filter, and the write to the sink. The cells reach a table
// only where a step has no form off the table; each such place says why.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>

#include <unordered_set>
#include <string>
#include <unordered_set>
#include <vector>

#include "cell_table.h"
#include "collision_key.h"
#include "output_sink.h"
#include "pattern_text.h"
#include "report_result.h"
#include "tiles_evolve.h"

// The tables whose cell order nothing printed depends on (`result`, the
// copies brought to the evaluation generation and the test patterns) are only
// counted, compared, subtracted and rendered, so they may use fewer buckets:
// walking them is then cheap. Every table whose walk order decides the output
// order (the patterns, the contact run's copies, the contact table) keeps
// CELL_BUCKETS.
inline constexpr int SCRATCH_BUCKETS_MIN = 128;

// Buckets for the scratch tables of a collision of patterns with `cells`
// cells in all: a few cells a chain, at most CELL_BUCKETS.
int scratch_buckets(int64_t cells);

// The two texts of a search, rewritten for every collision and kept from one
// to the next for their capacity: a line longer than any before is the only
// one that allocates.
struct CollisionTexts {
    std::string collision_text;  // pattern line of the assembled collision
    std::string result_text;     // pattern line of what it leaves, or "not_shown"
};

struct EvaluationScratch;

// What the run asks of every collision: made once from the command line,
// shared by every job of the run and never changed.
struct CollisionSettings {
    int32_t eval_gen = 0;      // 0: print collision lines only; else evaluate at this layer
    bool delete_a = false;     // remove A (placed unshifted) before classifying
    bool delete_b = false;     // remove B (placed at minus the offset) before classifying
    bool synch = true;         // removals use work_a/work_b (true) or pattern_a/pattern_b
    int32_t gen_after = 0;     // generations run after the removals
    int32_t max_period = 0;    // the longest period the classification looks for
    const ReportFilter* filter = nullptr;
    const ReportFormat* format = nullptr;  // format->where: corners are found for the report
};

// The tables and scratch of one worker, lent to a job. pattern_a, pattern_b
// and contacts have CELL_BUCKETS buckets, the others scratch_buckets. The job
// reads the tables and changes only result, texts and the scratch.
struct CollisionTables {
    Cell** pattern_a = nullptr;  // A as read, layer 1
    Cell** pattern_b = nullptr;  // B at the phase searched, in one layer
    Cell** contacts = nullptr;   // offsets of A and B at this phase, LAYER_MARK cells
    // The cells of `contacts` of the job's contact generation, in its walk
    // order (contacts_by_generation); null: the job picks them out itself.
    const std::vector<const Cell*>* generation_contacts = nullptr;
    Cell** result = nullptr;     // scratch table; what it holds on entry does not matter
    Cell** work_a = nullptr;     // eval_gen != 0: A advanced to layer eval_gen only
    Cell** work_b = nullptr;     // eval_gen != 0: B advanced to layer eval_gen only, unshifted
    Cell** test1 = nullptr;      // extra pattern removed, placed like A; null when not asked for
    Cell** test2 = nullptr;      // extra pattern removed, placed like B; null when not asked for
    int scratch_buckets = CELL_BUCKETS;  // bucket count of result, work_a, work_b, test1 and test2
    CollisionTexts* texts = nullptr;
    // With keys wanted: A's and B's cells at the contact generation, each
    // evolved alone (B unshifted), and scratch for the key; else null.
    const std::vector<LivePoint>* contact_a_cells = nullptr;
    const std::vector<LivePoint>* contact_b_cells = nullptr;
    std::vector<LivePoint>* key_scratch = nullptr;
    // What the unit's evaluations so far learnt of their runs (tiles_evolve.h);
    // null: none is kept.
    RunMemo* memo = nullptr;
    // Storage the collisions are built and evaluated in (evaluate_collision.h),
    // kept from job to job for its capacity; null: the job makes its own.
    EvaluationScratch* evaluation = nullptr;
    // With -distinct: keys of lines that go out before this job's (its own
    // as it writes them); null without -distinct.
    std::unordered_set<LineKey, LineKeyHash>* unit_keys = nullptr;
};

// Where a job's lines and counts go, and what tells it to stop.
struct CollisionOutput {
    OutputSink* sink = nullptr;
    int64_t* built = nullptr;              // counts the collisions built
    const std::atomic<bool>* stop = nullptr;  // set: no further collision is begun
    // When set, also counts the collisions built, in batches of a few and
    // the rest when the job ends, for other threads to read as it runs.
    std::atomic<int64_t>* ran = nullptr;
};

// One contact generation's work, filled by the run loop and passed by value.
// The callee owns none of it.
struct CollisionJob {
    int64_t a_index = 0;      // A's place in its file, from 1
    int64_t b_index = 0;      // B's place in its file, from 1
    int32_t phase = 0;        // B's phase, from 1
    int32_t orientation = 0;  // B's orientation, 1..8 (orientations.h); 0 without -orient
    int32_t contact_gen = 0;  // only offsets first met at this generation are built
    // Of those offsets, in walk order, the first offset_skip are passed over
    // and at most offset_count built: a piece of the generation's work.
    int64_t offset_skip = 0;
    int64_t offset_count = INT64_MAX;
    const CollisionSettings* settings = nullptr;
    CollisionTables tables;
    CollisionOutput output;
};

// Builds, evaluates when asked, filters and writes to job.output.sink every
// collision of job.contact_gen (of its run of offsets), in the contact
// table's order. With -distinct a collision whose line the stage would drop
// is neither evaluated nor written: one whose key is in
// *job.tables.unit_keys, or, once the buffer's turn has come (the sink's spill says so), one whose key has passed the
// spill's stage. Bare collision
// lines (eval_gen 0) are not flushed one by one; report lines are. Stops at
// the first write that fails (sink_failed), or once *job.output.stop is set.
void collide_contacts(const CollisionJob& job);
