// Quiet stretches of a board run: generations in which the run's one part
// and its flying ships run on with none of the checks between generations
// (no ship is due to be compared with the part, no watched pair, nothing the
// memo wants), so that a run settling on one board pays for its generations
// and little else. Private to evolve/ (board_evolve, life_board.h). Both
// functions are inline: board_evolve calls them every generation, and they
// cost it nothing that way.
#pragma once

#include <algorithm>
#include <cstdint>

#include "board_run.h"
#include "run_memo.h"

// The generation up to which the run, at generation t, may step its one
// part without the checks between generations: no ship is due to be
// compared with it before then and the memo wants nothing of it (`noting`:
// it may yet keep the run's tail). t or t + 1 when there is no such stretch.
inline int64_t quiet_end(const BoardRun& run, int64_t t, int64_t generations, bool noting) {
    if (run.parts.size() != 1) return t;
    int64_t end = generations;
    if (noting) {
        if (t < MEMO_EARLY) return t + 1;
        if (t < generations - MEMO_TAIL) end = generations - MEMO_TAIL;
        end = std::min(end, memo_next_checkpoint(t));
    }
    if (run.flying > 0) {
        if (!run.watched.empty() || t >= run.next_check) return t;
        end = std::min(end, run.next_check);
    }
    return end;
}

// Steps the run's one part from generation t on (its flying ships fly on
// unlooked at):
// stops at the generation `end`, or earlier where the main loop has
// something to do after a generation (the edges are due, the board has grown
// too large for it, or it repeats). Returns the generation reached. Each
// generation passed over is looked at for a repeat as the main loop does.
inline int64_t quiet_stretch(BoardRun* run, int64_t t, int64_t end) {
    BoardPart& part = run->parts[0];
    for (;;) {
        board_step(&part.board);
        ++t;
        if (t >= end || t % EDGES_EVERY == 0 || board_window(part.board) > BOARD_MAX_WINDOW) break;
        if (part_period(&part, t) > 0) break;
    }
    return t;
}
