// How far a run of units is, measured in collisions rather than units.
//
// Units differ in cost by orders of magnitude (a small object against a
// glider, a large soup against one), so the units written say little of
// the work done. A unit's collisions are counted once it is prepared; the
// units not yet prepared are taken to have as many as the mean of those
// that are. The fraction is what -progress reports and bases the time left
// on: it moves within a long unit as its contact generations are done with.
#pragma once

#include <cstdint>

struct WorkSoFar {
    int64_t units = 0;     // units of the run; 0 when not known
    int64_t prepared = 0;  // units whose collisions are counted in `planned`, at most `units`
    int64_t planned = 0;   // collisions of the prepared units
    int64_t ran = 0;       // collisions of those run, at most `planned`
    int64_t written = 0;   // units written, at most `prepared`
};

// The fraction of the run's collisions run, from 0 to 1; by the units
// written where no unit prepared has a collision; -1 when the units of the
// run are not known.
double work_done_fraction(const WorkSoFar& work);
