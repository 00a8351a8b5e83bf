// One unit of the search: every collision of one pattern A with one pattern
// B, over B's orientations (-orient, each in turn), every phase of B and
// every contact generation of the window; with -afar only those the two,
// coming from a distance, can make (past_contacts.h).
//
// A unit's lines depend on its patterns and the settings alone: it starts
// from emptied tables, rebuilds A, B and the test patterns in them in the
// order the reader filled them, and carries nothing over to the next unit.
// So units can run in any order, on any thread, and their lines, put out in
// unit order, are those of one run from start to end.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "cell_table.h"
#include "collide_contacts.h"
#include "collision.h"
#include "output_sink.h"
#include "search_settings.h"

// A pattern as the reader left it in a table: its cells in the table's walk
// order. Put back in that order into an empty table of the same bucket
// count, they stand in every chain as they stood, so every later walk is the
// same.
struct PatternCells {
    struct Entry {
        int32_t x, y, layer, value;
    };
    std::vector<Entry> cells;
};

// The cells of a table in walk order.
PatternCells pattern_cells_take(Cell* const table[], int n);

// Puts the cells into a table (emptied first) in their order.
void pattern_cells_put(const PatternCells& pattern, Cell* table[], int n);

struct SearchUnit {
    int64_t number;               // the unit's place in the run, from 1
    int64_t a_index, b_index;     // A's and B's places in their files, from 1
    const PatternCells* a;        // A as read
    const PatternCells* b;        // B as read
    const PatternCells* test1;    // -test1's pattern as read; null without -test1
    const PatternCells* test2;    // -test2's pattern as read; null without -test2
};

// The tables and buffers a unit works in, kept by one worker for all the
// units it runs, so that their memory is reused; each unit empties them.
struct UnitTables;
UnitTables* unit_tables_new();
void unit_tables_free(UnitTables* tables);

// Runs the unit, writing its lines to the sink and counting in *built the
// collisions built. Stops early when a write fails or *stop becomes true
// (checked between collisions); returns whether it ran to its end: the
// whole of its plan (below) as one piece.
bool unit_run(const SearchSettings& settings, const SearchUnit& unit, UnitTables* tables,
              OutputSink* sink, const std::atomic<bool>* stop, int64_t* built);

// A unit made ready to run in pieces: its orientations and phases chosen,
// the contact run of every phase done and the copies at eval_gen made. The
// unit's collisions are numbered from 0 in output order (orientation, phase,
// contact generation, the contact table's walk order); a piece is a run of
// them, and the pieces' lines, put out in order, are the unit's lines. A
// plan is only read once made, so any number of threads may run its pieces
// at once, each in its own tables.
struct UnitPlan;
UnitPlan* unit_plan_new(const SearchSettings& settings, const SearchUnit& unit);
void unit_plan_free(UnitPlan* plan);

// The number of collisions of the unit.
int64_t unit_plan_size(const UnitPlan& plan);

// Runs collisions first to first + count - 1 of the plan (those that exist)
// in the worker's tables, as unit_run does the whole unit: into the sink,
// counting in *built; false when it stopped early. With -distinct it skips
// only keys of its own lines, of pieces of the unit run before in these
// tables that go out before it, or out before its turn (collide_contacts.h).
// With `ran`, the collisions built are added to it as well, a few at a
// time, for others to read while the piece runs.
bool unit_piece_run(const SearchSettings& settings, const UnitPlan& plan, int64_t first, int64_t count,
                    UnitTables* tables, OutputSink* sink, const std::atomic<bool>* stop, int64_t* built,
                    std::atomic<int64_t>* ran = nullptr);
