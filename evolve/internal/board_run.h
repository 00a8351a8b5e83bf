// The state of one board run: its parts (a board each, with what is known
// of its period), the ships taken off it and in flight, and the box of
// every place its cells have been. Private to evolve/: board_evolve
// (life_board.h) makes one per run, and the steps of a run (far_parts.h,
// leaving_ships.h, quiet_stretch.h, board_memo.h, result_period.h) take it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "bit_board.h"
#include "flying_ships.h"
#include "life_board.h"
#include "plane_geometry.h"

struct BoardStore;

// How often the edges of the board's box are looked at for a glider flying
// off.
inline constexpr int64_t EDGES_EVERY = 16;

// How often a board of several columns that does not repeat is looked at
// for a layout with no cell beside a column border, between snapshots.
inline constexpr int64_t REPHASE_EVERY = 4;

// Larger boards are not searched whole for gliders, nor split: the search
// costs more than it can save there.
inline constexpr size_t EXTRACT_MAX_CELLS = 4096;

// The board's window (words) at which ships other than lone gliders are
// first looked for; after each look, the next waits for twice the window.
inline constexpr int64_t SHIP_SEARCH_WINDOW = 256;

// One board of the run. Parts of a pattern that lie far apart each have a
// board of their own, so that what a generation computes follows what is
// there, not the box around it; two parts that come within reach of each
// other become one.
struct BoardPart {
    BitBoard board;
    // The board's window at which ships other than lone gliders are next
    // looked for.
    int64_t search_window = SHIP_SEARCH_WINDOW;
    // When a small board that does not repeat is next looked at whole, as
    // one ship (ships that met far from the rest, put on a board of their
    // own), and the wait after that.
    int64_t whole_look_at = 64;
    int64_t whole_look_every = 64;
    bool of_ships = false;         // made of ships put back where they met
    CellBox looked = EMPTY_BOX;    // the box at the last look
    // The board as it was at generation snapshot_t, taken since anything was
    // last taken off or put back, and the box of every generation since: the
    // board repeats with period p when generation snapshot_t + p matches it.
    BoardSnapshot snapshot;
    bool snapshot_valid = false;
    int64_t snapshot_t = 0;
    int64_t snapshot_until = 0;  // snapshot_t + jump_period_at(snapshot_t): a new one is taken from then
    CellBox since = EMPTY_BOX;
    // Once the board is found to repeat: its period, and the box of all its
    // generations over one period. 0 until then.
    int period = 0;
    CellBox cycle_box = EMPTY_BOX;
    // When the board is next looked at for borders next to its cells between
    // snapshots, and whether its snapshot was taken for such a move.
    int64_t rephase_at = 0;
    bool rephased = false;
    CellBox edges_looked = EMPTY_BOX;  // the box at the last look for gliders at its edges
};

// One run of board_evolve: every live cell is on a part's board or in a
// flying ship, never both.
struct BoardRun {
    const ShipCycle* gliders = glider_kinds();  // looked up once: they are looked at every generation
    std::vector<BoardPart> parts;
    std::vector<ShipCycle> kinds;   // ships other than gliders met in this run
    std::vector<FlyingShip> ships;  // flying or put back; only flying ones count, each at its own `at`
    // Pairs of flying ships that may yet come within reach of each other:
    // only these are checked before every generation. Every other pair was
    // found clear for ever when the later of its two was taken off.
    std::vector<std::pair<size_t, size_t>> watched;
    size_t flying = 0;
    // No flying ship is due to be compared with the parts before this
    // generation (the least check_at); 0 after anything that may change it.
    int64_t next_check = 0;
    // Every flying ship once, by its check_at (a heap of (check_at, ship),
    // least first; see due_ships): bring_back_near looks only at the ships
    // due, not at every ship flown off. Entries of ships put back, or given
    // a later check_at, are passed over.
    std::vector<std::pair<int64_t, size_t>> due;
    // Scratch of bring_back_near, kept for its storage.
    std::vector<std::pair<int64_t, size_t>> due_again;
    // Block b holds ships SHIP_BLOCK b to SHIP_BLOCK (b + 1) - 1, and group
    // g blocks SHIP_BLOCK g to SHIP_BLOCK (g + 1) - 1: each made once all of
    // its ships were taken off, and afresh after the ships are replaced.
    std::vector<ShipBlock> blocks;
    std::vector<ShipBlock> groups;
    // Every place a live cell has been during the run.
    CellBox reach = EMPTY_BOX;
    // Scratch of bring_back_near, kept for its storage.
    std::vector<std::pair<size_t, size_t>> back;
    // Cleared boards to take for new parts, and give back at the end; null
    // without a memo.
    std::vector<BoardStore>* stores = nullptr;
};

// Kind k of ship: below GLIDER_KINDS a glider's direction, else one met in
// this run.
inline const ShipCycle& kind_at(const BoardRun& run, size_t k) {
    return k < GLIDER_KINDS ? run.gliders[k] : run.kinds[k - GLIDER_KINDS];
}

inline const ShipCycle& kind_of(const BoardRun& run, const FlyingShip& s) {
    return kind_at(run, static_cast<size_t>(s.kind));
}

// A new empty part at the end of the run's parts, on a stored board when
// there is one.
BoardPart& new_part(BoardRun* run);

// A new part of the run holding `cells`, looked at from generation t.
void add_part(BoardRun* run, const std::vector<LivePoint>& cells, int64_t t);

// Gives the boards of the run's parts back to its stores, cleared.
void store_boards(BoardRun* run);

// Starts looking for a period afresh, from generation t: after the board was
// changed by hand.
void part_forget(BoardPart* part, int64_t t);

// Takes the part's snapshot of its board at generation t, whose box is `box`.
inline void snapshot_part(BoardPart* part, int64_t t, const CellBox& box) {
    board_snapshot(part->board, &part->snapshot);
    part->snapshot_valid = true;
    part->snapshot_t = t;
    part->snapshot_until = t + jump_period_at(t);
    part->since = box;
}

// Looks at generation t of the part's board, reached with nothing taken off
// or put back since the snapshot: finds the period once the board matches
// its snapshot, and takes a new snapshot when it did not repeat within
// jump_period_at(t) generations. Returns the period, 0 while none is known.
inline __attribute__((always_inline)) int part_period(BoardPart* part, int64_t t) {
    if (part->period > 0) return part->period;
    const CellBox box = board_box(part->board);
    if (part->snapshot_valid) {
        part->since = box_union(part->since, box);
        if (board_same_box(part->board, part->snapshot) && board_matches(part->board, part->snapshot)) {
            part->period = static_cast<int>(t - part->snapshot_t);
            part->cycle_box = part->since;
            return part->period;
        }
        if (t < part->snapshot_until) {
            // A board of several columns whose cells came next to a border
            // may have moved its borders into gaps again: looked at every
            // few generations, once between two snapshots taken as due, so
            // that a repeating board still meets its snapshot.
            if (part->rephased || t < part->rephase_at || part->board.live_w0 == part->board.live_w1) return 0;
            part->rephase_at = t + REPHASE_EVERY;
            if (!board_rephase(&part->board)) return 0;
            part->rephased = true;
            snapshot_part(part, t, box);
            return 0;
        }
    }
    // A new snapshot is where the board may take a better layout: one taken
    // before would not match it.
    board_recentre(&part->board);
    board_rephase(&part->board);
    part->rephased = false;
    snapshot_part(part, t, box);
    return 0;
}

// Moves every flying ship on to generation t.
void ships_to(BoardRun* run, int64_t t);

// Makes the run's due heap anew from the check_at of every flying ship.
void due_ships(BoardRun* run);

// The number of live cells of the run: its parts' and its flying ships'.
int64_t run_population(const BoardRun& run);

// The box of every live cell of the run, its ships moved on (ships_to) to
// the generation of its parts.
CellBox run_box(const BoardRun& run);
