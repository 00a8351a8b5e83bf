// One object followed on its own: every generation of it, evolved alone from
// the cells it has now, until it repeats or the horizon is reached.
//
// A track answers the census's questions about one object: its period and
// displacement (spaceships repeat moved, oscillators in place), the cells it
// has at any later generation, and the box it can reach. The phases are
// kept because the object's name is the least of all of them, and because
// two objects can only be told apart from one another by comparing where
// each of them is, generation by generation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cell_shape.h"
#include "life_grid.h"

inline constexpr int32_t TRACK_CYCLE_MAX = 4;

struct ObjectTrack {
    // phases[t] is the object t generations on, for t = 0..phases.size() - 1.
    std::vector<CellShape> phases;
    // > 0: the object is periodic: phases.size() == period, and generation
    // `period` is phases[0] moved by (dx, dy). 0: it did not come back to
    // phases[0] within the horizon; phases then hold generations 0..horizon,
    // or up to where it repeats in place (see cycle).
    int32_t period = 0;
    // Not periodic: the generations followed, the horizon.
    int32_t last = 0;
    // Not periodic, and > 0: from generation cycle_from on it repeats in
    // place every `cycle` generations (it settled into something that does
    // not come back to phases[0]: a spark that leaves a block). phases then
    // hold generations 0..cycle_from + cycle - 1, the later ones being those.
    int32_t cycle = 0;
    int32_t cycle_from = 0;
    int64_t dx = 0, dy = 0;
    // For a periodic object that does not move: every cell live in some phase.
    // Empty otherwise.
    CellShape envelope;
    // The box of every stored phase, and of generation `period` too for a
    // periodic object: everything the object covers in one period.
    CellBox reach = EMPTY_BOX;
    // Made by track_survey and not periodic: phases holds phases[0] alone
    // (period, cycle and reach are as track_follow makes them), so track_at
    // may be asked of generation 0 only.
    bool surveyed = false;
};

// Follows the object `cells` (duplicates allowed) alone for at most
// `horizon` (>= 1) generations. An empty object is a still life of period 1.
// One that repeats in place without coming back to its start is followed
// only until it does (cycles of up to TRACK_CYCLE_MAX generations).
void track_follow(const std::vector<LivePoint>& cells, int32_t horizon, ObjectTrack* track);

// track_follow, the words of its phases taken from *keep; once *keep is
// spent, an object that is not periodic keeps its first phase only
// (surveyed). Such an object, followed to the horizon, may hold thousands of
// phases over a box that grows as it throws gliders, while the census mostly
// needs no more of it than where it goes. Memory: once *keep is spent, a
// few phases of the object at once.
void track_survey(const std::vector<LivePoint>& cells, int32_t horizon, int64_t* keep, ObjectTrack* track);

// track_follow of the union of the objects `parts` (followed alone for the
// same horizon, sharing no cell), no two of which come within two cells of
// each other before generation `apart_until`: up to there the union evolves
// as they do alone, so its phases are theirs laid together, and only the
// generations after are stepped.
void track_follow_joined(const std::vector<const ObjectTrack*>& parts, int32_t apart_until, int32_t horizon,
                         ObjectTrack* track);

inline bool track_periodic(const ObjectTrack& track) {
    return track.period > 0;
}

inline bool track_moves(const ObjectTrack& track) {
    return track.dx != 0 || track.dy != 0;
}

// The object at generation t (0 <= t; t < phases.size() unless periodic):
// the shape to look at, to be moved by (*dx, *dy). Inline: pairs of objects
// are compared generation by generation through it.
inline const CellShape& track_at(const ObjectTrack& track, int64_t t, int64_t* dx, int64_t* dy) {
    if (!track_periodic(track)) {
        *dx = *dy = 0;
        if (track.cycle > 0 && t >= track.cycle_from) t = track.cycle_from + (t - track.cycle_from) % track.cycle;
        return track.phases[static_cast<size_t>(t)];
    }
    const int64_t laps = t / track.period;
    *dx = laps * track.dx;
    *dy = laps * track.dy;
    return track.phases[static_cast<size_t>(t % track.period)];
}

// The last generation at which track_at may be asked: unbounded (INT64_MAX)
// for a periodic object.
int64_t track_last(const ObjectTrack& track);

// A box that holds the object at every generation 0..last (last <=
// track_last): its reach, and for a periodic object that reach moved as far
// as the object moves by then.
CellBox track_cover(const ObjectTrack& track, int64_t last);
