#include "board_memo.h"

#include <algorithm>
#include <vector>

#include "leaving_ships.h"

bool memo_meet_run(RunMemo* memo, const BoardRun& run, int64_t t, MemoHit* hit) {
    if (run.parts.size() != 1 || !run.ships.empty() || !run.kinds.empty()) return false;
    const BitBoard& board = run.parts[0].board;
    uint64_t rows[MEMO_MAX_ROWS];
    const int height = board_corner_rows(board, rows, MEMO_MAX_ROWS);
    if (height < 0) return false;
    const CellBox box = board_box(board);
    const LivePoint corner{box.min_x, box.min_y};
    if (memo_meet(memo, rows, height, corner, t, t % MEMO_NOTE_EVERY == 0, hit)) return true;
    const int64_t width = box.max_x - box.min_x + 1;
    if (width > MEMO_MAX_ROWS) return false;
    // Mirrored in x = y, cell (x, y) from the corner is (y, x); in x = -y,
    // (width - 1 - y, height - 1 - x) from the mirrored box's corner. Either
    // image is `height` wide and `width` high. The first and last rows of
    // the images are the first and last columns of the state, read upwards
    // for x = -y: from them the memo tells, mostly, that neither was noted,
    // before an image is made.
    const int right = static_cast<int>(width - 1);
    uint64_t first = 0, last = 0, first_back = 0, last_back = 0;
    for (int y = 0; y < height; ++y) {
        const uint64_t left_bit = rows[y] & 1, right_bit = rows[y] >> right & 1;
        first |= left_bit << y, last |= right_bit << y;
        first_back |= right_bit << (height - 1 - y), last_back |= left_bit << (height - 1 - y);
    }
    // Found, the noted state's cell (a, b) from its corner is this one's
    // (b, a), or (width - 1 - b, height - 1 - a), from the corner.
    uint64_t turned[MEMO_MAX_ROWS];
    LivePoint noted;
    if (memo_may_hold(*memo, width, height, first, last)) {
        std::fill(turned, turned + width, uint64_t{0});
        for (int y = 0; y < height; ++y) {
            for (uint64_t bits = rows[y]; bits != 0; bits &= bits - 1) turned[__builtin_ctzll(bits)] |= uint64_t{1} << y;
        }
        if (memo_find(*memo, turned, width, hit, &noted)) {
            hit->dx = corner.x - noted.y, hit->dy = corner.y - noted.x;
            hit->mirror = MemoMirror::diagonal;
            return true;
        }
    }
    if (memo_may_hold(*memo, width, height, first_back, last_back)) {
        std::fill(turned, turned + width, uint64_t{0});
        for (int y = 0; y < height; ++y) {
            for (uint64_t bits = rows[y]; bits != 0; bits &= bits - 1) {
                turned[right - __builtin_ctzll(bits)] |= uint64_t{1} << (height - 1 - y);
            }
        }
        if (memo_find(*memo, turned, width, hit, &noted)) {
            hit->dx = corner.x + width - 1 + noted.y, hit->dy = corner.y + height - 1 + noted.x;
            hit->mirror = MemoMirror::anti_diagonal;
            return true;
        }
    }
    return false;
}

void memo_keep_run(RunMemo* memo, const BoardRun& run, int64_t t, bool jumped) {
    if (memo->pending.empty()) return;
    SavedRun saved;
    saved.time = t;
    saved.part0 = memo->parts.size();
    saved.parts = run.parts.size();
    for (const BoardPart& part : run.parts) {
        SavedPart p;
        p.cell0 = memo->cells.size();
        board_points(part.board, &memo->cells);
        p.cells = memo->cells.size() - p.cell0;
        if (jumped) p.period = part.period, p.cycle_box = part.cycle_box;
        p.of_ships = part.of_ships;
        memo->parts.push_back(p);
    }
    saved.ship0 = memo->ships.size();
    saved.ships = run.ships.size();
    memo->ships.insert(memo->ships.end(), run.ships.begin(), run.ships.end());
    // Kept as they are at generation t, which a run that meets them takes.
    for (size_t i = saved.ship0; i < memo->ships.size(); ++i) {
        FlyingShip& s = memo->ships[i];
        if (s.flying) ship_at(kind_of(run, s), &s, t);
    }
    saved.kinds = run.kinds;
    saved.watched = run.watched;
    saved.flying = run.flying;
    saved.reach = run.reach;
    memo_keep(memo, std::move(saved));
}

namespace {

// Cell p of the saved run of `hit` where the run that met it has it.
LivePoint hit_point(const MemoHit& hit, const LivePoint& p) {
    switch (hit.mirror) {
        case MemoMirror::diagonal:
            return LivePoint{p.y + hit.dx, p.x + hit.dy};
        case MemoMirror::anti_diagonal:
            return LivePoint{hit.dx - p.y, hit.dy - p.x};
        case MemoMirror::none:
            break;
    }
    return LivePoint{p.x + hit.dx, p.y + hit.dy};
}

CellBox hit_box(const MemoHit& hit, const CellBox& b) {
    if (box_empty(b)) return b;
    const LivePoint a = hit_point(hit, {b.min_x, b.min_y}), c = hit_point(hit, {b.max_x, b.max_y});
    return CellBox{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// The ships of the saved run of `hit`, in its order, as the run that met it
// has them: moved, or mirrored and found again as ships (of the kinds the
// run has, or new ones it then has). False, with run->kinds as they were,
// when a mirrored one is not found as a ship.
bool hit_ships(BoardRun* run, const RunMemo& memo, const MemoHit& hit, std::vector<FlyingShip>* ships) {
    const SavedRun& saved = *hit.saved;
    ships->assign(memo.ships.begin() + static_cast<std::ptrdiff_t>(saved.ship0),
                  memo.ships.begin() + static_cast<std::ptrdiff_t>(saved.ship0 + saved.ships));
    if (hit.mirror == MemoMirror::none) {
        run->kinds = saved.kinds;
        for (FlyingShip& s : *ships) s.x += hit.dx, s.y += hit.dy;
        return true;
    }
    std::vector<LivePoint> cells;
    for (FlyingShip& s : *ships) {
        if (!s.flying) {
            // Never looked at again but for its place in the watched pairs.
            s.kind = 0;
            continue;
        }
        const ShipCycle& kind = s.kind < GLIDER_KINDS ? run->gliders[s.kind] : saved.kinds[s.kind - GLIDER_KINDS];
        cells.clear();
        ship_cells(kind, s, &cells);
        for (LivePoint& c : cells) c = hit_point(hit, c);
        FlyingShip turned;
        if (!ship_of(run, cells.data(), cells.size(), 0, 0, &turned)) {
            run->kinds.clear();
            return false;
        }
        s = turned;
    }
    return true;
}

}  // namespace

bool restore_run(BoardRun* run, const RunMemo& memo, const MemoHit& hit, int64_t t) {
    const SavedRun& saved = *hit.saved;
    std::vector<FlyingShip> ships;
    if (!hit_ships(run, memo, hit, &ships)) return false;
    // The run's one board keeps its storage for the first part.
    BoardPart first;
    first.board = std::move(run->parts[0].board);
    board_clear(&first.board);
    run->parts.clear();
    run->parts.push_back(std::move(first));
    std::vector<LivePoint> cells;
    for (size_t k = 0; k < saved.parts; ++k) {
        const SavedPart& p = memo.parts[saved.part0 + k];
        cells.clear();
        for (size_t i = p.cell0; i < p.cell0 + p.cells; ++i) cells.push_back(hit_point(hit, memo.cells[i]));
        BoardPart& part = k > 0 ? new_part(run) : run->parts.back();
        board_add(&part.board, cells);
        part.of_ships = p.of_ships;
        part.period = p.period;
        part.cycle_box = hit_box(hit, p.cycle_box);
    }
    for (BoardPart& part : run->parts) {
        if (part.period == 0) part_forget(&part, t);
    }
    run->ships = std::move(ships);
    for (FlyingShip& s : run->ships) {
        s.check_at = t;
        s.at = t;
    }
    due_ships(run);
    run->blocks.clear();
    run->groups.clear();
    run->watched = saved.watched;
    run->flying = saved.flying;
    run->next_check = 0;
    run->reach = box_union(run->reach, hit_box(hit, saved.reach));
    return true;
}

bool board_memo_knows(const std::vector<LivePoint>& cells, const RunMemo& memo) {
    // Noted states are at most 64 wide and MEMO_MAX_ROWS high.
    ShipShape shape;
    if (!shape_of(cells.data(), cells.size(), &shape, 64, MEMO_MAX_ROWS)) return false;
    MemoHit hit;
    LivePoint noted;
    return memo_find(memo, shape.rows.data(), static_cast<int64_t>(shape.rows.size()), &hit, &noted);
}
