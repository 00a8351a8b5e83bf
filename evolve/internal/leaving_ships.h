// The ships that leave a board run: how groups of cells that fly off are
// found and taken off the boards, and how they are put back when anything
// comes within their reach. Private to evolve/ (board_evolve, life_board.h).
//
// Gliders are by far the most common, and are looked for cheaply and often
// (take_off_edge_gliders); their four kinds come from the glider table. Any
// other ship is found by running a group alone for up to MAX_SHIP_PERIOD
// generations, which costs more: that search runs only when the board has
// grown to twice its size at the last search (take_off_edge_ships), when it
// is about to give up (take_off_ships), or on a small board that may be one
// ship whole (take_off_whole_part).
//
// A ship taken off is compared with every other flying ship once (a block
// of SHIP_BLOCK ships that it clears whole at once); pairs that may yet
// meet are watched (BoardRun::watched) and checked before every
// generation, the rest never again. Each ship is compared with the parts
// again only from its check_at on, the generation before which the gap to
// them cannot close, and moved on only when it is looked at: a generation
// costs nothing for the ships flown far off.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board_run.h"
#include "far_parts.h"
#include "flying_ships.h"
#include "plane_geometry.h"

// The ship that `cells` (a group standing apart on the board) are, into
// *ship, when they are one and it flies the way `out` says (0: any way).
bool ship_of(BoardRun* run, const LivePoint* cells, size_t n, int out_x, int out_y, FlyingShip* ship);

// Puts back every flying ship that is within reach of a part or of another
// ship, so that the next generation sees it: into the first part within its
// reach, or, for ships that meet far from every part, into a new part.
// Returns whether any was.
bool bring_back_near(BoardRun* run, int64_t t);

// One generation of the run from generation t, every part and flying ship:
// ships within reach of anything are put back first, and parts within
// reach of each other made one. Nothing is taken off.
inline void step_generation(BoardRun* run, int64_t t) {
    if ((run->flying > 0 && bring_back_near(run, t)) || run->parts.size() > 1) merge_near_parts(run, t);
    for (BoardPart& part : run->parts) board_step(&part.board);
}

// Drops the watched pairs that are clear for ever now, or of which a ship
// was put back. Returns whether none is left.
bool prune_watched(BoardRun* run, int64_t t);

// Takes off the board every ship that stands apart from the rest of it and
// flies away from it. Groups of cells within two of each other are tried,
// and where such groups lie close together (two gliders side by side, now
// two cells apart, now three), the groups near each other as one. Returns
// whether any was. This searches the whole board; take_off_edge_ships is the
// cheap search run as the board evolves.
bool take_off_ships(BoardRun* run, BoardPart* part, int64_t t);

// Takes off each ship that is the only thing near an edge of the board's box
// and flies out through that edge: the lines from the edge inwards up to two
// empty lines across the whole box hold the ship and nothing else. A ship
// that flies clear of everything else along some axis is the outermost thing
// there, so each one is found this way once it is three cells beyond the
// rest. Returns whether any ship was taken off.
bool take_off_edge_ships(BoardRun* run, BoardPart* part, int64_t t);

// Takes off each glider that is the only thing within five cells of an edge
// of the board's box and flies out through that edge. A glider that flies
// clear of everything else along some axis is the outermost thing there, so
// each one is found this way once it is three cells beyond the rest; the
// band of five lines then holds nothing else, which also leaves it alone.
// Cheap enough to try often. Returns whether any glider was taken off.
bool take_off_edge_gliders(BoardRun* run, BoardPart* part, int64_t t);

// Takes off the whole part when it is one ship: a small board that does
// not repeat may be ships flying together that were put back where they
// met, far from everything else, and now fly on as one. Looked at with
// waits that double, since most such boards are none. Returns whether it
// was.
bool take_off_whole_part(BoardRun* run, BoardPart* part, int64_t t);

// With every part repeating itself, true when no ship can ever come within
// reach of a part or of another ship, and no part within reach of another.
bool all_clear(BoardRun* run, int64_t t);
