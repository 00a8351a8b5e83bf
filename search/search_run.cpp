#include "search_run.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "cell_table.h"
#include "collide_contacts.h"
#include "contacts.h"
#include "life_step.h"
#include "pattern_read.h"
#include "tiles_evolve.h"

namespace {

constexpr int N = CELL_BUCKETS;

// Advances the single generation held in layer g to layer g + 1.
void advance(int32_t g, Cell* table[], int n) {
    life_step(g, table, n);
    cells_clear(g, table, n);
}


// The tables of one run, owned by search_run for its whole length. The
// contact run works on its own copies of A and B, so that the copies brought
// to the evaluation generation can be kept: work_a for every B and phase of
// its A, work_b for every contact generation of its phase. Their cells are
// only counted, compared and subtracted, so how they were advanced, and the
// order they stand in, changes nothing.
struct RunTables {
    CellTable pattern_a, pattern_b, contact_a, contact_b, work_a, work_b, contacts, result, test1,
        test2;
};

// Brings a copy of layer 1 of `pattern` to layer eval_gen of `work`.
void advance_copy(const CellTable& pattern, int32_t eval_gen, CellTable& work, int buckets) {
    cells_clear(LAYER_ALL, work.bucket, buckets);
    cells_copy(0, 0, 1, work.bucket, buckets, pattern.bucket, N);
    tiles_evolve(1, coord_sub(eval_gen, 1), work.bucket, buckets);
}

// Which A, B and phase a phase search is for; numbered from 1.
struct PhasePlace {
    int64_t a_index, b_index;
    int32_t phase;
};

// One phase of one A and B: the contact run, then every contact generation
// of the window. work_a_ready says whether work_a already holds A at eval_gen.
// Stops early when a write to the sink fails.
void search_phase(const SearchSettings& s, const PhasePlace& place, RunTables& t,
                  bool* work_a_ready, int scratch, CollisionTexts& texts, OutputSink* sink,
                  CutNote* cuts) {
    Cell** contact_a = t.contact_a.bucket;
    Cell** contact_b = t.contact_b.bucket;
    cells_copy(0, 0, -1, contact_a, N, t.pattern_a.bucket, N);
    cells_copy(0, 0, 1, contact_b, N, t.pattern_b.bucket, N);
    cells_clear(LAYER_ALL, t.contacts.bucket, N);

    // Every generation from 1 is recorded whatever contact_first is, so an
    // offset counts for a generation only if its zones did not meet earlier.
    for (int32_t g = 1; g < s.contact_last; ++g) {
        contacts_record(g, contact_a, contact_b, t.contacts.bucket, N);
        advance(g, contact_a, N);
        advance(g, contact_b, N);
    }
    int32_t horizon = s.contact_last >= 2 ? s.contact_last : 1;
    contacts_record(horizon, contact_a, contact_b, t.contacts.bucket, N);
    cells_clear(LAYER_ALL, contact_a, N);
    cells_clear(LAYER_ALL, contact_b, N);

    if (s.eval_gen != 0 && s.contact_first <= s.contact_last) {
        if (!*work_a_ready) advance_copy(t.pattern_a, s.eval_gen, t.work_a, scratch);
        *work_a_ready = true;
        advance_copy(t.pattern_b, s.eval_gen, t.work_b, scratch);
    }
    // The copies stay as they are for the whole window.
    int64_t live_a = 0, live_b = 0;
    if (s.eval_gen != 0 && s.contact_first <= s.contact_last) {
        live_a = cells_count(t.work_a.bucket, scratch, s.eval_gen);
        live_b = cells_count(t.work_b.bucket, scratch, s.eval_gen);
    }
    for (int64_t tc = s.contact_first; tc <= s.contact_last && !sink_failed(*sink); ++tc) {
        CollisionJob job{place.a_index,
                         place.b_index,
                         place.phase,
                         static_cast<int32_t>(tc),
                         s.eval_gen,
                         s.delete_a,
                         s.delete_b,
                         s.synch,
                         s.gen_after,
                         t.pattern_a.bucket,
                         t.pattern_b.bucket,
                         t.contacts.bucket,
                         t.result.bucket,
                         t.work_a.bucket,
                         t.work_b.bucket,
                         s.test1_file != nullptr ? t.test1.bucket : nullptr,
                         s.test2_file != nullptr ? t.test2.bucket : nullptr,
                         &texts,
                         &s.filter,
                         &s.format,
                         cuts,
                         scratch,
                         live_a,
                         live_b};
        collide_contacts(job, sink);
    }
}

}  // namespace

SearchEnd search_run(const SearchSettings& s, OutputSink* sink, PatternError* error,
                     CutNote* cuts) {
    RunTables* tables = new RunTables{};
    CollisionTexts* texts = new CollisionTexts{};
    RunTables& t = *tables;

    // The run stops at the first failure to read a file or to write a line.
    bool read_failed = false;
    auto next = [&](PatternStream* stream, Cell* table[]) {
        const PatternRead read = pattern_next(stream, table, N, error);
        read_failed = read_failed || read == PATTERN_FAILED;
        return read == PATTERN_GOT && !sink_failed(*sink);
    };
    int scratch = 0;  // bucket count the scratch tables were last filled with
    PatternStream* stream_a = pattern_open(s.file_a, error);
    read_failed = stream_a == nullptr;
    int64_t a_index = 0;
    while (!read_failed && next(stream_a, t.pattern_a.bucket)) {
        ++a_index;
        bool work_a_ready = false;
        const int64_t cells_a = cells_count(t.pattern_a.bucket, N, 1);
        PatternStream* stream_b = pattern_open(s.file_b, error);
        read_failed = stream_b == nullptr;
        int64_t b_index = 0;
        while (!read_failed && next(stream_b, t.pattern_b.bucket)) {
            ++b_index;
            const int wanted = scratch_buckets(cells_a + cells_count(t.pattern_b.bucket, N, 1));
            if (wanted != scratch) {
                // Tables filled with another bucket count are emptied whole.
                for (CellTable* table : {&t.work_a, &t.work_b, &t.result, &t.test1, &t.test2}) {
                    cells_clear(LAYER_ALL, table->bucket, N);
                }
                work_a_ready = false;
                scratch = wanted;
            }
            // Read afresh for every B, so test2 starts again at its first generation.
            for (const auto& [path, table] : {std::pair{s.test1_file, t.test1.bucket},
                                              std::pair{s.test2_file, t.test2.bucket}}) {
                if (path != nullptr && !read_failed) {
                    read_failed = !pattern_read_first(path, table, scratch, error);
                }
            }
            for (int64_t k = 1; k <= s.phases && !read_failed && !sink_failed(*sink); ++k) {
                const PhasePlace place{a_index, b_index, static_cast<int32_t>(k)};
                search_phase(s, place, t, &work_a_ready, scratch, *texts, sink, cuts);
                int32_t layer = static_cast<int32_t>(k);
                advance(layer, t.pattern_b.bucket, N);
                if (s.test2_file != nullptr) advance(layer, t.test2.bucket, scratch);
            }
        }
        pattern_close(stream_b);
    }
    pattern_close(stream_a);

    for (CellTable* table : {&t.pattern_a, &t.pattern_b, &t.contact_a, &t.contact_b, &t.work_a,
                             &t.work_b, &t.contacts, &t.result, &t.test1, &t.test2}) {
        cells_clear(LAYER_ALL, table->bucket, N);
    }
    delete texts;
    delete tables;
    if (read_failed) return SEARCH_READ_FAILED;
    return sink_failed(*sink) ? SEARCH_WRITE_FAILED : SEARCH_DONE;
}
