// The collisions of k gliders from afar, enumerated class by class.
//
// Two gliders: every pair of different directions that touches, up to the
// 8 symmetries, moves and time shifts (glider_set.h), those that interact
// and those that pass each other by. Three: every pair class in turn is the
// first two (the pair of the first contact), and a third glider is tried on
// every trajectory that touches what the first two have become within
// `depth` generations after the first contact. A set is kept when it comes
// from afar, its first contact is the pair's, every glider takes part (the
// evolution differs from that of the others together with the glider
// flying alone), and the pair is its owner: of the pairs touching at the
// first contact, the one with the least form. So every class of three is
// found under one pair only, and the pair classes can run apart, in any
// order, on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "glider_set.h"

// How long after the depth every glider has to change the evolution: a
// glider touching what the others became at the depth itself meets it at
// 2 cells, and moving a cell every period it strikes within two periods,
// where nothing changes at the very next generation. A glider that only
// grazes the others and strikes something much later is another depth's.
inline constexpr int64_t GLIDER_STRIKE = 8;

// The generation after the first contact by which every glider of a set
// of depth `depth` takes part.
inline int64_t glider_take_part_horizon(int32_t depth) {
    return static_cast<int64_t>(depth) + 1 + GLIDER_STRIKE;
}

struct GliderClass {
    GliderForm form;   // the canonical form
    GliderSet set;     // glider_set_of_form(form): first contact at generation 0
    CollisionKey key;  // glider_form_key(form)
};

// The class of a set that has a first contact.
GliderClass glider_class_of(const GliderSet& set);

// Every class of two gliders that touch, sorted by form.
std::vector<GliderClass> glider_pairs();

// The live cells of the set at generation `to` of it, the gliders flying
// alone until `from` (at most the set's first contact), stepped by Life
// from there; distinct and sorted by x, then y.
std::vector<LivePoint> glider_set_state(const GliderSet& set, int64_t from, int64_t to);

// Whether `cells`, distinct and sorted as glider_set_state sorts them, are
// the set's gliders flying alone at generation t.
bool glider_set_alone_at(const GliderSet& set, int64_t t, const std::vector<LivePoint>& cells);

// Whether every glider of the set takes part by generation `horizon`: the
// state there differs from the other gliders' state together with the
// glider flying alone. The set's first contact is generation 0.
bool glider_set_all_take_part(const GliderSet& set, int64_t horizon);

// The classes of three gliders whose owner is `pair` (a class of
// glider_pairs), the third touching the first two's evolution within
// `depth` generations after the first contact, each glider taking part by
// glider_take_part_horizon(depth); sorted by form. Stops early, with what it has,
// when *stop becomes true.
std::vector<GliderClass> glider_thirds(const GliderClass& pair, int32_t depth, const std::atomic<bool>* stop);
