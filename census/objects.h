// Separating a pattern into the objects it is made of.
//
// An object is a group of cells that evolves on its own: what it does alone
// is what it does beside the others. The separation starts from clusters of
// cells within two cells of one another (cells further apart cannot affect
// each other's next generation), follows every cluster alone (object_track.h)
// and merges two of them when their futures may touch:
// - two periodic objects that stay in place, when the union of all phases of
//   one comes within two cells of that of the other;
// - two objects of which one moves or one is not periodic, when their
//   evolutions alone come within two cells of each other at the same
//   generation within the horizon (for two objects of the same velocity,
//   within their common period).
// Two periodic objects whose boxes are apart on an axis along which they do
// not come closer can never meet. A pair that neither is proved apart nor
// meets within the horizon is left pending: they may still meet later.
//
// Merging is conservative, so an object found this way may be a pseudo
// object: parts that each are stable alone and only stand close, such as the
// bi-block (two blocks one cell apart). object_parts splits such an object
// into its parts, as the census names them.
#pragma once

#include <cstdint>
#include <vector>

#include "life_grid.h"
#include "object_track.h"

struct PatternObject {
    ObjectTrack track;  // the object followed alone from the generation separated
    // A periodic spaceship that moves away from every other object, so that it
    // can be taken off the pattern: apart from every periodic object for good,
    // and apart from the box that every other object covers within the horizon.
    bool escaped = false;
};

struct Separation {
    std::vector<PatternObject> objects;
    // Every object is periodic and no two of them may still meet: the
    // pattern has settled, and the objects are its census.
    bool settled = false;
};

// The words of phases (with their records) that the tracks of one
// separation keep, about, before the objects that are not periodic are
// surveyed (track_survey): 128 MiB.
inline constexpr int64_t SEPARATION_KEEP_WORDS = int64_t{1} << 24;

// Separates the live cells `cells` (duplicates allowed) into objects, each
// followed alone for at most `horizon` (>= 1) generations. Objects come in no
// particular order. Cost: the clusters and every merge of them are followed
// for up to `horizon` generations; pairs whose boxes over the horizon come
// within two cells are compared generation by generation up to `horizon`,
// and each periodic object that moves is compared with every other by its
// boxes. Memory: about `keep_words` words of phases, then a few phases of
// each object that is not periodic (those are run again where they are
// compared); the separation is the same whatever `keep_words` is.
void objects_separate(const std::vector<LivePoint>& cells, int32_t horizon, Separation* out,
                      int64_t keep_words = SEPARATION_KEEP_WORDS);

// The parts of a periodic object that evolve alone as they do together: its
// 8-connected islands, grouped as finely as its evolution over one period
// allows. Each part is followed for at most `horizon` generations and is
// periodic. An object that is not periodic, or cannot be split, is its own
// one part.
void object_parts(const ObjectTrack& object, int32_t horizon, std::vector<ObjectTrack>* parts);
