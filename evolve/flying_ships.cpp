#include "flying_ships.h"

#include <cstdlib>
#include <numeric>

#include "glider_cycle.h"
#include "life_words.h"

bool shape_of(const LivePoint* cells, size_t n, ShipShape* shape, int64_t max_width,
              int64_t max_height) {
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

bool flies_clear(const ShipCycle& c, const FlyingShip& s, const CellBox& still) {
    if (box_empty(still)) return true;
    const CellBox h = ship_hull(c, s);
    return (c.dx > 0 && h.min_x - still.max_x >= APART) || (c.dx < 0 && still.min_x - h.max_x >= APART) ||
           (c.dy > 0 && h.min_y - still.max_y >= APART) || (c.dy < 0 && still.min_y - h.max_y >= APART);
}

namespace {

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

}  // namespace

bool hulls_clear(const CellBox& ha, int64_t adx, int64_t ady, int ap, const CellBox& hb, int64_t bdx, int64_t bdy,
                 int bp) {
    return axis_clear(ha.max_x, adx, ap, hb.min_x, bdx, bp) || axis_clear(hb.max_x, bdx, bp, ha.min_x, adx, ap) ||
           axis_clear(ha.max_y, ady, ap, hb.min_y, bdy, bp) || axis_clear(hb.max_y, bdy, bp, ha.min_y, ady, ap);
}

bool pair_clear(const ShipCycle& ca, const FlyingShip& a, const ShipCycle& cb, const FlyingShip& b) {
    return hulls_clear(ship_hull(ca, a), ca.dx, ca.dy, ca.period, ship_hull(cb, b), cb.dx, cb.dy, cb.period) ||
           flies_alongside_clear(ca, a, cb, b);
}

namespace {

// Adds `box`, of ships flying (dx, dy) every `period` generations (or not
// all alike), to the block.
void block_cover(ShipBlock* block, const CellBox& box, int64_t dx, int64_t dy, int period, bool alike) {
    if (box_empty(block->hulls)) {
        block->dx = dx, block->dy = dy, block->period = period;
    } else if (dx != block->dx || dy != block->dy || period != block->period) {
        block->alike = false;
    }
    block->alike = block->alike && alike;
    block->hulls = box_union(block->hulls, box);
}

// The box that every ship of the block lies in at generation t. A ship in
// phase k at block.at has flown (t - block.at + k) / period cycles by t: as
// many as the block, or one more; a block joined into another, one or two
// more than the two blocks' cycles together, which the widening on both
// sides at each of the two covers.
CellBox block_box_at(const ShipBlock& block, int64_t t) {
    const int64_t cycles = (t - block.at) / block.period;
    const int64_t x = cycles * block.dx, y = cycles * block.dy;
    const int64_t wx = std::abs(block.dx), wy = std::abs(block.dy);
    const CellBox& h = block.hulls;
    return CellBox{h.min_x + x - wx, h.min_y + y - wy, h.max_x + x + wx, h.max_y + y + wy};
}

}  // namespace

void block_add(ShipBlock* block, const ShipCycle& c, const FlyingShip& s) {
    block_cover(block, ship_hull(c, s), c.dx, c.dy, c.period, true);
}

void block_join(ShipBlock* block, const ShipBlock& b) {
    if (box_empty(b.hulls)) return;
    block_cover(block, block_box_at(b, block->at), b.dx, b.dy, b.period, b.alike);
}

bool block_clear(const ShipBlock& block, const ShipCycle& c, const FlyingShip& s, int64_t t) {
    if (box_empty(block.hulls)) return true;
    if (!block.alike) return false;
    return hulls_clear(block_box_at(block, t), block.dx, block.dy, block.period, ship_hull(c, s), c.dx, c.dy,
                       c.period);
}
