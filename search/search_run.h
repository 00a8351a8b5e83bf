// The collision searcher's run: the units of the search, in order, on one
// thread or many, with their lines written in unit order.
//
// A unit is one pattern A of file_a with one pattern B of file_b (the file
// re-opened for every A), numbered from 1 in output order: A, then B. Every
// unit runs on its own (search_unit.h), so the output of any number of
// threads, and of any split of the units into contiguous slices run one
// after the other, is byte for byte that of one thread running all units;
// so is that of pieces of a unit run at once and put out in order.
// With -distinct the units' lines pass, in that order, one DistinctStage
// (distinct_stage.h): the first line of each key within the run is kept.
#pragma once

#include <atomic>
#include <cstdint>

#include "collision.h"
#include "output_sink.h"
#include "pattern_read.h"
#include "search_settings.h"

enum SearchEnd {
    SEARCH_DONE,          // every unit asked for was written
    SEARCH_READ_FAILED,   // a pattern file could not be opened or read: see report.error
    SEARCH_WRITE_FAILED,  // a write to the sink failed: see sink->error
    SEARCH_STOPPED,       // *stop was set: the units before report.next_unit are written
};

struct SearchReport {
    PatternError error;         // why the read failed
    int64_t first_unit = 1;     // the first unit asked for
    int64_t last_unit = 0;      // the last unit asked for; 0 when not known
    int64_t next_unit = 1;      // every unit from first_unit up to this one, excluded, is written
    int64_t next_unit_lines_out = 0;  // and this many first lines of next_unit, cut short
    int64_t collisions = 0;     // collisions built in the units written
    int64_t distinct_lines = 0;  // with -distinct: the lines written, every one of another key
};

// Runs the search with settings whose eval_gen is already adjusted for base0,
// writing the lines of every unit asked for (-units, -shard) to the sink.
// On several threads a unit's collisions are cut into pieces (search_unit.h)
// that the workers take as they free up; a piece's lines go out only when
// every earlier piece's are, flushed after each piece: at once, or, for a
// piece whose lines pass a megabyte, in whole lines as they come once its
// turn has come. Stops at the first file that cannot be opened or read, at
// the first failed write, or soon after *stop is set (within a collision,
// or a second when a collision does not end: its workers are then left
// running, and the caller must end the process without waiting for them,
// with _Exit); the units written before stay written, whole. With settings.progress a line
// on standard error says how far it is, at most once a second.
SearchEnd search_run(const SearchSettings& settings, OutputSink* sink,
                     const std::atomic<bool>* stop, SearchReport* report);

// The number of units of the run: patterns in file_a times patterns in
// file_b. False, with *error set, when a file cannot be read.
bool search_count_units(const SearchSettings& settings, int64_t* units, PatternError* error);

// The units of slice k of n (1 <= k <= n) of `units`: contiguous, in order,
// sizes differing by at most one. *first > *last for an empty slice.
void search_shard_range(int64_t units, int32_t k, int32_t n, int64_t* first, int64_t* last);

// The processors this process may run on (its affinity mask), at least 1.
int search_processors();

// Threads beyond THREADS_PER_PROCESSOR a processor add memory and no speed.
inline constexpr int THREADS_PER_PROCESSOR = 4;

// The threads a run of -threads `asked` (0: not given) works on: the
// processors when not given, else at most THREADS_PER_PROCESSOR a
// processor. Workers start only while work waits that no other takes, so
// a run of little work starts fewer.
int search_threads(int asked);
