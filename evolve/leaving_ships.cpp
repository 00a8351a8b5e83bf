#include "leaving_ships.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "far_parts.h"
#include "glider_cycle.h"

namespace {

// Block b of the run's ships, made at generation t.
ShipBlock ship_block(BoardRun* run, size_t b, int64_t t) {
    ShipBlock block;
    block.at = t;
    for (size_t i = SHIP_BLOCK * b; i < SHIP_BLOCK * (b + 1); ++i) {
        FlyingShip& s = run->ships[i];
        if (!s.flying) continue;
        const ShipCycle& kind = kind_of(*run, s);
        ship_at(kind, &s, t);
        block_add(&block, kind, s);
    }
    return block;
}

// Takes a ship off at generation t: `cells` (on the board) fly on as `ship`.
// It is compared with every ship flying, but for the blocks of them, and
// the groups of blocks, that it clears whole.
void take_off_ship(BoardRun* run, BoardPart* part, FlyingShip ship, const LivePoint* cells, size_t n, int64_t t) {
    const ShipCycle& kind = kind_of(*run, ship);
    ship.at = t;
    auto compare = [&](size_t i) {
        FlyingShip& other = run->ships[i];
        if (!other.flying) return;
        const ShipCycle& other_kind = kind_of(*run, other);
        ship_at(other_kind, &other, t);
        if (!pair_clear(other_kind, other, kind, ship)) run->watched.push_back({i, run->ships.size()});
    };
    auto compare_block = [&](size_t b) {
        if (block_clear(run->blocks[b], kind, ship, t)) return;
        for (size_t i = SHIP_BLOCK * b; i < SHIP_BLOCK * (b + 1); ++i) compare(i);
    };
    const size_t full = run->ships.size() / SHIP_BLOCK, groups = full / SHIP_BLOCK;
    while (run->blocks.size() < full) run->blocks.push_back(ship_block(run, run->blocks.size(), t));
    while (run->groups.size() < groups) {
        ShipBlock group;
        group.at = t;
        const size_t g = run->groups.size();
        for (size_t b = SHIP_BLOCK * g; b < SHIP_BLOCK * (g + 1); ++b) block_join(&group, run->blocks[b]);
        run->groups.push_back(group);
    }
    for (size_t g = 0; g < groups; ++g) {
        if (block_clear(run->groups[g], kind, ship, t)) continue;
        for (size_t b = SHIP_BLOCK * g; b < SHIP_BLOCK * (g + 1); ++b) compare_block(b);
    }
    for (size_t b = SHIP_BLOCK * groups; b < full; ++b) compare_block(b);
    for (size_t i = SHIP_BLOCK * full; i < run->ships.size(); ++i) compare(i);
    run->reach = box_union(run->reach, ship_hull(kind, ship));
    run->due.push_back({ship.check_at, run->ships.size()});
    std::push_heap(run->due.begin(), run->due.end(), std::greater<>());
    run->ships.push_back(ship);
    ++run->flying;
    run->next_check = 0;
    board_remove(&part->board, std::vector<LivePoint>(cells, cells + n));
}

// An edge of a board's box, by the way out through it: bottom (flying
// down), top, right, left.
struct Edge {
    int sx, sy;
};
constexpr Edge EDGES[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// The lines of `all` across the edge: rows for the bottom and the top,
// else columns.
int64_t edge_lines(const CellBox& all, Edge e) {
    return e.sy != 0 ? all.max_y - all.min_y + 1 : all.max_x - all.min_x + 1;
}

// Whether line k in from the edge of `all` holds no live cell.
bool edge_line_empty(const BitBoard& board, const CellBox& all, Edge e, int64_t k) {
    if (e.sy != 0) return board_row_empty(board, e.sy > 0 ? all.max_y - k : all.min_y + k);
    return board_column_empty(board, e.sx > 0 ? all.max_x - k : all.min_x + k);
}

// Lines 0 .. k - 1 in from the edge of `all`, or all of it when it has fewer.
CellBox edge_band(const CellBox& all, Edge e, int64_t k) {
    CellBox band = all;
    if (e.sy > 0) band.min_y = std::max(all.min_y, all.max_y - (k - 1));
    if (e.sy < 0) band.max_y = std::min(all.max_y, all.min_y + (k - 1));
    if (e.sx > 0) band.min_x = std::max(all.min_x, all.max_x - (k - 1));
    if (e.sx < 0) band.max_x = std::min(all.max_x, all.min_x + (k - 1));
    return band;
}

}  // namespace

bool ship_of(BoardRun* run, const LivePoint* cells, size_t n, int out_x, int out_y, FlyingShip* ship) {
    if (n < 5 || n > SHIP_MAX_CELLS) return false;
    ShipShape shape;
    if (!shape_of(cells, n, &shape)) return false;
    auto flies_out = [&](const ShipCycle& c) {
        return (out_x == 0 || (c.dx > 0 ? 1 : c.dx < 0 ? -1 : 0) == out_x) &&
               (out_y == 0 || (c.dy > 0 ? 1 : c.dy < 0 ? -1 : 0) == out_y);
    };
    // A kind met before: its phases are looked up shape by shape.
    const size_t known = GLIDER_KINDS + run->kinds.size();
    for (size_t i = 0; i < known; ++i) {
        const ShipCycle& c = kind_at(*run, i);
        for (int k = 0; k < c.period; ++k) {
            if (c.shapes[k].rows != shape.rows) continue;
            if (!flies_out(c)) return false;
            *ship = FlyingShip{static_cast<int>(i), k, shape.corner.x - c.shapes[k].corner.x,
                               shape.corner.y - c.shapes[k].corner.y, true};
            return true;
        }
    }
    ShipCycle cycle;
    if (!ship_cycle(shape, &cycle) || !flies_out(cycle)) return false;
    run->kinds.push_back(std::move(cycle));
    *ship = FlyingShip{static_cast<int>(known), 0, shape.corner.x, shape.corner.y, true};
    return true;
}

bool bring_back_near(BoardRun* run, int64_t t) {
    if (run->flying == 0 || (run->watched.empty() && t < run->next_check)) return false;
    // Where each ship goes: a part, or parts.size() for a new one.
    std::vector<std::pair<size_t, size_t>>& back = run->back;  // (ship, part)
    back.clear();
    const size_t fresh = run->parts.size();
    // A part's box grows by at most one cell a side each generation, and a
    // ship's box moves by at most one, so a ship g cells from every part
    // stays out of reach for (g - APART) / 2 generations more: it is not
    // compared again before then.
    std::vector<std::pair<int64_t, size_t>>& due = run->due;
    std::vector<std::pair<int64_t, size_t>>& again = run->due_again;
    again.clear();
    auto stale = [run](const std::pair<int64_t, size_t>& e) {
        const FlyingShip& s = run->ships[e.second];
        return !s.flying || s.check_at != e.first;
    };
    while (!due.empty() && due.front().first <= t) {
        std::pop_heap(due.begin(), due.end(), std::greater<>());
        const std::pair<int64_t, size_t> e = due.back();
        due.pop_back();
        if (stale(e)) continue;
        const size_t i = e.second;
        FlyingShip& s = run->ships[i];
        const ShipCycle& kind = kind_of(*run, s);
        ship_at(kind, &s, t);
        const CellBox box = ship_box(kind, s);
        int64_t gap = INT64_MAX;
        size_t near = fresh;
        for (size_t k = 0; k < fresh && near == fresh; ++k) {
            const BoardPart& part = run->parts[k];
            if (board_empty(part.board)) continue;
            const int64_t g = box_gap(board_box(part.board), box);
            if (g < APART) near = k;
            gap = std::min(gap, g);
        }
        if (near < fresh) {
            back.push_back({i, near});
            continue;
        }
        if (gap != INT64_MAX) s.check_at = t + (gap - APART) / 2 + 1;
        again.push_back({s.check_at, i});
    }
    for (const std::pair<int64_t, size_t>& e : again) {
        due.push_back(e);
        std::push_heap(due.begin(), due.end(), std::greater<>());
    }
    while (!due.empty() && stale(due.front())) {
        std::pop_heap(due.begin(), due.end(), std::greater<>());
        due.pop_back();
    }
    run->next_check = due.empty() ? INT64_MAX : due.front().first;
    for (const auto& [i, j] : run->watched) {
        FlyingShip &a = run->ships[i], &b = run->ships[j];
        if (!a.flying || !b.flying) continue;
        ship_at(kind_of(*run, a), &a, t);
        ship_at(kind_of(*run, b), &b, t);
        if (box_gap(ship_box(kind_of(*run, a), a), ship_box(kind_of(*run, b), b)) < APART) {
            back.push_back({i, fresh});
            back.push_back({j, fresh});
        }
    }
    if (back.empty()) return false;
    std::vector<std::vector<LivePoint>> cells(fresh + 1);
    for (const auto& [i, k] : back) {
        FlyingShip& s = run->ships[i];
        if (!s.flying) continue;
        const ShipCycle& kind = kind_of(*run, s);
        ship_cells(kind, s, &cells[k]);
        run->reach = box_union(run->reach, ship_hull(kind, s));
        s.flying = false;
        --run->flying;
    }
    for (size_t k = 0; k < fresh; ++k) {
        if (cells[k].empty()) continue;
        board_add(&run->parts[k].board, cells[k]);
        part_forget(&run->parts[k], t);
    }
    if (!cells[fresh].empty()) {
        add_part(run, cells[fresh], t);
        run->parts.back().of_ships = true;
    }
    // What was put back runs on the board now, where no ship's flight is
    // known to keep clear of it: every ship is compared again.
    for (FlyingShip& s : run->ships) s.check_at = t + 1;
    due_ships(run);
    run->next_check = t + 1;
    return true;
}

bool prune_watched(BoardRun* run, int64_t t) {
    std::erase_if(run->watched, [&](const std::pair<size_t, size_t>& w) {
        FlyingShip &a = run->ships[w.first], &b = run->ships[w.second];
        if (!a.flying || !b.flying) return true;
        ship_at(kind_of(*run, a), &a, t);
        ship_at(kind_of(*run, b), &b, t);
        return pair_clear(kind_of(*run, a), a, kind_of(*run, b), b);
    });
    if (run->flying == 0) {
        run->ships.clear();
        run->due.clear();
        run->blocks.clear();
        run->groups.clear();
    }
    return run->watched.empty();
}

bool take_off_ships(BoardRun* run, BoardPart* part, int64_t t) {
    std::vector<LivePoint> pts;
    board_points(part->board, &pts);
    if (pts.size() < 5 || pts.size() > EXTRACT_MAX_CELLS) return false;

    const CellGroups groups = cell_groups(pts);
    const std::vector<CellBox>& boxes = groups.boxes;
    const std::vector<std::vector<LivePoint>>& cells = groups.cells;
    // Groups close to each other (at most APART + 1 apart), joined.
    const size_t count = boxes.size();
    JoinedSets near(count);
    auto root = [&](int i) { return near.root(i); };
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = a + 1; b < count; ++b) {
            if (cells[a].size() + cells[b].size() <= SHIP_MAX_CELLS && box_gap(boxes[a], boxes[b]) <= APART + 1) {
                near.join(a, b);
            }
        }
    }
    // The ships among the groups, joined ones first, and the box of
    // everything else: each ship that flies clear of that box leaves. Ships
    // are checked against each other, and against any that stay, before
    // every generation.
    struct Found {
        FlyingShip ship;
        std::vector<LivePoint> cells;
    };
    std::vector<Found> found;
    CellBox rest = EMPTY_BOX;
    for (size_t r = 0; r < count; ++r) {
        if (root(static_cast<int>(r)) != static_cast<int>(r)) continue;
        std::vector<size_t> members;
        for (size_t g = 0; g < count; ++g) {
            if (root(static_cast<int>(g)) == static_cast<int>(r)) members.push_back(g);
        }
        FlyingShip ship;
        if (members.size() > 1) {
            std::vector<LivePoint> joined;
            for (size_t g : members) joined.insert(joined.end(), cells[g].begin(), cells[g].end());
            if (ship_of(run, joined.data(), joined.size(), 0, 0, &ship)) {
                found.push_back({ship, std::move(joined)});
                continue;
            }
        }
        for (size_t g : members) {
            if (ship_of(run, cells[g].data(), cells[g].size(), 0, 0, &ship)) {
                found.push_back({ship, cells[g]});
            } else {
                rest = box_union(rest, boxes[g]);
            }
        }
    }
    bool any = false;
    for (const Found& f : found) {
        if (!flies_clear(kind_of(*run, f.ship), f.ship, rest)) continue;
        take_off_ship(run, part, f.ship, f.cells.data(), f.cells.size(), t);
        any = true;
    }
    return any;
}

bool take_off_edge_ships(BoardRun* run, BoardPart* part, int64_t t) {
    bool any = false;
    CellBox all = board_box(part->board);  // again after each ship taken off
    for (const Edge e : EDGES) {
        if (box_empty(all)) break;
        auto line_empty = [&](int64_t k) { return edge_line_empty(part->board, all, e, k); };
        const int64_t depth = edge_lines(all, e);
        // The band: lines 0 .. k - 1, closed by two empty lines or the far edge.
        int64_t k = 1;
        while (k < depth && k <= SHIP_MAX_SIDE && !(line_empty(k) && k + 1 < depth && line_empty(k + 1))) ++k;
        if (k > SHIP_MAX_SIDE) continue;
        const CellBox band = edge_band(all, e, k);
        LivePoint found[SHIP_MAX_CELLS];
        const int n = board_points_in(part->board, band, found, static_cast<int>(SHIP_MAX_CELLS));
        if (n > static_cast<int>(SHIP_MAX_CELLS)) continue;
        // Everything else: the board without the band.
        CellBox rest = EMPTY_BOX;
        if (k < depth) {
            rest = all;
            if (e.sy > 0) rest.max_y = band.min_y - 1;
            if (e.sy < 0) rest.min_y = band.max_y + 1;
            if (e.sx > 0) rest.max_x = band.min_x - 1;
            if (e.sx < 0) rest.min_x = band.max_x + 1;
        }
        FlyingShip ship;
        if (ship_of(run, found, static_cast<size_t>(n), e.sx, e.sy, &ship) &&
            flies_clear(kind_of(*run, ship), ship, rest)) {
            take_off_ship(run, part, ship, found, static_cast<size_t>(n), t);
            any = true;
            all = board_box(part->board);
        }
    }
    return any;
}

bool take_off_edge_gliders(BoardRun* run, BoardPart* part, int64_t t) {
    const GliderPhase* phases = glider_phases();
    bool any = false;
    CellBox all = board_box(part->board);  // again after each glider taken off
    // A glider flying out through an edge moves it out as it goes: an edge
    // no further out than after the last look has none, and is looked at
    // again next time.
    const CellBox last = part->edges_looked;
    for (const Edge e : EDGES) {
        if (box_empty(all)) break;
        if (!box_empty(last) && (e.sy > 0   ? all.max_y <= last.max_y
                                 : e.sy < 0 ? all.min_y >= last.min_y
                                 : e.sx > 0 ? all.max_x <= last.max_x
                                            : all.min_x >= last.min_x)) {
            continue;
        }
        const CellBox band = edge_band(all, e, 5);
        // A glider fills three of the band's lines: the two further in are
        // empty across the whole box when it is alone there.
        if (edge_lines(all, e) >= 5 &&
            !(edge_line_empty(part->board, all, e, 3) && edge_line_empty(part->board, all, e, 4))) {
            continue;
        }
        LivePoint cells[5];
        if (board_points_in(part->board, band, cells, 5) != 5) continue;
        CellBox g = point_box(cells[0]);
        for (const LivePoint& p : cells) g = box_union(g, point_box(p));
        if (g.max_x - g.min_x != 2 || g.max_y - g.min_y != 2) continue;
        uint16_t picture = 0;
        for (const LivePoint& p : cells) {
            picture |= static_cast<uint16_t>(1u << (3 * (p.y - g.min_y) + (p.x - g.min_x)));
        }
        const int phase = glider_phase_of(picture);
        if (phase < 0 || (e.sy != 0 && phases[phase].sy != e.sy) || (e.sx != 0 && phases[phase].sx != e.sx)) {
            continue;
        }
        // Phase k of kind d has its box's corner at the anchor plus the
        // moves of phases 0 .. k - 1.
        const ShipCycle& kind = run->gliders[phase / 4];
        const CellBox& at = kind.boxes[phase % 4];
        take_off_ship(run, part, FlyingShip{phase / 4, phase % 4, g.min_x - at.min_x, g.min_y - at.min_y, true}, cells,
                      5, t);
        any = true;
        all = board_box(part->board);
    }
    part->edges_looked = all;
    return any;
}

bool take_off_whole_part(BoardRun* run, BoardPart* part, int64_t t) {
    if (part->period > 0 || t < part->whole_look_at) return false;
    part->whole_look_at = t + part->whole_look_every;
    part->whole_look_every *= 2;
    const CellBox box = board_box(part->board);
    const CellBox was = part->looked;
    part->looked = box;
    if (box_empty(box) || box.max_x - box.min_x >= SHIP_MAX_SIDE || box.max_y - box.min_y >= SHIP_MAX_SIDE) {
        return false;
    }
    // Other boards are tried only once their box has moved, unchanged, since
    // the last look: most are a reaction in place, which running alone could
    // only tell at some cost.
    const int64_t dx = box.min_x - was.min_x, dy = box.min_y - was.min_y;
    const bool moved = !box_empty(was) && (dx != 0 || dy != 0) && box.max_x - was.max_x == dx &&
                       box.max_y - was.max_y == dy;
    if (!part->of_ships && !moved) return false;
    LivePoint cells[SHIP_MAX_CELLS];
    const int n = board_points_in(part->board, box, cells, static_cast<int>(SHIP_MAX_CELLS));
    FlyingShip ship;
    if (n > static_cast<int>(SHIP_MAX_CELLS) || !ship_of(run, cells, static_cast<size_t>(n), 0, 0, &ship)) return false;
    take_off_ship(run, part, ship, cells, static_cast<size_t>(n), t);
    return true;
}

bool all_clear(BoardRun* run, int64_t t) {
    ships_to(run, t);
    for (size_t k = 0; k < run->parts.size(); ++k) {
        const CellBox& cycle = run->parts[k].cycle_box;
        for (size_t j = k + 1; j < run->parts.size(); ++j) {
            const CellBox& other = run->parts[j].cycle_box;
            if (!box_empty(cycle) && !box_empty(other) && box_gap(cycle, other) < APART) return false;
        }
        for (const FlyingShip& s : run->ships) {
            if (s.flying && !flies_clear(kind_of(*run, s), s, cycle)) return false;
        }
    }
    return prune_watched(run, t);
}
