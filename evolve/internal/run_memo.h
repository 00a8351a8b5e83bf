// What earlier board runs of one search unit learnt, for the runs after them.
//
// A searcher meets the same reaction many times: the glider of one phase
// placed one cell on is the glider of the phase before, a generation later,
// so the collision it makes is the collision of that phase run on by a
// generation. Life is deterministic: two runs that reach the same cells
// (moved as a whole) go on the same way from there, and two runs that reach
// mirror images of each other stay mirror images. So the first few
// generations of each run, and a few later ones (memo_checkpoint), are
// noted by their cells; a later run that meets one of them, or its mirror
// image in a diagonal (x = y or x = -y), takes the earlier run's state from
// further on (moved or mirrored, and in its own generations) instead of
// stepping there again. A diagonal is a mirror that keeps a glider flying
// along it flying along it, so that the collisions of an object symmetric
// about it, with gliders from one direction, come in such pairs.
//
// What is kept of a run, its saved state, is either the state in which it
// jumped to its end (every part repeating, nothing ever to come near), or,
// for a run that never did, its state MEMO_TAIL generations before its end.
// Either reaches past the end of any run of as many generations that meets
// one of its first noted states: those lie within MEMO_EARLY generations of
// the start of both runs. A run that meets a state later than it was noted
// may find the saved state past its own end, and then steps on.
//
// Private to evolve/: the board engine (life_board.h) fills and reads it;
// callers hold it through tiles_evolve.h.
#pragma once

#include <cstdint>
#include <vector>

#include "bit_board.h"
#include "flying_ships.h"
#include "plane_geometry.h"

// States of generations 0 .. MEMO_EARLY of a run are looked up, and those
// of every MEMO_NOTE_EVERY-th generation among them noted: a run that meets
// another some generations later meets a noted state all the same.
inline constexpr int64_t MEMO_EARLY = 8;
inline constexpr int64_t MEMO_NOTE_EVERY = 2;
// Runs of one unit that reach the same state mostly reach it in the same
// generation (a glider that hits a pattern at the same place and time, from
// another lane or phase of approach, and leaves the same debris), later
// than MEMO_EARLY: the states of these generations are looked up and noted
// too.
inline constexpr int64_t MEMO_CHECKPOINTS[] = {32, 64};
// The first of MEMO_CHECKPOINTS after t, or INT64_MAX.
inline int64_t memo_next_checkpoint(int64_t t) {
    for (const int64_t c : MEMO_CHECKPOINTS) {
        if (c > t) return c;
    }
    return INT64_MAX;
}
// Whether t is one of MEMO_CHECKPOINTS.
inline bool memo_checkpoint(int64_t t) {
    return memo_next_checkpoint(t - 1) == t;
}
// States taller than this are not noted: large patterns meet their own
// states again less often, and cost more to note and to keep.
inline constexpr int64_t MEMO_MAX_ROWS = 32;
// A run that does not jump is saved this many generations before its end:
// at least MEMO_EARLY, so that a run meeting it is never past the state.
inline constexpr int64_t MEMO_TAIL = 8;
// Runs are saved only from this generation on: a saved state is then at
// least 16 generations on from the states of a run's start that lead to it
// (those within MEMO_EARLY), and stepping fewer costs less than keeping and
// taking a state.
inline constexpr int64_t MEMO_MIN_TIME = MEMO_EARLY + 16;
// The most memory (bytes, roughly) a memo holds; past it, it starts afresh.
inline constexpr int64_t MEMO_MAX_BYTES = int64_t{2} << 20;

// One board of a saved state: its cells (in RunMemo::cells), and when it
// repeats, its period and the box of its cycle (else period 0).
struct SavedPart {
    size_t cell0 = 0, cells = 0;
    int period = 0;
    CellBox cycle_box = EMPTY_BOX;
    bool of_ships = false;
};

// A run's state at generation `time`: its boards (RunMemo::parts), its ships
// (RunMemo::ships; flying or put back) and the pairs of them watched, the
// ship kinds other than gliders it met, and a box of every place its cells
// had been.
struct SavedRun {
    int64_t time = 0;
    size_t part0 = 0, parts = 0;
    size_t ship0 = 0, ships = 0;
    std::vector<ShipCycle> kinds;
    std::vector<std::pair<size_t, size_t>> watched;
    size_t flying = 0;
    CellBox reach = EMPTY_BOX;
};

// How a state met lies to the noted one: the same, or mirrored in the
// diagonal x = y, or in the other diagonal x = -y.
enum class MemoMirror { none, diagonal, anti_diagonal };

// A state met again: the saved run, how many generations on from the state
// it is, and how its coordinates map to those of the run that met it: cell
// (x, y) of the saved run is (x + dx, y + dy) there, mirrored in a
// diagonal first when `mirror` says so ((y, x) or (-y, -x)).
struct MemoHit {
    const SavedRun* saved = nullptr;
    int64_t ahead = 0;
    int64_t dx = 0, dy = 0;
    MemoMirror mirror = MemoMirror::none;
};

// The outlines of noted states are hashed to this many bits.
inline constexpr int MEMO_OUTLINE_BITS = 14;

// The storage of one board of a run and of its snapshot.
struct BoardStore {
    BitBoard board;
    BoardSnapshot snapshot;
};

// At most this many boards are kept in a memo's stores, each of at most
// this many words.
inline constexpr size_t MEMO_MAX_STORES = 4;
inline constexpr size_t MEMO_MAX_STORE_WORDS = size_t{1} << 15;

struct RunMemo {
    // A noted state: its rows of bits from the corner of its cells (rows
    // row0 .. row0 + height - 1 of `rows`), the corner in the saved run's
    // coordinates, and the generations from it to the saved run (while
    // pending: the generation it was noted at).
    struct Entry {
        uint64_t hash;
        size_t row0;
        int64_t height;
        LivePoint corner;
        int64_t ahead;
        size_t saved;
    };
    std::vector<Entry> entries;
    std::vector<uint64_t> rows;
    // Open addressing over entries: entry index + 1 below the upper half of
    // its hash, 0 for a free slot.
    std::vector<uint64_t> slots;
    std::vector<SavedRun> saved;
    std::vector<SavedPart> parts;
    std::vector<LivePoint> cells;
    std::vector<FlyingShip> ships;
    // The states the run now going noted, not yet given a saved run; their
    // rows are those of `rows` from pending_row0 on.
    std::vector<Entry> pending;
    size_t pending_row0 = 0;
    int64_t hits = 0;  // runs that took a saved state since the memo was cleared
    // Boards of finished runs, cleared, with their snapshots: the runs after
    // them take these instead of allocating their own.
    std::vector<BoardStore> stores;
    // A bit per hashed outline of the noted states (height, width, first
    // and last row): a state whose bit is clear was never noted, so its
    // mirror images need not be made to be looked up.
    uint64_t outlines[(size_t{1} << MEMO_OUTLINE_BITS) / 64] = {};
};

// Starts a run: forgets what an earlier run left pending, and everything
// once the memo holds more than MEMO_MAX_BYTES.
void memo_start(RunMemo* memo);

// The state of the run now going at generation t, `height` rows of bits
// from the corner of its cells, which is `corner`: true, with *hit set,
// when an earlier run noted it; otherwise noted when `note` is set.
bool memo_meet(RunMemo* memo, const uint64_t* rows, int64_t height, LivePoint corner, int64_t t, bool note,
               MemoHit* hit);

// Whether an earlier run noted the state of `height` rows (from the corner
// of its cells): then *hit holds its saved run and how far on it is, and
// *noted the corner the state was noted at (in the saved run's
// coordinates); the caller sets how they map.
bool memo_find(const RunMemo& memo, const uint64_t* rows, int64_t height, MemoHit* hit, LivePoint* noted);

// The bit of RunMemo::outlines for a state of `height` rows and `width`
// columns whose first and last rows are `first` and `last`.
inline uint64_t memo_outline_bit(int64_t height, int64_t width, uint64_t first, uint64_t last) {
    uint64_t h = static_cast<uint64_t>(height) << 32 ^ static_cast<uint64_t>(width);
    h = (h ^ first) * 0x9e3779b97f4a7c15ULL;
    h = (((h << 29) | (h >> 35)) ^ last) * 0xff51afd7ed558ccdULL;
    return h >> (64 - MEMO_OUTLINE_BITS);
}

// False when no state of `height` rows and `width` columns, whose first and
// last rows are `first` and `last`, was noted; true when one may have been.
// Inlined: every lookup of a mirror image asks first.
inline bool memo_may_hold(const RunMemo& memo, int64_t height, int64_t width, uint64_t first, uint64_t last) {
    const uint64_t bit = memo_outline_bit(height, width, first, last);
    return (memo.outlines[bit / 64] >> (bit % 64) & 1) != 0;
}

// Keeps `saved`, whose parts, cells and ships the caller appended to the
// memo's, for every state noted since the run started.
void memo_keep(RunMemo* memo, SavedRun saved);

// The run now going took `hit` at generation t: the states it noted before
// lead to the same saved run.
void memo_keep_hit(RunMemo* memo, const MemoHit& hit, int64_t t);

// Forgets the states noted since the run started.
void memo_drop(RunMemo* memo);

// Forgets everything.
void memo_clear(RunMemo* memo);
