#include "life_board.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "bit_board.h"

namespace {

// Two sets of live cells at least this far apart (in the larger of the x and
// y distances) evolve on their own for one generation: no cell has live
// neighbours in both.
constexpr int64_t APART = 3;

// How often the edges of the board's box are looked at for a glider flying
// off.
constexpr int64_t EDGES_EVERY = 16;

// Larger boards are not searched whole for gliders: the search costs more
// than it can save there.
constexpr size_t EXTRACT_MAX_CELLS = 4096;

// ---- ships ----
//
// A ship is a group of cells that, left alone, comes back to its own shape
// moved by (dx, dy) every `period` generations: a glider, a lightweight to
// heavyweight spaceship, two gliders flying side by side. Once it stands
// apart from everything else and flies away from it, it is taken off the
// board and moved by its cycle, which is found by running the group alone
// for up to MAX_SHIP_PERIOD generations. The check before every generation
// puts it back when anything comes within reach, so the run stays exact
// whatever is taken off.

// The longest cycle looked for, and the size of the groups tried.
constexpr int MAX_SHIP_PERIOD = 4;
constexpr size_t SHIP_MAX_CELLS = 64;
constexpr int64_t SHIP_MAX_SIDE = 32;

// The cycle of one kind of ship. Phase k's cells lie at the ship's anchor
// plus `cells[k]`; after phase period - 1 comes phase 0 again, the anchor
// moved by (dx, dy).
struct ShipCycle {
    int period = 0;
    int64_t dx = 0, dy = 0;
    std::vector<std::vector<LivePoint>> cells;  // by phase, from the anchor
    std::vector<CellBox> boxes;                 // by phase, from the anchor
    CellBox hull = EMPTY_BOX;                   // every phase's box
};

// A ship off the board. Its cells are those of phase `phase` at (x, y).
struct FlyingShip {
    int cycle;  // in Run::cycles
    int phase;
    int64_t x, y;
    bool flying;  // false once it was put back on the board
};

CellBox shifted_box(const CellBox& b, int64_t x, int64_t y) {
    return CellBox{b.min_x + x, b.min_y + y, b.max_x + x, b.max_y + y};
}

// The cells sorted and moved so that their box's corner is (0, 0); the
// corner goes to *corner.
std::vector<LivePoint> normalised(std::vector<LivePoint> cells, LivePoint* corner) {
    CellBox box = EMPTY_BOX;
    for (const LivePoint& p : cells) box = box_union(box, point_box(p));
    for (LivePoint& p : cells) p = {p.x - box.min_x, p.y - box.min_y};
    std::sort(cells.begin(), cells.end(), [](const LivePoint& a, const LivePoint& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    *corner = {box.min_x, box.min_y};
    return cells;
}

bool same_cells(const std::vector<LivePoint>& a, const std::vector<LivePoint>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const LivePoint& p, const LivePoint& q) {
               return p.x == q.x && p.y == q.y;
           });
}

// Generations of the cells, with nothing else near, on a small grid that
// they cannot outgrow in MAX_SHIP_PERIOD generations. The cells are given
// from their corner; so are the results, which may move out to
// -MAX_SHIP_PERIOD.
struct SmallGrid {
    int64_t width, height;
    std::vector<uint8_t> live, next;
};

void small_step(SmallGrid* g) {
    std::fill(g->next.begin(), g->next.end(), 0);
    for (int64_t y = 1; y + 1 < g->height; ++y) {
        for (int64_t x = 1; x + 1 < g->width; ++x) {
            int count = 0;
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dx = -1; dx <= 1; ++dx) count += g->live[(y + dy) * g->width + x + dx];
            }
            const uint8_t self = g->live[y * g->width + x];
            count -= self;
            g->next[y * g->width + x] = count == 3 || (count == 2 && self != 0) ? 1 : 0;
        }
    }
    g->live.swap(g->next);
}

// The cycle of `shape` (normalised) when it is a ship: the index in
// run_cycles, found or added, and the phase it is in, with its anchor
// relative to the shape's corner in *ax, *ay. -1 when it is none.
int ship_cycle_of(std::vector<ShipCycle>* cycles, const std::vector<LivePoint>& shape, int* phase,
                  int64_t* ax, int64_t* ay) {
    // A kind met before: its phases are looked up shape by shape.
    for (size_t i = 0; i < cycles->size(); ++i) {
        const ShipCycle& c = (*cycles)[i];
        for (int k = 0; k < c.period; ++k) {
            LivePoint corner;
            if (same_cells(normalised(c.cells[k], &corner), shape)) {
                *phase = k;
                *ax = -corner.x, *ay = -corner.y;
                return static_cast<int>(i);
            }
        }
    }
    CellBox box = EMPTY_BOX;
    for (const LivePoint& p : shape) box = box_union(box, point_box(p));
    const int64_t margin = MAX_SHIP_PERIOD + 2;
    SmallGrid g{box.max_x + 1 + 2 * margin, box.max_y + 1 + 2 * margin, {}, {}};
    g.live.assign(static_cast<size_t>(g.width * g.height), 0);
    g.next.assign(g.live.size(), 0);
    for (const LivePoint& p : shape) g.live[(p.y + margin) * g.width + p.x + margin] = 1;
    ShipCycle cycle;
    cycle.cells.push_back(shape);
    for (int period = 1; period <= MAX_SHIP_PERIOD; ++period) {
        small_step(&g);
        std::vector<LivePoint> now;
        for (int64_t y = 0; y < g.height; ++y) {
            for (int64_t x = 0; x < g.width; ++x) {
                if (g.live[y * g.width + x] != 0) now.push_back({x - margin, y - margin});
            }
        }
        if (now.empty() || now.size() > 2 * SHIP_MAX_CELLS) return -1;
        LivePoint corner;
        const std::vector<LivePoint> shape_now = normalised(now, &corner);
        if (same_cells(shape_now, shape)) {
            if (corner.x == 0 && corner.y == 0) return -1;  // it stays where it is
            cycle.period = period;
            cycle.dx = corner.x, cycle.dy = corner.y;
            for (const std::vector<LivePoint>& cells : cycle.cells) {
                CellBox b = EMPTY_BOX;
                for (const LivePoint& p : cells) b = box_union(b, point_box(p));
                cycle.boxes.push_back(b);
                cycle.hull = box_union(cycle.hull, b);
            }
            cycles->push_back(std::move(cycle));
            *phase = 0;
            *ax = 0, *ay = 0;
            return static_cast<int>(cycles->size() - 1);
        }
        cycle.cells.push_back(now);
    }
    return -1;
}

CellBox ship_box(const std::vector<ShipCycle>& cycles, const FlyingShip& s) {
    return shifted_box(cycles[s.cycle].boxes[s.phase], s.x, s.y);
}

// Every box the ship can ever take from now on lies in this one moved on by
// a whole number of cycles.
CellBox ship_hull(const std::vector<ShipCycle>& cycles, const FlyingShip& s) {
    return shifted_box(cycles[s.cycle].hull, s.x, s.y);
}

void ship_cells(const std::vector<ShipCycle>& cycles, const FlyingShip& s, std::vector<LivePoint>* out) {
    for (const LivePoint& p : cycles[s.cycle].cells[s.phase]) out->push_back({s.x + p.x, s.y + p.y});
}

void ship_advance(const std::vector<ShipCycle>& cycles, FlyingShip* s, int64_t generations) {
    const ShipCycle& c = cycles[s->cycle];
    const int64_t total = s->phase + generations;
    s->x += total / c.period * c.dx;
    s->y += total / c.period * c.dy;
    s->phase = static_cast<int>(total % c.period);
}

// True when the ship is at least APART from the fixed box `still` along an
// axis on which it flies away from it: its hull never moves back, so the gap
// never shrinks.
bool flies_clear(const std::vector<ShipCycle>& cycles, const FlyingShip& s, const CellBox& still) {
    if (box_empty(still)) return true;
    const ShipCycle& c = cycles[s.cycle];
    const CellBox h = ship_hull(cycles, s);
    return (c.dx > 0 && h.min_x - still.max_x >= APART) || (c.dx < 0 && still.min_x - h.max_x >= APART) ||
           (c.dy > 0 && h.min_y - still.max_y >= APART) || (c.dy < 0 && still.min_y - h.max_y >= APART);
}

// Whether the gap between two ships along one axis, lo's hull ending at
// lo_max and hi's starting at hi_min, can never fall below APART. A ship
// moves by d every p generations, so after t generations it has moved by
// t * d / p give or take less than |d|: with hi at least as fast as lo the
// gap can shrink by less than |d_lo| + |d_hi|.
bool axis_clear(int64_t lo_max, int64_t lo_d, int lo_p, int64_t hi_min, int64_t hi_d, int hi_p) {
    if (hi_d * lo_p < lo_d * hi_p) return false;
    return hi_min - lo_max - std::abs(lo_d) - std::abs(hi_d) >= APART;
}

// True when two ships can never come within reach of each other.
bool pair_clear(const std::vector<ShipCycle>& cycles, const FlyingShip& a, const FlyingShip& b) {
    const ShipCycle& ca = cycles[a.cycle];
    const ShipCycle& cb = cycles[b.cycle];
    const CellBox ha = ship_hull(cycles, a), hb = ship_hull(cycles, b);
    return axis_clear(ha.max_x, ca.dx, ca.period, hb.min_x, cb.dx, cb.period) ||
           axis_clear(hb.max_x, cb.dx, cb.period, ha.min_x, ca.dx, ca.period) ||
           axis_clear(ha.max_y, ca.dy, ca.period, hb.min_y, cb.dy, cb.period) ||
           axis_clear(hb.max_y, cb.dy, cb.period, ha.min_y, ca.dy, ca.period);
}

struct Run {
    BitBoard board;
    std::vector<ShipCycle> cycles;
    std::vector<FlyingShip> ships;  // flying or put back; only flying ones count
    // Pairs of flying ships that may yet come within reach of each other:
    // only these are checked before every generation. Every other pair was
    // found clear for ever when the later of its two was taken off.
    std::vector<std::pair<size_t, size_t>> watched;
    size_t flying = 0;
    // Every place a live cell has been during the run.
    CellBox reach = EMPTY_BOX;
    // The board as it was at generation snapshot_t, taken since anything was
    // last taken off or put back, and the box of every generation since: the
    // board repeats with period p when generation snapshot_t + p matches it.
    BoardSnapshot snapshot;
    bool snapshot_valid = false;
    int64_t snapshot_t = 0;
    CellBox since = EMPTY_BOX;
    // Once the board is found to repeat: its period, and the box of all its
    // generations over one period. 0 until then.
    int period = 0;
    CellBox cycle = EMPTY_BOX;
};

// Takes a ship off: `cells` (on the board) move with cycle `cycle`, phase
// `phase`, anchor (x, y).
void take_off(Run* run, int cycle, int phase, int64_t x, int64_t y, const std::vector<LivePoint>& cells) {
    FlyingShip ship{cycle, phase, x, y, true};
    for (size_t i = 0; i < run->ships.size(); ++i) {
        if (run->ships[i].flying && !pair_clear(run->cycles, run->ships[i], ship)) {
            run->watched.push_back({i, run->ships.size()});
        }
    }
    run->reach = box_union(run->reach, ship_hull(run->cycles, ship));
    run->ships.push_back(ship);
    ++run->flying;
    board_remove(&run->board, cells);
}

// The ship that `cells` (a group standing apart on the board) are, into
// *ship, when they are one and it flies the way `out` says (0: any way).
bool ship_of(Run* run, const std::vector<LivePoint>& cells, int out_x, int out_y, FlyingShip* ship) {
    if (cells.size() < 5 || cells.size() > SHIP_MAX_CELLS) return false;
    LivePoint corner;
    const std::vector<LivePoint> shape = normalised(cells, &corner);
    if (shape.back().y >= SHIP_MAX_SIDE) return false;
    for (const LivePoint& p : shape) {
        if (p.x >= SHIP_MAX_SIDE) return false;
    }
    int phase;
    int64_t ax, ay;
    const int cycle = ship_cycle_of(&run->cycles, shape, &phase, &ax, &ay);
    if (cycle < 0) return false;
    const ShipCycle& c = run->cycles[cycle];
    if ((out_x != 0 && (c.dx > 0 ? 1 : c.dx < 0 ? -1 : 0) != out_x) ||
        (out_y != 0 && (c.dy > 0 ? 1 : c.dy < 0 ? -1 : 0) != out_y)) {
        return false;
    }
    *ship = FlyingShip{cycle, phase, corner.x + ax, corner.y + ay, true};
    return true;
}

// Puts back every flying ship that is within reach of the board or of
// another ship, so that the next generation sees it. Returns whether any was.
bool bring_back_near(Run* run) {
    if (run->flying == 0) return false;
    const CellBox board = board_box(run->board);
    std::vector<size_t> back;
    if (!box_empty(board)) {
        for (size_t i = 0; i < run->ships.size(); ++i) {
            if (run->ships[i].flying && box_gap(board, ship_box(run->cycles, run->ships[i])) < APART) back.push_back(i);
        }
    }
    for (const auto& [i, j] : run->watched) {
        const FlyingShip &a = run->ships[i], &b = run->ships[j];
        if (a.flying && b.flying && box_gap(ship_box(run->cycles, a), ship_box(run->cycles, b)) < APART) {
            back.push_back(i);
            back.push_back(j);
        }
    }
    if (back.empty()) return false;
    std::vector<LivePoint> cells;
    for (size_t i : back) {
        FlyingShip& s = run->ships[i];
        if (!s.flying) continue;
        ship_cells(run->cycles, s, &cells);
        run->reach = box_union(run->reach, ship_hull(run->cycles, s));
        s.flying = false;
        --run->flying;
    }
    board_add(&run->board, cells);
    return true;
}

// Drops the watched pairs that are clear for ever now, or of which a ship
// was put back. Returns whether none is left.
bool prune_watched(Run* run) {
    std::erase_if(run->watched, [&](const std::pair<size_t, size_t>& w) {
        const FlyingShip &a = run->ships[w.first], &b = run->ships[w.second];
        return !a.flying || !b.flying || pair_clear(run->cycles, a, b);
    });
    if (run->flying == 0) run->ships.clear();
    return run->watched.empty();
}

// Groups live cells that are within two of each other (in the larger of the
// x and y distances), transitively. pts is sorted by row, then column.
std::vector<int> clusters(const std::vector<LivePoint>& pts) {
    std::vector<int> parent(pts.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    auto join = [&](size_t a, size_t b) { parent[root(static_cast<int>(a))] = root(static_cast<int>(b)); };
    // Each cell is joined with the cells before it within reach: in its own
    // row and in the two rows above. Within a row the columns rise, so one
    // cursor per row above only moves forward.
    size_t row_begin = 0;
    size_t above[2] = {0, 0};      // first cell of the row one and two above
    size_t above_end[2] = {0, 0};  // one past its last cell
    int64_t above_y[2] = {INT64_MIN, INT64_MIN};
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0 && pts[i].y != pts[i - 1].y) {
            // A new row: the rows above are the previous row and the one before it.
            const size_t prev_begin = row_begin;
            row_begin = i;
            above[1] = above[0], above_end[1] = above_end[0], above_y[1] = above_y[0];
            above[0] = prev_begin, above_end[0] = i, above_y[0] = pts[i - 1].y;
        }
        for (int k = 0; k < 2; ++k) {
            if (above_y[k] < pts[i].y - 2) continue;
            size_t& j = above[k];
            while (j < above_end[k] && pts[j].x < pts[i].x - 2) ++j;
            for (size_t m = j; m < above_end[k] && pts[m].x <= pts[i].x + 2; ++m) join(m, i);
        }
        for (size_t m = i; m-- > row_begin && pts[m].x >= pts[i].x - 2;) join(m, i);
    }
    std::vector<int> label(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) label[i] = root(static_cast<int>(i));
    return label;
}

// Takes off the board every ship that stands apart from the rest of it and
// flies away from it. Groups of cells within two of each other are tried,
// and where such groups lie close together (two gliders side by side, now
// two cells apart, now three), the groups near each other as one. Returns
// whether any was. This searches the whole board; take_off_edge_ships is the
// cheap search run as the board evolves.
bool take_off_ships(Run* run) {
    std::vector<LivePoint> pts;
    board_points(run->board, &pts);
    if (pts.size() < 5 || pts.size() > EXTRACT_MAX_CELLS) return false;

    std::vector<int> label = clusters(pts);
    // The groups, each with its box and its cells.
    std::vector<int> group_of(pts.size(), -1);
    std::vector<CellBox> boxes;
    std::vector<std::vector<LivePoint>> cells;
    for (size_t i = 0; i < pts.size(); ++i) {
        const int root = label[i];
        if (group_of[root] < 0) {
            group_of[root] = static_cast<int>(boxes.size());
            boxes.push_back(EMPTY_BOX);
            cells.emplace_back();
        }
        const int g = group_of[root];
        boxes[g] = box_union(boxes[g], point_box(pts[i]));
        cells[g].push_back(pts[i]);
    }
    // Groups close to each other (at most APART + 1 apart), joined.
    const size_t count = boxes.size();
    std::vector<int> near(count);
    std::iota(near.begin(), near.end(), 0);
    auto root = [&](int i) {
        while (near[i] != i) i = near[i] = near[near[i]];
        return i;
    };
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = a + 1; b < count; ++b) {
            if (cells[a].size() + cells[b].size() <= SHIP_MAX_CELLS && box_gap(boxes[a], boxes[b]) <= APART + 1) {
                near[root(static_cast<int>(a))] = root(static_cast<int>(b));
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
            if (ship_of(run, joined, 0, 0, &ship)) {
                found.push_back({ship, std::move(joined)});
                continue;
            }
        }
        for (size_t g : members) {
            if (ship_of(run, cells[g], 0, 0, &ship)) {
                found.push_back({ship, cells[g]});
            } else {
                rest = box_union(rest, boxes[g]);
            }
        }
    }
    bool any = false;
    for (const Found& f : found) {
        if (!flies_clear(run->cycles, f.ship, rest)) continue;
        take_off(run, f.ship.cycle, f.ship.phase, f.ship.x, f.ship.y, f.cells);
        any = true;
    }
    return any;
}

// Takes off each ship that is the only thing near an edge of the board's box
// and flies out through that edge: the lines from the edge inwards up to two
// empty lines across the whole box hold the ship and nothing else. A ship
// that flies clear of everything else along some axis is the outermost thing
// there, so each one is found this way once it is three cells beyond the
// rest. Cheap enough to try often. Returns whether any ship was taken off.
bool take_off_edge_ships(Run* run) {
    bool any = false;
    CellBox all = board_box(run->board);  // again after each ship taken off
    for (int edge = 0; edge < 4; ++edge) {
        if (box_empty(all)) break;
        // Edges: bottom (flying down), top, right, left.
        const int sy = edge == 0 ? 1 : edge == 1 ? -1 : 0;
        const int sx = edge == 2 ? 1 : edge == 3 ? -1 : 0;
        // Line k in from the edge is a row for an edge at the bottom or top,
        // else a column.
        auto line_empty = [&](int64_t k) {
            if (sy != 0) return board_row_empty(run->board, sy > 0 ? all.max_y - k : all.min_y + k);
            return board_column_empty(run->board, sx > 0 ? all.max_x - k : all.min_x + k);
        };
        const int64_t depth = sy != 0 ? all.max_y - all.min_y + 1 : all.max_x - all.min_x + 1;
        // The band: lines 0 .. k - 1, closed by two empty lines or the far edge.
        int64_t k = 1;
        while (k < depth && k <= SHIP_MAX_SIDE && !(line_empty(k) && k + 1 < depth && line_empty(k + 1))) ++k;
        if (k > SHIP_MAX_SIDE) continue;
        CellBox band = all;
        if (sy > 0) band.min_y = all.max_y - (k - 1);
        if (sy < 0) band.max_y = all.min_y + (k - 1);
        if (sx > 0) band.min_x = all.max_x - (k - 1);
        if (sx < 0) band.max_x = all.min_x + (k - 1);
        LivePoint found[SHIP_MAX_CELLS];
        const int n = board_points_in(run->board, band, found, static_cast<int>(SHIP_MAX_CELLS));
        if (n > static_cast<int>(SHIP_MAX_CELLS)) continue;
        const std::vector<LivePoint> cells(found, found + n);
        // Everything else: the board without the band.
        CellBox rest = EMPTY_BOX;
        if (k < depth) {
            rest = all;
            if (sy > 0) rest.max_y = band.min_y - 1;
            if (sy < 0) rest.min_y = band.max_y + 1;
            if (sx > 0) rest.max_x = band.min_x - 1;
            if (sx < 0) rest.min_x = band.max_x + 1;
        }
        FlyingShip ship;
        if (ship_of(run, cells, sx, sy, &ship) && flies_clear(run->cycles, ship, rest)) {
            take_off(run, ship.cycle, ship.phase, ship.x, ship.y, cells);
            any = true;
            all = board_box(run->board);
        }
    }
    return any;
}

// With the board repeating itself every `period` generations, true when no
// ship can ever come within reach of the board or of another ship.
bool all_clear(Run* run) {
    for (const FlyingShip& s : run->ships) {
        if (s.flying && !flies_clear(run->cycles, s, run->cycle)) return false;
    }
    return prune_watched(run);
}

// Looks at generation t of the board, reached with nothing taken off or put
// back since the snapshot: finds the period once the board matches its
// snapshot, and takes a new snapshot when it did not repeat within
// MAX_JUMP_PERIOD generations. Returns the period, 0 while none is known.
int board_period(Run* run, int64_t t) {
    if (run->period > 0) return run->period;
    const CellBox box = board_box(run->board);
    if (run->snapshot_valid) {
        run->since = box_union(run->since, box);
        if (board_same_bounds(run->board, run->snapshot) && board_matches(run->board, run->snapshot)) {
            run->period = static_cast<int>(t - run->snapshot_t);
            run->cycle = run->since;
            return run->period;
        }
        if (t - run->snapshot_t < MAX_JUMP_PERIOD) return 0;
    }
    board_snapshot(run->board, &run->snapshot);
    run->snapshot_valid = true;
    run->snapshot_t = t;
    run->since = box;
    return 0;
}

// Starts looking for a period afresh, from generation t: after the board was
// changed by hand.
void forget(Run* run, int64_t t) {
    run->period = 0;
    run->snapshot_valid = false;
    board_period(run, t);
}

}  // namespace

bool board_evolve(std::vector<LivePoint>* cells, int64_t generations, CellBox* reach) {
    CellBox start = EMPTY_BOX;
    for (const LivePoint& p : *cells) start = box_union(start, point_box(p));
    if (reach != nullptr) *reach = start;
    if (generations <= 0) return true;
    if (cells->empty()) return true;
    // Cells spread wider than a board may cover go to the block engine before
    // any board is made for them.
    if ((start.max_y - start.min_y + 1) * ((start.max_x - start.min_x) / 64 + 2) > BOARD_MAX_WINDOW) {
        return false;
    }
    Run run;
    run.reach = start;
    board_add(&run.board, *cells);
    forget(&run, 0);
    for (int64_t t = 0; t < generations;) {
        if (bring_back_near(&run)) forget(&run, t);
        board_step(&run.board);
        for (FlyingShip& s : run.ships) {
            if (s.flying) ship_advance(run.cycles, &s, 1);
        }
        ++t;
        run.reach = box_union(run.reach, board_box(run.board));
        if (board_window(run.board) > BOARD_MAX_WINDOW) {
            // Ships flown apart are the usual cause: take them off first.
            take_off_ships(&run);
            forget(&run, t);
            if (board_window(run.board) > BOARD_MAX_WINDOW) return false;
        }
        if (t == generations) break;
        const int period = board_period(&run, t);
        if (period > 0 && all_clear(&run)) {
            // The board repeats with `period` and nothing will ever reach it:
            // run it on to the same phase of its cycle, move the ships on.
            const int64_t left = generations - t;
            for (int64_t i = 0; i < left % period; ++i) board_step(&run.board);
            for (FlyingShip& s : run.ships) {
                if (s.flying) ship_advance(run.cycles, &s, left);
            }
            break;
        }
        if (t % EDGES_EVERY == 0) {
            if (take_off_edge_ships(&run)) forget(&run, t);
            prune_watched(&run);
        }
    }
    cells->clear();
    board_points(run.board, cells);
    run.reach = box_union(run.reach, board_box(run.board));
    for (const FlyingShip& s : run.ships) {
        if (!s.flying) continue;
        ship_cells(run.cycles, s, cells);
        run.reach = box_union(run.reach, ship_hull(run.cycles, s));
    }
    if (reach != nullptr) *reach = run.reach;
    return true;
}
