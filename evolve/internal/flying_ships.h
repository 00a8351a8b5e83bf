// The records of ships taken off a board run: a ship's kind (its cycle of
// shapes) and one ship in flight. Private to evolve/: the board engine
// (life_board.h) keeps them, and the run memo (run_memo.h) keeps copies.
#pragma once

#include <cstdint>
#include <vector>

#include "plane_geometry.h"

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

// A ship off the board. Its cells are those of phase `phase` of its kind at
// (x, y).
struct FlyingShip {
    int kind;  // below GLIDER_KINDS a glider's direction, else Run::kinds[kind - GLIDER_KINDS]
    int phase;
    int64_t x, y;
    bool flying;  // false once it was put back on the board
    // The generation from which it must be compared with the parts again:
    // until then it cannot come within their reach (see bring_back_near).
    int64_t check_at = 0;
};
