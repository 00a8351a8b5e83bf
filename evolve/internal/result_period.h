// The period of a board run's result, as board_evolve reports it: what the
// run knows of it when it ends, and the look past its end (`ahead`) for a
// run that knows nothing. Private to evolve/ (board_evolve, life_board.h).
#pragma once

#include <cstdint>

#include "board_run.h"

// What board_evolve reports of its result's period, for a run that ended
// (having `jumped`, or not) as `run`.
int result_period(const BoardRun& run, bool jumped);

// For a run ended at generation t whose result (`population` cells) has a
// period it does not know: runs on for up to `ahead` generations as the
// run did (flying ships stay off until anything comes within their reach)
// and tells whether the result comes back within them. The least period
// when it comes back unmoved first; RESULT_NOT_WITHIN when it comes back
// neither moved nor unmoved; 0 when that cannot be told here: the run ended
// with several parts, a part outgrew BOARD_MAX_WINDOW, or some generation
// has the result's population in a box of the same size elsewhere (it might
// be the result moved). A box of another size, or another population, rules
// a generation out; so, without ships, does the same box holding other
// cells.
int period_ahead(BoardRun* run, int64_t t, int ahead, int64_t population);
