#include "result_period.h"

#include "leaving_ships.h"

int result_period(const BoardRun& run, bool jumped) {
    // A board that repeats came back to its snapshot first after `period`
    // generations, with nothing taken off or put back since, and every
    // generation after lies in that cycle. A finite pattern that comes back
    // unmoved cannot also come back moved.
    if (run.flying == 0) return run.parts.size() == 1 ? run.parts[0].period : 0;
    if (!jumped) return 0;
    // After a jump the parts repeat in place, within their cycles' boxes, and
    // every ship flies away from them for ever. Were the result to come back
    // moved by d after j generations, it would after k j generations be
    // itself moved by k d, its box as large as now, while the ships' distance
    // to the parts grows without bound.
    for (const BoardPart& part : run.parts) {
        if (!board_empty(part.board)) return RESULT_NEVER_BACK;
    }
    return 0;
}

int period_ahead(BoardRun* run, int64_t t, int ahead, int64_t population) {
    if (ahead <= 0 || ahead > MAX_LOOK_AHEAD || run->parts.size() != 1) return 0;
    ships_to(run, t);
    const CellBox box = run_box(*run);
    if (box_empty(box)) return 0;
    const int64_t width = box.max_x - box.min_x, height = box.max_y - box.min_y;
    // Without ships the same box can hold only the same cells unmoved, and
    // the run stays one part.
    const bool alone = run->flying == 0;
    if (alone) board_snapshot(run->parts[0].board, &run->parts[0].snapshot);
    // The look runs on as the run did: flying ships stay off while nothing
    // comes within their reach, so its cost follows what is near, not how
    // many ships have flown off.
    for (int j = 1; j <= ahead; ++j) {
        step_generation(run, t + j - 1);
        ships_to(run, t + j);
        for (const BoardPart& part : run->parts) {
            if (board_window(part.board) > BOARD_MAX_WINDOW) return 0;
        }
        const CellBox now = run_box(*run);
        if (box_empty(now) || now.max_x - now.min_x != width || now.max_y - now.min_y != height) continue;
        if (alone && now.min_x == box.min_x && now.min_y == box.min_y) {
            if (board_matches(run->parts[0].board, run->parts[0].snapshot)) return j;
            continue;
        }
        if (run_population(*run) == population) return 0;
    }
    return RESULT_NOT_WITHIN;
}
