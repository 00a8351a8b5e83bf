// The collisions of one contact generation, from placement to report line.
//
// For every offset of the contact table whose first contact generation is the
// job's, in the table's walk order, one Collision goes through four steps:
// assembly (A and B placed together in `result`, A unshifted, B shifted by
// minus the offset, and the placement rendered as its pattern line),
// evaluation (when eval_gen is not 0), the filter, and the write to the sink.
#pragma once

#include <atomic>
#include <cstdint>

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

// The two text buffers of a search, rewritten for every collision.
struct CollisionTexts {
    char collision_text[PATTERN_TEXT_SIZE];  // pattern line of the assembled collision
    char result_text[PATTERN_TEXT_SIZE];     // pattern line of what it leaves, or "not_shown"
};

struct EvaluationScratch;

// One contact generation's work, filled by the run loop and passed by value.
// The callee owns none of it; it changes only `result` and `texts`.
// pattern_a, pattern_b and contacts have CELL_BUCKETS buckets, the others
// scratch_buckets.
struct CollisionJob {
    int64_t a_index;      // A's place in its file, from 1
    int64_t b_index;      // B's place in its file, from 1
    int32_t phase;        // B's phase, from 1
    int32_t contact_gen;  // only offsets first met at this generation are built
    int32_t eval_gen;     // 0: print collision lines only; else evaluate at this layer
    bool delete_a;        // remove A (placed unshifted) before classifying
    bool delete_b;        // remove B (placed at minus the offset) before classifying
    bool synch;           // removals use work_a/work_b (true) or pattern_a/pattern_b
    int32_t gen_after;    // generations run after the removals
    int32_t max_period;   // the longest period the classification looks for
    Cell** pattern_a;     // A as read, layer 1
    Cell** pattern_b;     // B at the phase searched, in one layer
    Cell** contacts;      // offsets of A and B at this phase, LAYER_MARK cells
    Cell** result;        // scratch table, emptied for every collision
    Cell** work_a;        // eval_gen != 0: A advanced to layer eval_gen only
    Cell** work_b;        // eval_gen != 0: B advanced to layer eval_gen only, unshifted
    Cell** test1;         // extra pattern removed, placed like A; null when not asked for
    Cell** test2;         // extra pattern removed, placed like B; null when not asked for
    CollisionTexts* texts;
    const ReportFilter* filter;
    const ReportFormat* format;  // format->where: corners are found for the report
    CutNote* cuts;               // notes the first line written with a cut pattern line
    const std::atomic<bool>* stop;  // set: no further collision is begun
    int64_t* built;                 // counts the collisions built
    // With keys wanted: A's and B's cells at the contact generation, each
    // evolved alone (B unshifted), and scratch for the key; else null.
    const std::vector<LivePoint>* contact_a_cells;
    const std::vector<LivePoint>* contact_b_cells;
    std::vector<LivePoint>* key_scratch;
    int scratch_buckets;  // bucket count of result, work_a, work_b, test1 and test2
    int64_t work_a_live;  // eval_gen != 0: the live cells of work_a's layer eval_gen
    int64_t work_b_live;  // eval_gen != 0: the same for work_b
    // What the unit's evaluations so far learnt of their runs (tiles_evolve.h);
    // null: none is kept.
    RunMemo* memo = nullptr;
    // Storage the collisions are built and evaluated in (evaluate_collision.h),
    // kept from job to job for its capacity; null: the job makes its own.
    EvaluationScratch* evaluation = nullptr;
};

// Builds, evaluates when asked, filters and writes every collision of
// job.contact_gen, in the contact table's order. Bare collision lines
// (eval_gen 0) are not flushed one by one; report lines are. Stops at the
// first write that fails (sink_failed), or once *job.stop is set.
void collide_contacts(const CollisionJob& job, OutputSink* sink);
