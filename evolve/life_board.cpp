#include "life_board.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "bit_board.h"
#include "flying_ships.h"
#include "glider_cycle.h"
#include "life_words.h"
#include "run_memo.h"

namespace {

// Two sets of live cells at least this far apart (in the larger of the x and
// y distances) evolve on their own for one generation: no cell has live
// neighbours in both.
constexpr int64_t APART = 3;

// How often the edges of the board's box are looked at for a glider flying
// off.
constexpr int64_t EDGES_EVERY = 16;

// How often a board of several columns that does not repeat is looked at
// for a layout with no cell beside a column border, between snapshots.
constexpr int64_t REPHASE_EVERY = 4;

// Larger boards are not searched whole for gliders: the search costs more
// than it can save there.
constexpr size_t EXTRACT_MAX_CELLS = 4096;

// ---- ships ----
//
// A ship is a group of cells that, left alone, comes back to its own shape
// moved by (dx, dy) every `period` generations: a glider, a lightweight to
// heavyweight spaceship, two gliders flying side by side. Once it stands
// apart from everything else and flies away from it, it is taken off the
// board and moved by its cycle. The checks of bring_back_near put it back
// when anything comes within reach, so the run stays exact whatever is
// taken off.
//
// Gliders are by far the most common, and are looked for cheaply and often
// (take_off_edge_gliders); their four kinds come from the glider table. Any
// other ship is found by running a group alone for up to MAX_SHIP_PERIOD
// generations, which costs more: that search runs only when the board has
// grown to twice its size at the last search (take_off_edge_ships), when it
// is about to give up (take_off_ships), or on a small board that may be one
// ship whole (take_off_whole_part).

// The longest cycle looked for, and the size of the groups tried.
constexpr int MAX_SHIP_PERIOD = 12;
constexpr size_t SHIP_MAX_CELLS = 64;
constexpr int64_t SHIP_MAX_SIDE = 32;

// The board's window (words) at which ships other than lone gliders are
// first looked for; after each look, the next waits for twice the window.
constexpr int64_t SHIP_SEARCH_WINDOW = 256;

// Groups of cells this far apart (in the larger of the x and y distances)
// are given boards of their own when one board would grow too large for
// them.
constexpr int64_t SPLIT_GAP = 64;

CellBox shifted_box(const CellBox& b, int64_t x, int64_t y) {
    return CellBox{b.min_x + x, b.min_y + y, b.max_x + x, b.max_y + y};
}

// The shape of `cells`, less than max_width wide and max_height high (a
// ship's size unless said); false when larger.
bool shape_of(const LivePoint* cells, size_t n, ShipShape* shape, int64_t max_width = SHIP_MAX_SIDE,
              int64_t max_height = SHIP_MAX_SIDE) {
    CellBox box = EMPTY_BOX;
    for (size_t i = 0; i < n; ++i) box = box_union(box, point_box(cells[i]));
    if (box_empty(box) || box.max_x - box.min_x >= max_width || box.max_y - box.min_y >= max_height) {
        return false;
    }
    shape->corner = {box.min_x, box.min_y};
    shape->rows.assign(static_cast<size_t>(box.max_y - box.min_y + 1), 0);
    for (size_t i = 0; i < n; ++i) {
        shape->rows[static_cast<size_t>(cells[i].y - box.min_y)] |= uint64_t{1} << (cells[i].x - box.min_x);
    }
    return true;
}

// The four kinds of glider, one for each direction of flight, in the order
// of the glider table's directions; phase k of kind d is table phase 4 d + k.
constexpr int GLIDER_KINDS = GLIDER_PHASES / 4;

const ShipCycle* glider_kinds() {
    static const std::vector<ShipCycle> kinds = [] {
        const GliderPhase* phases = glider_phases();
        std::vector<ShipCycle> out(GLIDER_KINDS);
        for (int d = 0; d < GLIDER_KINDS; ++d) {
            ShipCycle& c = out[d];
            c.period = 4;
            c.dx = phases[4 * d].sx, c.dy = phases[4 * d].sy;
            int64_t x = 0, y = 0;  // the box's corner in phase k, from the anchor
            for (int k = 0; k < 4; ++k) {
                const GliderPhase& p = phases[4 * d + k];
                std::vector<LivePoint> cells;
                for (int i = 0; i < 9; ++i) {
                    if ((p.picture >> i & 1) != 0) cells.push_back({x + i % 3, y + i / 3});
                }
                ShipShape shape;
                shape_of(cells.data(), cells.size(), &shape);
                c.cells.push_back(cells);
                c.shapes.push_back(shape);
                c.boxes.push_back(CellBox{x, y, x + 2, y + 2});
                c.hull = box_union(c.hull, c.boxes.back());
                x += p.dx, y += p.dy;
            }
        }
        return out;
    }();
    return kinds.data();
}

// The cycle of a group of shape `shape` run alone, when it is a ship: it
// comes back to its shape moved within MAX_SHIP_PERIOD generations. The
// group runs on rows of 64 bits, its box (at most SHIP_MAX_SIDE square)
// placed SHIP_MARGIN cells in from the left and the top, more than it can
// spread in that many generations. Most groups tried are none (debris at
// the edge of the board), so the phases are kept as rows and made into
// cells only for a ship.
bool ship_cycle(const ShipShape& shape, ShipCycle* cycle) {
    constexpr int SHIP_MARGIN = 16;
    constexpr int ROWS = SHIP_MAX_SIDE + 2 * SHIP_MARGIN;
    static_assert(SHIP_MARGIN > MAX_SHIP_PERIOD && ROWS <= 64);
    // grid[k][1 + r] is row r of phase k; rows -1 and ROWS stay empty.
    uint64_t grid[MAX_SHIP_PERIOD + 1][ROWS + 2] = {};
    for (size_t y = 0; y < shape.rows.size(); ++y) grid[0][1 + SHIP_MARGIN + y] = shape.rows[y] << SHIP_MARGIN;
    int lo = SHIP_MARGIN, hi = SHIP_MARGIN + static_cast<int>(shape.rows.size()) - 1;  // live rows
    int period = 0;
    int64_t dx = 0, dy = 0;
    for (int k = 1; k <= MAX_SHIP_PERIOD && period == 0; ++k) {
        const uint64_t* was = grid[k - 1];
        uint64_t* now = grid[k];
        int new_lo = ROWS, new_hi = -1;
        uint64_t any = 0;
        for (int r = std::max(0, lo - 1); r <= std::min(ROWS - 1, hi + 1); ++r) {
            const uint64_t a = was[r], b = was[r + 1], c = was[r + 2];
            life_next(&now[r + 1], a << 1, a, a >> 1, b << 1, b, b >> 1, c << 1, c, c >> 1);
            if (now[r + 1] != 0) {
                new_lo = std::min(new_lo, r), new_hi = r;
                any |= now[r + 1];
            }
        }
        if (any == 0) return false;
        lo = new_lo, hi = new_hi;
        if (static_cast<size_t>(hi - lo + 1) != shape.rows.size()) continue;
        const int left = __builtin_ctzll(any);
        bool same = true;
        for (int r = lo; r <= hi && same; ++r) same = now[r + 1] >> left == shape.rows[static_cast<size_t>(r - lo)];
        if (!same) continue;
        if (left == SHIP_MARGIN && lo == SHIP_MARGIN) return false;  // it stays where it is
        period = k;
        dx = left - SHIP_MARGIN, dy = lo - SHIP_MARGIN;
    }
    if (period == 0) return false;
    *cycle = ShipCycle{};
    cycle->period = period;
    cycle->dx = dx, cycle->dy = dy;
    for (int k = 0; k < period; ++k) {
        std::vector<LivePoint> points;
        for (int r = 0; r < ROWS; ++r) {
            for (uint64_t w = grid[k][r + 1]; w != 0; w &= w - 1) {
                points.push_back({__builtin_ctzll(w) - SHIP_MARGIN, r - SHIP_MARGIN});
            }
        }
        if (points.size() > 2 * SHIP_MAX_CELLS) return false;
        ShipShape phase_shape;
        if (!shape_of(points.data(), points.size(), &phase_shape)) return false;
        CellBox box = EMPTY_BOX;
        for (const LivePoint& p : points) box = box_union(box, point_box(p));
        cycle->cells.push_back(std::move(points));
        cycle->shapes.push_back(std::move(phase_shape));
        cycle->boxes.push_back(box);
        cycle->hull = box_union(cycle->hull, box);
    }
    return true;
}

CellBox ship_box(const ShipCycle& c, const FlyingShip& s) {
    return shifted_box(c.boxes[s.phase], s.x, s.y);
}

// Every box the ship can ever take from now on lies in this one moved on by
// a whole number of cycles.
CellBox ship_hull(const ShipCycle& c, const FlyingShip& s) {
    return shifted_box(c.hull, s.x, s.y);
}

void ship_cells(const ShipCycle& c, const FlyingShip& s, std::vector<LivePoint>* out) {
    for (const LivePoint& p : c.cells[s.phase]) out->push_back({s.x + p.x, s.y + p.y});
}

// ship_advance by one generation, without a division.
void ship_step(const ShipCycle& c, FlyingShip* s) {
    if (++s->phase == c.period) {
        s->phase = 0;
        s->x += c.dx;
        s->y += c.dy;
    }
}

void ship_advance(const ShipCycle& c, FlyingShip* s, int64_t generations) {
    const int64_t total = s->phase + generations;
    s->x += total / c.period * c.dx;
    s->y += total / c.period * c.dy;
    s->phase = static_cast<int>(total % c.period);
}

// True when the ship is at least APART from the fixed box `still` along an
// axis on which it flies away from it: its hull never moves back, so the gap
// never shrinks.
bool flies_clear(const ShipCycle& c, const FlyingShip& s, const CellBox& still) {
    if (box_empty(still)) return true;
    const CellBox h = ship_hull(c, s);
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

// Two ships with the same velocity keep to one cycle of places relative to
// each other, whose length is the least common multiple of their periods:
// they never come within reach when they do not in one such cycle.
bool flies_alongside_clear(const ShipCycle& ca, FlyingShip a, const ShipCycle& cb, FlyingShip b) {
    if (ca.dx * cb.period != cb.dx * ca.period || ca.dy * cb.period != cb.dy * ca.period) return false;
    const int cycle = std::lcm(ca.period, cb.period);
    for (int i = 0; i < cycle; ++i) {
        if (box_gap(ship_box(ca, a), ship_box(cb, b)) < APART) return false;
        ship_step(ca, &a);
        ship_step(cb, &b);
    }
    return true;
}

// True when two ships can never come within reach of each other.
bool pair_clear(const ShipCycle& ca, const FlyingShip& a, const ShipCycle& cb, const FlyingShip& b) {
    const CellBox ha = ship_hull(ca, a), hb = ship_hull(cb, b);
    return axis_clear(ha.max_x, ca.dx, ca.period, hb.min_x, cb.dx, cb.period) ||
           axis_clear(hb.max_x, cb.dx, cb.period, ha.min_x, ca.dx, ca.period) ||
           axis_clear(ha.max_y, ca.dy, ca.period, hb.min_y, cb.dy, cb.period) ||
           axis_clear(hb.max_y, cb.dy, cb.period, ha.min_y, ca.dy, ca.period) ||
           flies_alongside_clear(ca, a, cb, b);
}

// One board of the run. Parts of a pattern that lie far apart each have a
// board of their own, so that what a generation computes follows what is
// there, not the box around it; two parts that come within reach of each
// other become one.
struct Part {
    BitBoard board;
    // The board's window at which ships other than lone gliders are next
    // looked for.
    int64_t search_window = SHIP_SEARCH_WINDOW;
    // When a small board that does not repeat is next looked at whole, as
    // one ship (ships that met far from the rest, put on a board of their
    // own), and the wait after that.
    int64_t whole_look_at = 64;
    int64_t whole_look_every = 64;
    bool of_ships = false;         // made of ships put back where they met
    CellBox looked = EMPTY_BOX;    // the box at the last look
    // The board as it was at generation snapshot_t, taken since anything was
    // last taken off or put back, and the box of every generation since: the
    // board repeats with period p when generation snapshot_t + p matches it.
    BoardSnapshot snapshot;
    bool snapshot_valid = false;
    int64_t snapshot_t = 0;
    int64_t snapshot_until = 0;  // snapshot_t + jump_period_at(snapshot_t): a new one is taken from then
    CellBox since = EMPTY_BOX;
    // Once the board is found to repeat: its period, and the box of all its
    // generations over one period. 0 until then.
    int period = 0;
    CellBox cycle = EMPTY_BOX;
    // When the board is next looked at for borders next to its cells between
    // snapshots, and whether its snapshot was taken for such a move.
    int64_t rephase_at = 0;
    bool rephased = false;
    CellBox edges_looked = EMPTY_BOX;  // the box at the last look for gliders at its edges
};

struct Run {
    const ShipCycle* gliders = glider_kinds();  // looked up once: they are looked at every generation
    std::vector<Part> parts;
    std::vector<ShipCycle> kinds;   // ships other than gliders met in this run
    std::vector<FlyingShip> ships;  // flying or put back; only flying ones count
    // Pairs of flying ships that may yet come within reach of each other:
    // only these are checked before every generation. Every other pair was
    // found clear for ever when the later of its two was taken off.
    std::vector<std::pair<size_t, size_t>> watched;
    size_t flying = 0;
    // No flying ship is due to be compared with the parts before this
    // generation (the least check_at); 0 after anything that may change it.
    int64_t next_check = 0;
    // Every place a live cell has been during the run.
    CellBox reach = EMPTY_BOX;
    // Scratch of bring_back_near, kept for its storage.
    std::vector<std::pair<size_t, size_t>> back;
    // Cleared boards to take for new parts, and give back at the end; null
    // without a memo.
    std::vector<BoardStore>* stores = nullptr;
};

// Kind k of ship: below GLIDER_KINDS a glider's direction, else one met in
// this run.
const ShipCycle& kind_at(const Run& run, size_t k) {
    return k < GLIDER_KINDS ? run.gliders[k] : run.kinds[k - GLIDER_KINDS];
}

const ShipCycle& kind_of(const Run& run, const FlyingShip& s) {
    return kind_at(run, static_cast<size_t>(s.kind));
}

// Takes a ship off: `cells` (on the board) fly on as `ship`.
void take_off(Run* run, Part* part, const FlyingShip& ship, const LivePoint* cells, size_t n) {
    const ShipCycle& kind = kind_of(*run, ship);
    for (size_t i = 0; i < run->ships.size(); ++i) {
        const FlyingShip& other = run->ships[i];
        if (other.flying && !pair_clear(kind_of(*run, other), other, kind, ship)) {
            run->watched.push_back({i, run->ships.size()});
        }
    }
    run->reach = box_union(run->reach, ship_hull(kind, ship));
    run->ships.push_back(ship);
    ++run->flying;
    run->next_check = 0;
    board_remove(&part->board, std::vector<LivePoint>(cells, cells + n));
}

// The ship that `cells` (a group standing apart on the board) are, into
// *ship, when they are one and it flies the way `out` says (0: any way).
bool ship_of(Run* run, const LivePoint* cells, size_t n, int out_x, int out_y, FlyingShip* ship) {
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

// Starts looking for a period afresh, from generation t: after the board was
// changed by hand.
void forget(Part* part, int64_t t);

// A new empty part at the end of the run's parts, on a stored board when
// there is one.
Part& new_part(Run* run) {
    Part& part = run->parts.emplace_back();
    if (run->stores != nullptr && !run->stores->empty()) {
        part.board = std::move(run->stores->back().board);
        part.snapshot = std::move(run->stores->back().snapshot);
        run->stores->pop_back();
    }
    return part;
}

// Gives the boards of the run's parts back to its stores, cleared.
void store_boards(Run* run) {
    if (run->stores == nullptr) return;
    for (Part& part : run->parts) {
        if (run->stores->size() == MEMO_MAX_STORES) return;
        if (part.board.word_store.size() > MEMO_MAX_STORE_WORDS) continue;
        board_clear(&part.board);
        run->stores->push_back(BoardStore{std::move(part.board), std::move(part.snapshot)});
    }
}

// A new part of the run holding `cells`, looked at from generation t.
void add_part(Run* run, const std::vector<LivePoint>& cells, int64_t t) {
    Part& part = new_part(run);
    board_add(&part.board, cells);
    forget(&part, t);
}

// Puts back every flying ship that is within reach of a part or of another
// ship, so that the next generation sees it: into the first part within its
// reach, or, for ships that meet far from every part, into a new part.
// Returns whether any was.
bool bring_back_near(Run* run, int64_t t) {
    if (run->flying == 0 || (run->watched.empty() && t < run->next_check)) return false;
    // Where each ship goes: a part, or parts.size() for a new one.
    std::vector<std::pair<size_t, size_t>>& back = run->back;  // (ship, part)
    back.clear();
    const size_t fresh = run->parts.size();
    // A part's box grows by at most one cell a side each generation, and a
    // ship's box moves by at most one, so a ship g cells from every part
    // stays out of reach for (g - APART) / 2 generations more: it is not
    // compared again before then.
    int64_t next_check = INT64_MAX;
    for (size_t i = 0; i < run->ships.size(); ++i) {
        FlyingShip& s = run->ships[i];
        if (!s.flying) continue;
        if (s.check_at > t) {
            next_check = std::min(next_check, s.check_at);
            continue;
        }
        const CellBox box = ship_box(kind_of(*run, s), s);
        int64_t gap = INT64_MAX;
        size_t near = fresh;
        for (size_t k = 0; k < fresh && near == fresh; ++k) {
            const Part& part = run->parts[k];
            if (board_empty(part.board)) continue;
            const int64_t g = box_gap(board_box(part.board), box);
            if (g < APART) near = k;
            gap = std::min(gap, g);
        }
        if (near < fresh) {
            back.push_back({i, near});
        } else if (gap != INT64_MAX) {
            s.check_at = t + (gap - APART) / 2 + 1;
        }
        next_check = std::min(next_check, s.check_at);
    }
    run->next_check = next_check;
    for (const auto& [i, j] : run->watched) {
        const FlyingShip &a = run->ships[i], &b = run->ships[j];
        if (a.flying && b.flying && box_gap(ship_box(kind_of(*run, a), a), ship_box(kind_of(*run, b), b)) < APART) {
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
        forget(&run->parts[k], t);
    }
    if (!cells[fresh].empty()) {
        add_part(run, cells[fresh], t);
        run->parts.back().of_ships = true;
    }
    // What was put back runs on the board now, where no ship's flight is
    // known to keep clear of it: every ship is compared again.
    for (FlyingShip& s : run->ships) s.check_at = t + 1;
    run->next_check = t + 1;
    return true;
}

// Makes one part of every two that have come within reach of each other.
void merge_near_parts(Run* run, int64_t t) {
    for (size_t a = 0; a < run->parts.size(); ++a) {
        for (size_t b = a + 1; b < run->parts.size();) {
            const CellBox ba = board_box(run->parts[a].board), bb = board_box(run->parts[b].board);
            if (box_empty(bb) || (!box_empty(ba) && box_gap(ba, bb) >= APART)) {
                ++b;
                continue;
            }
            std::vector<LivePoint> cells;
            board_points(run->parts[b].board, &cells);
            board_add(&run->parts[a].board, cells);
            forget(&run->parts[a], t);
            run->parts.erase(run->parts.begin() + static_cast<std::ptrdiff_t>(b));
            b = a + 1;  // the merged part may now reach one passed over
        }
    }
    // Parts that died out hold nothing to keep.
    if (run->parts.size() > 1) {
        std::erase_if(run->parts, [](const Part& part) { return board_empty(part.board); });
    }
    if (run->parts.empty()) {
        run->parts.emplace_back();
        forget(&run->parts.back(), t);
    }
}

// Drops the watched pairs that are clear for ever now, or of which a ship
// was put back. Returns whether none is left.
bool prune_watched(Run* run) {
    std::erase_if(run->watched, [&](const std::pair<size_t, size_t>& w) {
        const FlyingShip &a = run->ships[w.first], &b = run->ships[w.second];
        return !a.flying || !b.flying || pair_clear(kind_of(*run, a), a, kind_of(*run, b), b);
    });
    if (run->flying == 0) run->ships.clear();
    return run->watched.empty();
}

// Sets of the numbers 0 .. n - 1, joined two at a time.
struct JoinedSets {
    std::vector<int> parent;

    explicit JoinedSets(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int root(int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(size_t a, size_t b) { parent[root(static_cast<int>(a))] = root(static_cast<int>(b)); }
};

// Groups live cells that are within two of each other (in the larger of the
// x and y distances), transitively. pts is sorted by row, then column.
std::vector<int> clusters(const std::vector<LivePoint>& pts) {
    JoinedSets sets(pts.size());
    auto join = [&](size_t a, size_t b) { sets.join(a, b); };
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
    for (size_t i = 0; i < pts.size(); ++i) label[i] = sets.root(static_cast<int>(i));
    return label;
}

// The clusters of `pts` (sorted by row, then column), each with its box and
// its cells, in the order of their first cells.
struct CellGroups {
    std::vector<CellBox> boxes;
    std::vector<std::vector<LivePoint>> cells;
};

CellGroups cell_groups(const std::vector<LivePoint>& pts) {
    const std::vector<int> label = clusters(pts);
    CellGroups groups;
    std::vector<int> group_of(pts.size(), -1);
    for (size_t i = 0; i < pts.size(); ++i) {
        int& g = group_of[static_cast<size_t>(label[i])];
        if (g < 0) {
            g = static_cast<int>(groups.boxes.size());
            groups.boxes.push_back(EMPTY_BOX);
            groups.cells.emplace_back();
        }
        groups.boxes[static_cast<size_t>(g)] = box_union(groups.boxes[static_cast<size_t>(g)], point_box(pts[i]));
        groups.cells[static_cast<size_t>(g)].push_back(pts[i]);
    }
    return groups;
}

// Takes off the board every ship that stands apart from the rest of it and
// flies away from it. Groups of cells within two of each other are tried,
// and where such groups lie close together (two gliders side by side, now
// two cells apart, now three), the groups near each other as one. Returns
// whether any was. This searches the whole board; take_off_edge_ships is the
// cheap search run as the board evolves.
bool take_off_ships(Run* run, Part* part) {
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
        take_off(run, part, f.ship, f.cells.data(), f.cells.size());
        any = true;
    }
    return any;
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

// Takes off each ship that is the only thing near an edge of the board's box
// and flies out through that edge: the lines from the edge inwards up to two
// empty lines across the whole box hold the ship and nothing else. A ship
// that flies clear of everything else along some axis is the outermost thing
// there, so each one is found this way once it is three cells beyond the
// rest. Returns whether any ship was taken off.
bool take_off_edge_ships(Run* run, Part* part) {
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
            take_off(run, part, ship, found, static_cast<size_t>(n));
            any = true;
            all = board_box(part->board);
        }
    }
    return any;
}

// Takes off each glider that is the only thing within five cells of an edge
// of the board's box and flies out through that edge. A glider that flies
// clear of everything else along some axis is the outermost thing there, so
// each one is found this way once it is three cells beyond the rest; the
// band of five lines then holds nothing else, which also leaves it alone.
// Cheap enough to try often. Returns whether any glider was taken off.
bool take_off_edge_gliders(Run* run, Part* part) {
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
        take_off(run, part, FlyingShip{phase / 4, phase % 4, g.min_x - at.min_x, g.min_y - at.min_y, true}, cells,
                 5);
        any = true;
        all = board_box(part->board);
    }
    part->edges_looked = all;
    return any;
}

// Takes off the whole part when it is one ship: a small board that does
// not repeat may be ships flying together that were put back where they
// met, far from everything else, and now fly on as one. Looked at with
// waits that double, since most such boards are none. Returns whether it
// was.
bool take_off_whole_part(Run* run, Part* part, int64_t t) {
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
    take_off(run, part, ship, cells, static_cast<size_t>(n));
    return true;
}

// With every part repeating itself, true when no ship can ever come within
// reach of a part or of another ship, and no part within reach of another.
bool all_clear(Run* run) {
    for (size_t k = 0; k < run->parts.size(); ++k) {
        const CellBox& cycle = run->parts[k].cycle;
        for (size_t j = k + 1; j < run->parts.size(); ++j) {
            const CellBox& other = run->parts[j].cycle;
            if (!box_empty(cycle) && !box_empty(other) && box_gap(cycle, other) < APART) return false;
        }
        for (const FlyingShip& s : run->ships) {
            if (s.flying && !flies_clear(kind_of(*run, s), s, cycle)) return false;
        }
    }
    return prune_watched(run);
}

// Takes the part's snapshot of its board at generation t, whose box is `box`.
inline void snapshot_part(Part* part, int64_t t, const CellBox& box) {
    board_snapshot(part->board, &part->snapshot);
    part->snapshot_valid = true;
    part->snapshot_t = t;
    part->snapshot_until = t + jump_period_at(t);
    part->since = box;
}

// Looks at generation t of the part's board, reached with nothing taken off
// or put back since the snapshot: finds the period once the board matches
// its snapshot, and takes a new snapshot when it did not repeat within
// jump_period_at(t) generations. Returns the period, 0 while none is known.
inline __attribute__((always_inline)) int board_period(Part* part, int64_t t) {
    if (part->period > 0) return part->period;
    const CellBox box = board_box(part->board);
    if (part->snapshot_valid) {
        part->since = box_union(part->since, box);
        if (board_same_box(part->board, part->snapshot) && board_matches(part->board, part->snapshot)) {
            part->period = static_cast<int>(t - part->snapshot_t);
            part->cycle = part->since;
            return part->period;
        }
        if (t < part->snapshot_until) {
            // A board of several columns whose cells came next to a border
            // may have moved its borders into gaps again: looked at every
            // few generations, once between two snapshots taken as due, so
            // that a repeating board still meets its snapshot.
            if (part->rephased || t < part->rephase_at || part->board.live_w0 == part->board.live_w1) return 0;
            part->rephase_at = t + REPHASE_EVERY;
            if (!board_rephase(&part->board)) return 0;
            part->rephased = true;
            snapshot_part(part, t, box);
            return 0;
        }
    }
    // A new snapshot is where the board may take a better layout: one taken
    // before would not match it.
    board_recentre(&part->board);
    board_rephase(&part->board);
    part->rephased = false;
    snapshot_part(part, t, box);
    return 0;
}

void forget(Part* part, int64_t t) {
    part->period = 0;
    part->snapshot_valid = false;
    board_period(part, t);
}

// The groups of `cells` that lie at least SPLIT_GAP apart (in the larger of
// the x and y distances between their boxes), when there are several: then
// each is best run on a board of its own. Empty otherwise, and for more
// cells than EXTRACT_MAX_CELLS.
std::vector<std::vector<LivePoint>> far_groups(std::vector<LivePoint> cells) {
    std::vector<std::vector<LivePoint>> groups;
    if (cells.size() < 2 || cells.size() > EXTRACT_MAX_CELLS) return groups;
    std::sort(cells.begin(), cells.end(),
              [](const LivePoint& a, const LivePoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // Clusters, then clusters near each other joined.
    const CellGroups near = cell_groups(cells);
    const size_t count = near.boxes.size();
    JoinedSets sets(count);
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = a + 1; b < count; ++b) {
            if (box_gap(near.boxes[a], near.boxes[b]) < SPLIT_GAP) sets.join(a, b);
        }
    }
    std::vector<int> group(count, -1);
    int found = 0;
    for (size_t k = 0; k < count; ++k) {
        int& g = group[static_cast<size_t>(sets.root(static_cast<int>(k)))];
        if (g < 0) g = found++;
    }
    if (found < 2) return groups;
    groups.resize(static_cast<size_t>(found));
    for (size_t k = 0; k < count; ++k) {
        std::vector<LivePoint>& into = groups[static_cast<size_t>(group[static_cast<size_t>(sets.root(static_cast<int>(k)))])];
        into.insert(into.end(), near.cells[k].begin(), near.cells[k].end());
    }
    return groups;
}

// Gives each group of part k that lies far from the rest a board of its
// own. Returns whether the part was split.
bool split_part(Run* run, size_t k, int64_t t) {
    std::vector<LivePoint> cells;
    board_points(run->parts[k].board, &cells);
    std::vector<std::vector<LivePoint>> groups = far_groups(std::move(cells));
    if (groups.empty()) return false;
    run->parts.erase(run->parts.begin() + static_cast<std::ptrdiff_t>(k));
    for (const std::vector<LivePoint>& g : groups) add_part(run, g, t);
    return true;
}

// ---- the run memo ----

// Meets the run's state at generation t in the memo, when it is one board of
// cells at most 64 wide and MEMO_MAX_ROWS high and no ship has left it:
// true, with *hit, when an earlier run noted it, or noted it mirrored in a
// diagonal (the collisions of an object symmetric about one come in such
// pairs, and a glider flying along it stays one flying along it).
bool memo_meet_run(RunMemo* memo, const Run& run, int64_t t, MemoHit* hit) {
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

// Keeps the run as it is at generation t for the states it noted; `jumped`:
// every part repeats and nothing will ever come near one.
void memo_keep_run(RunMemo* memo, const Run& run, int64_t t, bool jumped) {
    if (memo->pending.empty()) return;
    SavedRun saved;
    saved.time = t;
    saved.part0 = memo->parts.size();
    saved.parts = run.parts.size();
    for (const Part& part : run.parts) {
        SavedPart p;
        p.cell0 = memo->cells.size();
        board_points(part.board, &memo->cells);
        p.cells = memo->cells.size() - p.cell0;
        if (jumped) p.period = part.period, p.cycle = part.cycle;
        p.of_ships = part.of_ships;
        memo->parts.push_back(p);
    }
    saved.ship0 = memo->ships.size();
    saved.ships = run.ships.size();
    memo->ships.insert(memo->ships.end(), run.ships.begin(), run.ships.end());
    saved.kinds = run.kinds;
    saved.watched = run.watched;
    saved.flying = run.flying;
    saved.reach = run.reach;
    memo_keep(memo, std::move(saved));
}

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
bool hit_ships(Run* run, const RunMemo& memo, const MemoHit& hit, std::vector<FlyingShip>* ships) {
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

// Makes the run, at generation t, the saved run of `hit` moved (or
// mirrored) as the hit says: the same cells as running on from the state
// met would give. False, with the run as it was, when its ships cannot be
// mirrored.
bool restore_run(Run* run, const RunMemo& memo, const MemoHit& hit, int64_t t) {
    const SavedRun& saved = *hit.saved;
    std::vector<FlyingShip> ships;
    if (!hit_ships(run, memo, hit, &ships)) return false;
    // The run's one board keeps its storage for the first part.
    Part first;
    first.board = std::move(run->parts[0].board);
    board_clear(&first.board);
    run->parts.clear();
    run->parts.push_back(std::move(first));
    std::vector<LivePoint> cells;
    for (size_t k = 0; k < saved.parts; ++k) {
        const SavedPart& p = memo.parts[saved.part0 + k];
        cells.clear();
        for (size_t i = p.cell0; i < p.cell0 + p.cells; ++i) cells.push_back(hit_point(hit, memo.cells[i]));
        Part& part = k > 0 ? new_part(run) : run->parts.back();
        board_add(&part.board, cells);
        part.of_ships = p.of_ships;
        part.period = p.period;
        part.cycle = hit_box(hit, p.cycle);
    }
    for (Part& part : run->parts) {
        if (part.period == 0) forget(&part, t);
    }
    run->ships = std::move(ships);
    for (FlyingShip& s : run->ships) s.check_at = t;
    run->watched = saved.watched;
    run->flying = saved.flying;
    run->next_check = 0;
    run->reach = box_union(run->reach, hit_box(hit, saved.reach));
    return true;
}

// ---- quiet stretches ----

// One generation of every flying ship.
void step_ships(Run* run) {
    for (FlyingShip& s : run->ships) {
        if (s.flying) ship_step(kind_of(*run, s), &s);
    }
}

// `generations` generations of every flying ship at once.
void fly_ships(Run* run, int64_t generations) {
    for (FlyingShip& s : run->ships) {
        if (s.flying) ship_advance(kind_of(*run, s), &s, generations);
    }
}

// The generation up to which the run, at generation t, may step its one
// part without the checks between generations: no ship is due to be
// compared with it before then and the memo wants nothing of it (`noting`:
// it may yet keep the run's tail). t or t + 1 when there is no such stretch.
int64_t quiet_end(const Run& run, int64_t t, int64_t generations, bool noting) {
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

// Steps the run's one part, and its flying ships, from generation t on:
// stops at the generation `end`, or earlier where the main loop has
// something to do after a generation (the edges are due, the board has grown
// too large for it, or it repeats). Returns the generation reached. Each
// generation passed over is looked at for a repeat as the main loop does.
int64_t quiet_stretch(Run* run, int64_t t, int64_t end) {
    Part& part = run->parts[0];
    const int64_t start = t;
    for (;;) {
        board_step(&part.board);
        ++t;
        if (t >= end || t % EDGES_EVERY == 0 || board_window(part.board) > BOARD_MAX_WINDOW) break;
        if (board_period(&part, t) > 0) break;
    }
    // Nothing looks at the ships on the way: they fly the whole stretch at
    // once.
    fly_ships(run, t - start);
    return t;
}

// What board_evolve reports of its result's period, for a run that ended
// (having `jumped`, or not) as `run`.
int result_period(const Run& run, bool jumped) {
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
    for (const Part& part : run.parts) {
        if (!board_empty(part.board)) return RESULT_NEVER_BACK;
    }
    return 0;
}

// The number of live cells of the run: its parts' and its flying ships'.
int64_t run_population(const Run& run) {
    int64_t n = 0;
    for (const Part& part : run.parts) n += board_population(part.board);
    for (const FlyingShip& s : run.ships) {
        if (s.flying) n += static_cast<int64_t>(kind_of(run, s).cells[static_cast<size_t>(s.phase)].size());
    }
    return n;
}

// The box of every live cell of the run.
CellBox run_box(const Run& run) {
    CellBox box = EMPTY_BOX;
    for (const Part& part : run.parts) box = box_union(box, board_box(part.board));
    for (const FlyingShip& s : run.ships) {
        if (s.flying) box = box_union(box, ship_box(kind_of(run, s), s));
    }
    return box;
}

// Puts back on the run's one part every flying ship that could come within
// reach of it, or of another ship, in the next `generations` generations:
// each ship is either not due to be compared before then, or far enough (a
// part's box grows by at most a cell a side each generation, a ship's box
// moves by at most one). Ships put back make the part's box larger, so the
// rest are looked at again until none is put back.
void put_back_near(Run* run, int64_t t, int64_t generations) {
    Part& part = run->parts[0];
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

// For a run ended at generation t whose result (`population` cells) has a
// period it does not know: runs on for up to `ahead` generations and tells
// whether the result comes back within them. The least period when it comes
// back unmoved first; RESULT_NOT_WITHIN when it comes back neither moved nor
// unmoved; 0 when that cannot be told here: the run has several parts, or
// some generation has the result's population in a box of the same size
// elsewhere (it might be the result moved). A box of another size, or
// another population, rules a generation out; so, without ships, does the
// same box holding other cells.
int period_ahead(Run* run, int64_t t, int ahead, int64_t population) {
    if (ahead <= 0 || ahead > MAX_LOOK_AHEAD || run->parts.size() != 1) return 0;
    put_back_near(run, t, ahead);
    Part& part = run->parts[0];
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

}  // namespace

bool board_memo_knows(const std::vector<LivePoint>& cells, const RunMemo& memo) {
    // Noted states are at most 64 wide and MEMO_MAX_ROWS high.
    ShipShape shape;
    if (!shape_of(cells.data(), cells.size(), &shape, 64, MEMO_MAX_ROWS)) return false;
    MemoHit hit;
    LivePoint noted;
    return memo_find(memo, shape.rows.data(), static_cast<int64_t>(shape.rows.size()), &hit, &noted);
}

bool board_evolve(std::vector<LivePoint>* cells, int64_t generations, CellBox* reach, RunMemo* memo, int* period,
                  int ahead) {
    if (period != nullptr) *period = 0;
    CellBox start = EMPTY_BOX;
    for (const LivePoint& p : *cells) start = box_union(start, point_box(p));
    if (reach != nullptr) *reach = start;
    if (generations <= 0) return true;
    if (cells->empty()) return true;
    if (memo != nullptr) memo_start(memo);
    Run run;
    if (memo != nullptr) run.stores = &memo->stores;
    // Until the first look at the edges, every cell lies within EDGES_EVERY
    // of the first generation's box, as below.
    run.reach = CellBox{start.min_x - EDGES_EVERY, start.min_y - EDGES_EVERY, start.max_x + EDGES_EVERY,
                        start.max_y + EDGES_EVERY};
    // Cells spread wider than a board may cover start on boards of their own
    // where they lie far apart, or else go to the block engine before any
    // board is made for them.
    auto spread_window = [](const CellBox& b) { return (b.max_y - b.min_y + 1) * ((b.max_x - b.min_x) / 64 + 2); };
    std::vector<std::vector<LivePoint>> groups;
    if (spread_window(start) > BOARD_MAX_WINDOW) groups = far_groups(*cells);
    if (groups.empty()) {
        if (spread_window(start) > BOARD_MAX_WINDOW) return false;
        add_part(&run, *cells, 0);
    }
    for (const std::vector<LivePoint>& g : groups) {
        CellBox box = EMPTY_BOX;
        for (const LivePoint& p : g) box = box_union(box, point_box(p));
        if (spread_window(box) > BOARD_MAX_WINDOW) return false;
        add_part(&run, g, 0);
    }
    // Once the run has taken an earlier run's state, or kept its own, it
    // notes no more.
    bool kept = false;
    bool jumped = false;
    for (int64_t t = 0; t < generations;) {
        const bool look = t <= MEMO_EARLY || memo_checkpoint(t);
        if (memo != nullptr && !kept && (look || t == generations - MEMO_TAIL)) {
            MemoHit hit;
            if (look && memo_meet_run(memo, run, t, &hit) && t + hit.ahead <= generations) {
                if (restore_run(&run, *memo, hit, t + hit.ahead)) {
                    // What this run noted leads to the saved run too, but
                    // mirrored it is not as noted.
                    if (hit.mirror != MemoMirror::none) {
                        memo_drop(memo);
                    } else {
                        memo_keep_hit(memo, hit, t);
                    }
                    t += hit.ahead;
                    kept = true;
                    ++memo->hits;
                    continue;
                }
            }
            if (t == generations - MEMO_TAIL && t >= MEMO_MIN_TIME) {
                memo_keep_run(memo, run, t, false);
                kept = true;
            }
        }
        const int64_t quiet_until = quiet_end(run, t, generations, memo != nullptr && !kept);
        if (quiet_until > t + 1) {
            t = quiet_stretch(&run, t, quiet_until);
        } else {
            if ((run.flying > 0 && bring_back_near(&run, t)) || run.parts.size() > 1) merge_near_parts(&run, t);
            for (Part& part : run.parts) board_step(&part.board);
            step_ships(&run);
            ++t;
        }
        for (size_t k = 0; k < run.parts.size(); ++k) {
            if (board_window(run.parts[k].board) <= BOARD_MAX_WINDOW) continue;
            // Ships flown apart, or parts gone far apart, are the usual
            // cause: taken off or split first.
            take_off_ships(&run, &run.parts[k]);
            forget(&run.parts[k], t);
            if (split_part(&run, k, t)) {
                k = static_cast<size_t>(-1);  // look at every part again
                continue;
            }
            if (board_window(run.parts[k].board) > BOARD_MAX_WINDOW) return false;
        }
        if (t == generations) break;
        bool periodic = true;
        for (Part& part : run.parts) periodic = board_period(&part, t) > 0 && periodic;
        if (periodic && all_clear(&run)) {
            // Every part repeats and nothing will ever reach one: each runs
            // on to the same phase of its cycle, the ships move on.
            if (memo != nullptr && !kept && t >= MEMO_MIN_TIME) memo_keep_run(memo, run, t, true);
            const int64_t left = generations - t;
            for (Part& part : run.parts) {
                for (int64_t i = 0; i < left % part.period; ++i) board_step(&part.board);
            }
            fly_ships(&run, left);
            jumped = true;
            break;
        }
        if (t % EDGES_EVERY == 0) {
            for (Part& each : run.parts) {
                Part* part = &each;
                // A cell lives next to a cell of the generation before, so
                // every cell until the next look lies this close to the box.
                const CellBox box = board_box(part->board);
                if (!box_empty(box)) {
                    run.reach = box_union(run.reach, CellBox{box.min_x - EDGES_EVERY, box.min_y - EDGES_EVERY,
                                                             box.max_x + EDGES_EVERY, box.max_y + EDGES_EVERY});
                }
                bool taken = false;
                // A board grown to twice its size since the last look may
                // hold ships of other kinds flying off, looked for before the
                // gliders, which may be one of a pair flying side by side.
                if (board_window(part->board) > part->search_window) {
                    taken = take_off_edge_ships(&run, part);
                    part->search_window = std::max(SHIP_SEARCH_WINDOW, 2 * board_window(part->board));
                }
                // A board that is one ship goes whole, before its gliders
                // could be taken off one by one.
                taken = take_off_whole_part(&run, part, t) || taken;
                taken = take_off_edge_gliders(&run, part) || taken;
                if (taken) forget(part, t);
            }
            if (!run.watched.empty()) prune_watched(&run);
        }
    }
    cells->clear();
    for (const Part& part : run.parts) {
        board_points(part.board, cells);
        run.reach = box_union(run.reach, board_box(part.board));
    }
    for (const FlyingShip& s : run.ships) {
        if (!s.flying) continue;
        const ShipCycle& kind = kind_of(run, s);
        ship_cells(kind, s, cells);
        run.reach = box_union(run.reach, ship_hull(kind, s));
    }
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
