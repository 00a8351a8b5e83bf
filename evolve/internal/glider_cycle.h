// The glider's four phases in its four directions of flight, as 3 x 3
// pictures, with where each phase stands one generation later. Private to
// evolve/ (the engine behind tiles_evolve), which moves gliders that have
// left a reaction by this table instead of running them.
#pragma once

#include <cstdint>

// One phase of a glider, placed by the top-left corner of its 3 x 3 box.
struct GliderPhase {
    uint16_t picture;  // bit 3 * row + column is the cell (column, row) of the box
    int8_t sx, sy;     // direction of flight: one cell each way every four generations
    uint8_t next;      // the phase one generation later
    int8_t dx, dy;     // how its box moves in that generation: 0 or sx, 0 or sy
};

inline constexpr int GLIDER_PHASES = 16;

// The sixteen phases; every box is 3 x 3 and never moves against the flight.
const GliderPhase* glider_phases();

// The phase whose picture is `picture`, or -1 when it is no glider.
int glider_phase_of(uint16_t picture);
