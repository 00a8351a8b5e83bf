#include "result_period.h"

#include <vector>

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

namespace {

// Puts back on the run's one part every flying ship that could come within
// reach of it, or of another ship, in the next `generations` generations:
// each ship is either not due to be compared before then, or far enough (a
// part's box grows by at most a cell a side each generation, a ship's box
// moves by at most one). Ships put back make the part's box larger, so the
// rest are looked at again until none is put back.
void put_back_near(BoardRun* run, int64_t t, int64_t generations) {
    BoardPart& part = run->parts[0];
    const int64_t least_gap = APART + 2 * generations;
    std::vector<LivePoint> cells;
    auto put_back = [run, &cells](FlyingShip& s) {
        if (!s.flying) return;
        ship_cells(kind_of(*run, s), s, &cells);
        s.flying = false;
        --run->flying;
    };
    for (const auto& [i, j] : run->watched) {
        FlyingShip &a = run->ships[i], &b = run->ships[j];
        if (a.flying && b.flying && box_gap(ship_box(kind_of(*run, a), a), ship_box(kind_of(*run, b), b)) < least_gap) {
            put_back(a);
            put_back(b);
        }
    }
    // A ship not due to be compared before the look ends cannot reach the
    // part as it is, but may reach the ships put back on it.
    bool grown = !cells.empty();
    for (;;) {
        board_add(&part.board, cells);
        cells.clear();
        const CellBox box = board_box(part.board);
        if (box_empty(box)) return;
        for (FlyingShip& s : run->ships) {
            if (!s.flying || (!grown && s.check_at >= t + generations)) continue;
            if (box_gap(box, ship_box(kind_of(*run, s), s)) < least_gap) put_back(s);
        }
        if (cells.empty()) return;
        grown = true;
    }
}

}  // namespace

int period_ahead(BoardRun* run, int64_t t, int ahead, int64_t population) {
    if (ahead <= 0 || ahead > MAX_LOOK_AHEAD || run->parts.size() != 1) return 0;
    put_back_near(run, t, ahead);
    BoardPart& part = run->parts[0];
    const CellBox box = run_box(*run);
    if (box_empty(box)) return 0;
    const int64_t width = box.max_x - box.min_x, height = box.max_y - box.min_y;
    // Without ships the same box can hold only the same cells unmoved.
    const bool alone = run->flying == 0;
    if (alone) board_snapshot(part.board, &part.snapshot);
    for (int j = 1; j <= ahead; ++j) {
        board_step(&part.board);
        step_ships(run);
        if (board_window(part.board) > BOARD_MAX_WINDOW) return 0;
        const CellBox now = run_box(*run);
        if (box_empty(now) || now.max_x - now.min_x != width || now.max_y - now.min_y != height) continue;
        if (alone && now.min_x == box.min_x && now.min_y == box.min_y) {
            if (board_matches(part.board, part.snapshot)) return j;
            continue;
        }
        if (run_population(*run) == population) return 0;
    }
    return RESULT_NOT_WITHIN;
}
