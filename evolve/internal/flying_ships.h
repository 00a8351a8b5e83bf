// Ships taken off a board run: a ship's kind (its cycle of shapes), one
// ship in flight, how a group of cells is found to be a ship, and whether
// ships can ever come within reach of each other or of a fixed box.
// Private to evolve/: the board engine (life_board.h) keeps them, and the
// run memo (run_memo.h) keeps copies.
//
// A ship is a group of cells that, left alone, comes back to its own shape
// moved by (dx, dy) every `period` generations: a glider, a lightweight to
// heavyweight spaceship, two gliders flying side by side. Once it stands
// apart from everything else and flies away from it, it is taken off the
// board and moved by its cycle. The checks of bring_back_near put it back
// when anything comes within reach, so the run stays exact whatever is
// taken off.
//
// How ships are found and taken off, and put back: leaving_ships.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "glider_cycle.h"
#include "plane_geometry.h"

// Two sets of live cells at least this far apart (in the larger of the x and
// y distances) evolve on their own for one generation: no cell has live
// neighbours in both.
inline constexpr int64_t APART = 3;

// The longest cycle looked for, and the size of the groups tried.
inline constexpr int MAX_SHIP_PERIOD = 12;
inline constexpr size_t SHIP_MAX_CELLS = 64;
inline constexpr int64_t SHIP_MAX_SIDE = 32;

// The cells of a group as rows of bits from its box's corner: bit x of row y
// is the cell (corner.x + x, corner.y + y). Two groups have the same shape
// when their rows are equal.
struct ShipShape {
    std::vector<uint64_t> rows;
    LivePoint corner;
};

// The cycle of one kind of ship. Phase k's cells lie at the ship's anchor
// plus `cells[k]`; after phase period - 1 comes phase 0 again, the anchor
// moved by (dx, dy).
struct ShipCycle {
    int period = 0;
    int64_t dx = 0, dy = 0;
    std::vector<std::vector<LivePoint>> cells;  // by phase, from the anchor
    std::vector<ShipShape> shapes;              // by phase, the corner from the anchor
    std::vector<CellBox> boxes;                 // by phase, from the anchor
    CellBox hull = EMPTY_BOX;                   // every phase's box
};

// A ship off the board. Its cells at generation `at` are those of phase
// `phase` of its kind at (x, y); it flies on by its cycle unlooked at, and
// is moved on to the generation it is looked at in (ship_at), so that a
// generation costs nothing for the ships far off.
struct FlyingShip {
    int kind;  // below GLIDER_KINDS a glider's direction, else BoardRun::kinds[kind - GLIDER_KINDS]
    int phase;
    int64_t x, y;
    bool flying;  // false once it was put back on the board
    // The generation from which it must be compared with the parts again:
    // until then it cannot come within their reach (see bring_back_near).
    int64_t check_at = 0;
    int64_t at = 0;
};

// The four kinds of glider, one for each direction of flight, in the order
// of the glider table's directions; phase k of kind d is table phase 4 d + k.
inline constexpr int GLIDER_KINDS = GLIDER_PHASES / 4;

// The GLIDER_KINDS cycles of the glider, made once.
const ShipCycle* glider_kinds();

// The shape of `cells`, less than max_width wide and max_height high (a
// ship's size unless said); false when larger.
bool shape_of(const LivePoint* cells, size_t n, ShipShape* shape, int64_t max_width = SHIP_MAX_SIDE,
              int64_t max_height = SHIP_MAX_SIDE);

// The cycle of a group of shape `shape` run alone, into *cycle, when it is a
// ship: it comes back to its shape moved within MAX_SHIP_PERIOD generations.
bool ship_cycle(const ShipShape& shape, ShipCycle* cycle);

inline CellBox shifted_box(const CellBox& b, int64_t x, int64_t y) {
    return CellBox{b.min_x + x, b.min_y + y, b.max_x + x, b.max_y + y};
}

// The box of the ship's cells now.
inline CellBox ship_box(const ShipCycle& c, const FlyingShip& s) {
    return shifted_box(c.boxes[s.phase], s.x, s.y);
}

// Every box the ship can ever take from now on lies in this one moved on by
// a whole number of cycles.
inline CellBox ship_hull(const ShipCycle& c, const FlyingShip& s) {
    return shifted_box(c.hull, s.x, s.y);
}

// Appends the ship's cells to `out`.
inline void ship_cells(const ShipCycle& c, const FlyingShip& s, std::vector<LivePoint>* out) {
    for (const LivePoint& p : c.cells[s.phase]) out->push_back({s.x + p.x, s.y + p.y});
}

// ship_advance by one generation, without a division.
inline void ship_step(const ShipCycle& c, FlyingShip* s) {
    if (++s->phase == c.period) {
        s->phase = 0;
        s->x += c.dx;
        s->y += c.dy;
    }
}

// Moves the ship on by `generations` generations of its cycle.
inline void ship_advance(const ShipCycle& c, FlyingShip* s, int64_t generations) {
    const int64_t total = s->phase + generations;
    s->x += total / c.period * c.dx;
    s->y += total / c.period * c.dy;
    s->phase = static_cast<int>(total % c.period);
}

// Moves the ship on to generation t, not before its `at`.
inline void ship_at(const ShipCycle& c, FlyingShip* s, int64_t t) {
    if (t == s->at) return;
    ship_advance(c, s, t - s->at);
    s->at = t;
}

// True when the ship is at least APART from the fixed box `still` along an
// axis on which it flies away from it: its hull never moves back, so the gap
// never shrinks.
bool flies_clear(const ShipCycle& c, const FlyingShip& s, const CellBox& still);

// True when a ship whose hull is `ha`, flying (adx, ady) every `ap`
// generations, can never come within reach of one whose hull is `hb`,
// flying (bdx, bdy) every `bp`, along some axis on which the gap cannot
// shrink enough: the gap being larger, or either hull smaller, keeps it so.
bool hulls_clear(const CellBox& ha, int64_t adx, int64_t ady, int ap, const CellBox& hb, int64_t bdx, int64_t bdy,
                 int bp);

// True when two ships can never come within reach of each other.
bool pair_clear(const ShipCycle& ca, const FlyingShip& a, const ShipCycle& cb, const FlyingShip& b);

// Where a run has many ships, a new one is compared with them SHIP_BLOCK at
// a time: a block that it clears whole (block_clear) is passed over.
inline constexpr size_t SHIP_BLOCK = 64;

// Ships of a block as they were at generation `at`: the box of their hulls
// then, and whether they all fly alike, (dx, dy) every `period`
// generations. At any later generation t, each lies in the box moved on by
// (t - at) / period cycles and widened by a cycle's move.
struct ShipBlock {
    CellBox hulls = EMPTY_BOX;
    int64_t at = 0;
    bool alike = true;
    int64_t dx = 0, dy = 0;
    int period = 0;
};

// Adds the ship `s` of kind c, as it is at generation block->at, to the
// block.
void block_add(ShipBlock* block, const ShipCycle& c, const FlyingShip& s);

// Adds the ships of block `b`, made at or before block->at, to the block:
// a block of SHIP_BLOCK blocks clears a ship of a run of many at once.
void block_join(ShipBlock* block, const ShipBlock& b);

// True when the ship `s` of kind c, as it is at generation t (not before
// block.at), can never come within reach of any ship of the block: its
// ships fly alike and the box they all lie in is clear of it (hulls_clear).
// Then pair_clear holds for it and each of them.
bool block_clear(const ShipBlock& block, const ShipCycle& c, const FlyingShip& s, int64_t t);
