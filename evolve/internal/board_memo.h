// A board run's side of the run memo (run_memo.h): meeting the run's state
// in the memo, keeping the run there for the states it noted, and taking an
// earlier run's saved state, moved or mirrored in a diagonal. Private to
// evolve/ (board_evolve, life_board.h).
#pragma once

#include <cstdint>

#include "board_run.h"
#include "run_memo.h"

// Meets the run's state at generation t in the memo, when it is one board of
// cells at most 64 wide and MEMO_MAX_ROWS high and no ship has left it:
// true, with *hit, when an earlier run noted it, or noted it mirrored in a
// diagonal (the collisions of an object symmetric about one come in such
// pairs, and a glider flying along it stays one flying along it).
bool memo_meet_run(RunMemo* memo, const BoardRun& run, int64_t t, MemoHit* hit);

// Keeps the run as it is at generation t for the states it noted; `jumped`:
// every part repeats and nothing will ever come near one.
void memo_keep_run(RunMemo* memo, const BoardRun& run, int64_t t, bool jumped);

// Makes the run, at generation t, the saved run of `hit` moved (or
// mirrored) as the hit says: the same cells as running on from the state
// met would give. False, with the run as it was, when its ships cannot be
// mirrored.
bool restore_run(BoardRun* run, const RunMemo& memo, const MemoHit& hit, int64_t t);
