#include "search_run.h"

#include <cstdint>
#include <initializer_list>

#include "cell_table.h"
#include "collide_contacts.h"
#include "contacts.h"
#include "life_step.h"
#include "pattern_text.h"

namespace {

constexpr int N = CELL_BUCKETS;

// Advances the single generation held in layer g to layer g + 1.
void advance(int32_t g, Cell* table[]) {
    life_step(g, table, N);
    cells_clear(g, table, N);
}

// Reads the first pattern of `path` into the table and closes the file.
void read_first(const char* path, Cell* table[]) {
    PatternStream* stream = pattern_read(path, nullptr, table, N);
    if (stream != nullptr) pattern_close(stream);
}

// The tables of one run, owned by search_run for its whole length.
struct RunTables {
    CellTable pattern_a, pattern_b, work_a, work_b, contacts, result, test1, test2;
};

// One phase of one A and B: the contact run, then every contact generation
// of the window. Both working tables end empty.
void search_phase(const SearchSettings& s, RunTables& t, CollisionTexts& texts) {
    Cell** work_a = t.work_a.bucket;
    Cell** work_b = t.work_b.bucket;
    cells_copy(0, 0, -1, work_a, N, t.pattern_a.bucket, N);
    cells_copy(0, 0, 1, work_b, N, t.pattern_b.bucket, N);
    cells_clear(LAYER_ALL, t.contacts.bucket, N);

    // Every generation from 1 is recorded whatever contact_first is, so an
    // offset counts for a generation only if its zones did not meet earlier.
    for (int32_t g = 1; g < s.contact_last; ++g) {
        contacts_record(g, work_a, work_b, t.contacts.bucket, N);
        advance(g, work_a);
        advance(g, work_b);
    }
    int32_t horizon = s.contact_last >= 2 ? s.contact_last : 1;
    contacts_record(horizon, work_a, work_b, t.contacts.bucket, N);

    for (int64_t tc = s.contact_first; tc <= s.contact_last; ++tc) {
        if (s.eval_gen != 0) {
            cells_clear(LAYER_ALL, work_a, N);
            cells_clear(LAYER_ALL, work_b, N);
            cells_copy(0, 0, 1, work_a, N, t.pattern_a.bucket, N);
            cells_copy(0, 0, 1, work_b, N, t.pattern_b.bucket, N);
            for (int32_t g = 1; g < s.eval_gen; ++g) {
                advance(g, work_a);
                advance(g, work_b);
            }
        }
        CollisionJob job{static_cast<int32_t>(tc),
                         s.eval_gen,
                         s.delete_a,
                         s.delete_b,
                         s.synch,
                         s.gen_after,
                         t.pattern_a.bucket,
                         t.pattern_b.bucket,
                         t.contacts.bucket,
                         t.result.bucket,
                         work_a,
                         work_b,
                         s.test1_file != nullptr ? t.test1.bucket : nullptr,
                         s.test2_file != nullptr ? t.test2.bucket : nullptr,
                         &texts};
        collide_contacts(job);
    }
    cells_clear(LAYER_ALL, work_a, N);
    cells_clear(LAYER_ALL, work_b, N);
}

}  // namespace

void search_run(const SearchSettings& s) {
    RunTables* tables = new RunTables{};
    CollisionTexts* texts = new CollisionTexts{};
    RunTables& t = *tables;

    PatternStream* stream_a = pattern_read(s.file_a, nullptr, t.pattern_a.bucket, N);
    while (stream_a != nullptr) {
        PatternStream* stream_b = pattern_read(s.file_b, nullptr, t.pattern_b.bucket, N);
        while (stream_b != nullptr) {
            // Read afresh for every B, so test2 starts again at its first generation.
            if (s.test1_file != nullptr) read_first(s.test1_file, t.test1.bucket);
            if (s.test2_file != nullptr) read_first(s.test2_file, t.test2.bucket);
            for (int64_t k = 1; k <= s.phases; ++k) {
                search_phase(s, t, *texts);
                int32_t layer = static_cast<int32_t>(k);
                advance(layer, t.pattern_b.bucket);
                if (s.test2_file != nullptr) advance(layer, t.test2.bucket);
            }
            stream_b = pattern_read(nullptr, stream_b, t.pattern_b.bucket, N);
        }
        stream_a = pattern_read(nullptr, stream_a, t.pattern_a.bucket, N);
    }

    for (CellTable* table : {&t.pattern_a, &t.pattern_b, &t.work_a, &t.work_b, &t.contacts,
                             &t.result, &t.test1, &t.test2}) {
        cells_clear(LAYER_ALL, table->bucket, N);
    }
    delete texts;
    delete tables;
}
