// How a pattern moves on its own: its period, its move over one period, and
// the live cells of one whole cycle.
//
// A still life or oscillator comes back to its own cells every `period`
// generations; a spaceship comes back to them moved by (dx, dy). Either way
// the pattern at every generation, before its first one as much as after,
// is a cell set of the cycle moved by a multiple of (dx, dy): that is what
// lets -afar run A and B back into the past, which no Life rule can step to.
// A pattern that does not come back to itself within the bound (a reaction
// still in progress, a still life with a glider leaving it) has no motion.
#pragma once

#include <cstdint>
#include <vector>

#include "plane_geometry.h"

// The longest period looked for. Every known small spaceship and the
// oscillators one meets in collision work come back well within it.
inline constexpr int32_t MOTION_PERIOD_MAX = 1000;

struct PatternMotion {
    int32_t period = 0;      // the smallest p >= 1 with generation 1 + p = generation 1 moved
    int64_t dx = 0, dy = 0;  // that move; (0, 0) for a still life or an oscillator
    // cycle[r]: the live cells of generation 1 + r, r = 0 .. period - 1, in
    // the coordinates of generation 1 (the pattern as given).
    std::vector<std::vector<LivePoint>> cycle;
};

// Whether the pattern moves at all: false for a still life or oscillator.
inline bool motion_moves(const PatternMotion& motion) {
    return motion.dx != 0 || motion.dy != 0;
}

// The motion of the pattern whose live cells at generation 1 are `cells`
// (32-bit positions, distinct), stepping it alone with life_step for at most
// max_period generations. False, with *out unspecified, when it does not
// come back to itself, moved or not, within them. An empty pattern is a
// still life.
bool pattern_motion(const std::vector<LivePoint>& cells, int32_t max_period, PatternMotion* out);

// The cells sorted by x, then y, less their top left corner, which goes to
// *left and *top ((0, 0) for no cell): the same shape anywhere gives the
// same list.
std::vector<LivePoint> cells_shape(std::vector<LivePoint> cells, int64_t* left, int64_t* top);

// The live cells of the pattern at generation 1 + n, for any n, negative
// ones too: cycle[n mod period] moved by floor(n / period) times (dx, dy).
// *index gets n mod period and *moves floor(n / period).
void motion_at(const PatternMotion& motion, int64_t n, int64_t* index, int64_t* moves);
