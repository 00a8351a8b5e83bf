/*
 * Keeps a run's cells in two forms, boards for its parts and records for its flying ships, so
 * totals add up both. Board storage circulates: store_boards empties finished boards into a shared
 * pool and new_part draws from it. Ships advance only when asked, so ships_to must precede a count
 * or box for generation t.
 */
#include "board_run.h"

#include <algorithm>
#include <functional>

#include "run_memo.h"

BoardPart& new_part(BoardRun* run) {
    BoardPart& part = run->parts.emplace_back();
    if (run->stores != nullptr && !run->stores->empty()) {
        part.board = std::move(run->stores->back().board);
        part.snapshot = std::move(run->stores->back().snapshot);
        run->stores->pop_back();
    }
    return part;
}

// Leaves the run's parts without their cells, so it comes last. An oversized board is skipped; a
// full pool ends the loop.
void store_boards(BoardRun* run) {
    if (run->stores == nullptr) return;
    for (BoardPart& part : run->parts) {
        if (run->stores->size() == MEMO_MAX_STORES) return;
        if (part.board.word_store.size() > MEMO_MAX_STORE_WORDS) continue;
        board_clear(&part.board);
        run->stores->push_back(BoardStore{std::move(part.board), std::move(part.snapshot)});
    }
}

void add_part(BoardRun* run, const std::vector<LivePoint>& cells, int64_t t) {
    BoardPart& part = new_part(run);
    board_add(&part.board, cells);
    part_forget(&part, t);
}

// Needed whenever a board's cells change, as when parts merge: the old period and snapshot would
// describe other cells.
void part_forget(BoardPart* part, int64_t t) {
    part->period = 0;
    part->snapshot_valid = false;
    part_period(part, t);
}

void ships_to(BoardRun* run, int64_t t) {
    for (FlyingShip& s : run->ships) {
        if (s.flying) ship_at(kind_of(*run, s), &s, t);
    }
}

void due_ships(BoardRun* run) {
    run->due.clear();
    for (size_t i = 0; i < run->ships.size(); ++i) {
        if (run->ships[i].flying) run->due.push_back({run->ships[i].check_at, i});
    }
    // std::greater puts the earliest check in front: checks at 40 and 12 give 12.
    std::make_heap(run->due.begin(), run->due.end(), std::greater<>());
    run->next_check = 0;
}

int64_t run_population(const BoardRun& run) {
    int64_t n = 0;
    for (const BoardPart& part : run.parts) n += board_population(part.board);
    for (const FlyingShip& s : run.ships) {
        if (s.flying) n += static_cast<int64_t>(kind_of(run, s).cells[static_cast<size_t>(s.phase)].size());
    }
    return n;
}

CellBox run_box(const BoardRun& run) {
    CellBox box = EMPTY_BOX;
    for (const BoardPart& part : run.parts) box = box_union(box, board_box(part.board));
    for (const FlyingShip& s : run.ships) {
        if (s.flying) box = box_union(box, ship_box(kind_of(run, s), s));
    }
    return box;
}
