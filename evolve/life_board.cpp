#include "life_board.h"

#include <algorithm>
#include <vector>

#include "bit_board.h"
#include "board_memo.h"
#include "board_run.h"
#include "far_parts.h"
#include "flying_ships.h"
#include "leaving_ships.h"
#include "quiet_stretch.h"
#include "result_period.h"
#include "run_memo.h"

// A run of board_evolve is a loop over generations, each a few named steps:
// the memo is asked (and may take the run far on), the parts step (one
// generation, or a quiet stretch of them), parts grown too large are split
// or the run gives up, the run jumps to its end once every part repeats and
// nothing can reach one, and every EDGES_EVERY generations ships flying off
// are taken off. Each step lives with its concept: board_run.h (the run's
// record), quiet_stretch.h, far_parts.h, leaving_ships.h, board_memo.h and
// result_period.h.

namespace {

// Words a board would need for the cells of `b`: rows times columns, with a
// column to spare for a box that straddles a column border.
int64_t spread_window(const CellBox& b) {
    return (b.max_y - b.min_y + 1) * ((b.max_x - b.min_x) / 64 + 2);
}

CellBox grown_box(const CellBox& b, int64_t by) {
    return CellBox{b.min_x - by, b.min_y - by, b.max_x + by, b.max_y + by};
}

// Puts `cells` (whose box is `start`) on the run's first parts: one, or one
// for each group where cells spread wider than a board may cover lie far
// apart. False when a board cannot hold them: the block engine runs them
// before any board is made.
bool start_parts(BoardRun* run, const std::vector<LivePoint>& cells, const CellBox& start) {
    std::vector<std::vector<LivePoint>> groups;
    if (spread_window(start) > BOARD_MAX_WINDOW) groups = far_groups(cells);
    if (groups.empty()) {
        if (spread_window(start) > BOARD_MAX_WINDOW) return false;
        add_part(run, cells, 0);
    }
    for (const std::vector<LivePoint>& g : groups) {
        CellBox box = EMPTY_BOX;
        for (const LivePoint& p : g) box = box_union(box, point_box(p));
        if (spread_window(box) > BOARD_MAX_WINDOW) return false;
        add_part(run, g, 0);
    }
    return true;
}

// The memo's step at generation *t of a run of `generations`: looks the
// run's state up where the memo notes states, and notes it there. Returns
// true when the run took an earlier run's state, *t moved on to it. Sets
// *kept once the run has taken a state or kept its own: it then notes no
// more.
bool use_memo(RunMemo* memo, BoardRun* run, int64_t* t, int64_t generations, bool* kept) {
    const bool look = *t <= MEMO_EARLY || memo_checkpoint(*t);
    const bool tail = *t == generations - MEMO_TAIL;
    if (!look && !tail) return false;
    MemoHit hit;
    if (look && memo_meet_run(memo, *run, *t, &hit) && *t + hit.ahead <= generations &&
        restore_run(run, *memo, hit, *t + hit.ahead)) {
        // What this run noted leads to the saved run too, but mirrored it is
        // not as noted.
        if (hit.mirror != MemoMirror::none) {
            memo_drop(memo);
        } else {
            memo_keep_hit(memo, hit, *t);
        }
        *t += hit.ahead;
        *kept = true;
        ++memo->hits;
        return true;
    }
    if (tail && *t >= MEMO_MIN_TIME) {
        memo_keep_run(memo, *run, *t, false);
        *kept = true;
    }
    return false;
}

// Steps the run on from generation t: a quiet stretch where one may be
// taken, else one generation with the checks before it. Returns the
// generation reached.
int64_t step_run(BoardRun* run, int64_t t, int64_t generations, bool noting) {
    const int64_t quiet_until = quiet_end(*run, t, generations, noting);
    if (quiet_until > t + 1) return quiet_stretch(run, t, quiet_until);
    step_generation(run, t);
    return t + 1;
}

// Brings every part back within BOARD_MAX_WINDOW at generation t: ships
// flown apart, or parts gone far apart, are the usual cause, so they are
// taken off or split first. False when a part stays too large: the run
// gives up.
bool fit_parts(BoardRun* run, int64_t t) {
    size_t k = 0;
    while (k < run->parts.size()) {
        BoardPart& part = run->parts[k];
        if (board_window(part.board) <= BOARD_MAX_WINDOW) {
            ++k;
            continue;
        }
        take_off_ships(run, &part, t);
        part_forget(&part, t);
        // Split, part k is gone and its groups are the last parts: the part
        // now at k is looked at next.
        if (split_part(run, k, t)) continue;
        if (board_window(run->parts[k].board) > BOARD_MAX_WINDOW) return false;
        ++k;
    }
    return true;
}

// Whether every part repeats at generation t. Every part is looked at, as
// each generation must be for its period to be found.
bool every_part_repeats(BoardRun* run, int64_t t) {
    bool periodic = true;
    for (BoardPart& part : run->parts) periodic = part_period(&part, t) > 0 && periodic;
    return periodic;
}

// Runs every part on to the same phase of its cycle `left` generations on
// (the ships fly on unlooked at): the run's end, once nothing can reach a
// part.
void jump_to_end(BoardRun* run, int64_t left) {
    for (BoardPart& part : run->parts) {
        for (int64_t i = 0; i < left % part.period; ++i) board_step(&part.board);
    }
}

// The look at the edges of every part at generation t: the reach grows by
// what the cells can spread to until the next look, and ships flying off
// are taken off.
void look_at_edges(BoardRun* run, int64_t t) {
    for (BoardPart& part : run->parts) {
        // A cell lives next to a cell of the generation before, so every
        // cell until the next look lies this close to the box.
        const CellBox box = board_box(part.board);
        if (!box_empty(box)) run->reach = box_union(run->reach, grown_box(box, EDGES_EVERY));
        bool taken = false;
        // A board grown to twice its size since the last look may hold
        // ships of other kinds flying off, looked for before the gliders,
        // which may be one of a pair flying side by side.
        if (board_window(part.board) > part.search_window) {
            taken = take_off_edge_ships(run, &part, t);
            part.search_window = std::max(SHIP_SEARCH_WINDOW, 2 * board_window(part.board));
        }
        // A board that is one ship goes whole, before its gliders could be
        // taken off one by one.
        taken = take_off_whole_part(run, &part, t) || taken;
        taken = take_off_edge_gliders(run, &part, t) || taken;
        if (taken) part_forget(&part, t);
    }
    if (!run->watched.empty()) prune_watched(run, t);
}

// Replaces `cells` by the run's live cells at generation t, parts first,
// and adds where they and the flying ships' hulls lie to the run's reach.
void collect_cells(BoardRun* run, std::vector<LivePoint>* cells, int64_t t) {
    cells->clear();
    for (const BoardPart& part : run->parts) {
        board_points(part.board, cells);
        run->reach = box_union(run->reach, board_box(part.board));
    }
    ships_to(run, t);
    for (const FlyingShip& s : run->ships) {
        if (!s.flying) continue;
        const ShipCycle& kind = kind_of(*run, s);
        ship_cells(kind, s, cells);
        run->reach = box_union(run->reach, ship_hull(kind, s));
    }
}

}  // namespace

bool board_evolve(std::vector<LivePoint>* cells, int64_t generations, CellBox* reach, RunMemo* memo, int* period,
                  int ahead) {
    if (period != nullptr) *period = 0;
    CellBox start = EMPTY_BOX;
    for (const LivePoint& p : *cells) start = box_union(start, point_box(p));
    if (reach != nullptr) *reach = start;
    if (generations <= 0) return true;
    if (cells->empty()) return true;
    if (memo != nullptr) memo_start(memo);
    BoardRun run;
    if (memo != nullptr) run.stores = &memo->stores;
    // Until the first look at the edges, every cell lies within EDGES_EVERY
    // of the first generation's box, as in look_at_edges.
    run.reach = grown_box(start, EDGES_EVERY);
    if (!start_parts(&run, *cells, start)) return false;
    bool kept = false;  // the run took an earlier run's state, or kept its own
    bool jumped = false;
    for (int64_t t = 0; t < generations;) {
        if (memo != nullptr && !kept && use_memo(memo, &run, &t, generations, &kept)) continue;
        t = step_run(&run, t, generations, memo != nullptr && !kept);
        if (!fit_parts(&run, t)) return false;
        if (t == generations) break;
        if (every_part_repeats(&run, t) && all_clear(&run, t)) {
            if (memo != nullptr && !kept && t >= MEMO_MIN_TIME) memo_keep_run(memo, run, t, true);
            jump_to_end(&run, generations - t);
            jumped = true;
            break;
        }
        if (t % EDGES_EVERY == 0) look_at_edges(&run, t);
    }
    collect_cells(&run, cells, generations);
    if (reach != nullptr) *reach = run.reach;
    if (period != nullptr) {
        *period = result_period(run, jumped);
        if (*period == 0 && !jumped) {
            *period = period_ahead(&run, generations, ahead, static_cast<int64_t>(cells->size()));
        }
    }
    store_boards(&run);
    return true;
}
