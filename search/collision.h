// One collision of the search as a value: where it came from, and what its
// evaluation found.
//
// The search makes a Collision for every placement it builds (assembly),
// fills in its outcome when an evaluation generation is set (evaluation),
// asks the filter whether it is shown, and writes it: four steps that
// collide_contacts takes in turn for every placement.
#pragma once

#include <cstdint>

#include <string>

#include "collision_key.h"

inline constexpr int32_t PERIOD_NONE = -1;   // no interaction
inline constexpr int32_t PERIOD_OTHER = -2;  // no period of 1 to the longest looked for
inline constexpr int32_t PERIOD_MAX = 4;     // the longest period looked for unless -maxper says
inline constexpr int32_t PERIOD_LIMIT = 1000;  // the most -maxper may ask for

// What evaluating a collision found.
struct CollisionOutcome {
    const char* result_text;  // the remainder's pattern line, or "not_shown"
    int32_t population;       // live cells of the layer the outcome speaks of
    bool remove_failed;       // a requested removal did not find its pattern whole
    int32_t period;           // PERIOD_NONE, 1 to the longest looked for, or PERIOD_OTHER
    int32_t dx, dy;           // displacement over one period; meaningful for a period
    // The top left corner of the bounding box of what is left (the layer the
    // outcome speaks of); found only when asked for (ReportFormat::where),
    // and meaningful only then and when population is not 0.
    int32_t left_x, left_y;
    std::string census;  // the census of what is left, when asked for (-census); else empty
};

struct Collision {
    int64_t a_index;             // A's place in its file, counting from 1
    int64_t b_index;             // B's place in its file, counting from 1
    int32_t phase;               // B as read is phase 1; phase k is B advanced k - 1 generations
    int32_t contact_gen;         // the generation at which A and B first touch
    int32_t ox, oy;              // the contact offset: A stands unshifted, B moved by (-ox, -oy)
    int32_t corner_x, corner_y;  // top left corner of the placement's bounding box
    const char* collision_text;  // the placement's pattern line
    bool evaluated;              // false when the search only lists collisions
    bool keyed;                  // key was found (-key, -distinct)
    CollisionKey key;            // which collisions are this one
    CollisionOutcome outcome;    // meaningful when evaluated
    int32_t orientation = 0;     // B's orientation, 1..8 (orientations.h); 0 without -orient
};
