// A set of gliders coming from afar, and its canonical form: which sets of
// gliders make the same collision.
//
// A glider is a trajectory: a direction, a phase and a place at generation 0
// of the set, from which its cells at every generation, before 0 as much as
// after, follow by its own motion (one cell diagonally every 4 generations).
// Two gliders of different directions touch (their 3 x 3 zones meet: two
// cells at most 2 apart in x and in y) during one short stretch of time at
// most; two of one direction touch at every generation or at none.
//
// The set comes from afar when, run back along their trajectories, no two
// gliders of different directions touched before the set's first contact,
// and gliders of one direction that touch (flying side by side) never
// interact. Then everything before the first contact is the gliders flying
// alone, and the state at the first contact decides the whole collision.
// The canonical form is that state: every glider's 5 cells at the first
// contact, under the least (as a sequence of points) of the 8 symmetries of
// the square, the gliders sorted, moved so the union's top left corner is
// (0, 0). The same collision rotated, mirrored, moved or seen at another
// generation has the same form; the form names its gliders, so two sets
// with the same cells split into other gliders do not fold. Nothing here
// knows k: the same code serves two gliders, three and four.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collision_key.h"
#include "plane_geometry.h"

inline constexpr int GLIDER_DIRECTIONS = 4;
inline constexpr int GLIDER_CELLS = 5;

// No contact: a pair that never touches.
inline constexpr int64_t CONTACT_NEVER = INT64_MAX;
// A pair of one direction flying side by side: touching at every generation.
inline constexpr int64_t CONTACT_ALWAYS = INT64_MIN;

struct Glider {
    // 0 south-east (x and y grow), 1 south-west, 2 north-west, 3 north-east.
    int32_t direction = 0;
    // The phase 0..3 at generation 0: its cells are the phase-0 glider of
    // its direction advanced `phase` generations, moved by (x, y).
    int32_t phase = 0;
    int64_t x = 0, y = 0;
};

using GliderSet = std::vector<Glider>;

// The move of one period, 4 generations, of a glider of the direction.
LivePoint glider_velocity(int32_t direction);

// The glider's 5 cells at generation t of its set, any t, appended to *out.
void glider_cells(const Glider& glider, int64_t t, std::vector<LivePoint>* out);

// The same glider seen from generation t of its set on: its cells at
// generation n of the result are its cells at generation t + n.
Glider glider_shifted(const Glider& glider, int64_t t);

// The first generation at which the two gliders touch: CONTACT_NEVER when
// they never do, CONTACT_ALWAYS for one direction side by side.
int64_t glider_contact(const Glider& a, const Glider& b);

// Whether two or more gliders of one direction, flying together, are every
// glider flying alone, at every generation: true for gliders that do not
// touch. Meaningful for gliders of one direction only.
bool gliders_fly_apart(const GliderSet& same_direction);

// The set's first contact: the least glider_contact over pairs of
// different directions; CONTACT_NEVER when no such pair touches.
int64_t glider_set_first_contact(const GliderSet& set);

// Whether the set, placed as it stands at generation 0, comes from afar:
// no two gliders of different directions touch before generation `from`,
// and every direction's gliders fly apart.
bool glider_set_from_afar(const GliderSet& set, int64_t from);

// The canonical form: 5 points a glider, GLIDER_CELLS * k in all, as above.
// A set without a first contact gets the form of its generation 0, which
// names no class (a time shift changes it).
using GliderForm = std::vector<LivePoint>;
GliderForm glider_set_form(const GliderSet& set);

// Order of forms: by size, then as sequences of (x, y).
bool glider_form_less(const GliderForm& a, const GliderForm& b);

// The set whose form this is, its first contact at generation 0, gliders
// in the form's order.
GliderSet glider_set_of_form(const GliderForm& form);

// The class key of a form (a 128-bit hash, as collision_key.h).
CollisionKey glider_form_key(const GliderForm& form);

// The glider the 5 cells are at some generation, as a glider at generation
// 0; false when they are not a glider.
bool glider_of_cells(const std::vector<LivePoint>& cells, Glider* out);
