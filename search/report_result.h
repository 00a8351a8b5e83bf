// The result filter and the report line: which evaluated collisions are shown,
// and how.
//
// A report line is, with single spaces between the fields: the collision's
// pattern line, the remainder's pattern line or "not_shown", the population,
// and an ending: " remove_failed", " none", " other" or " (period,dx,dy)".
#pragma once

#include <cstdint>

inline constexpr int32_t PERIOD_NONE = -1;  // no interaction
inline constexpr int32_t PERIOD_OTHER = 5;  // no period of 1 to 4
inline constexpr int FILTER_SIZE = 512;     // the filter text, NUL included

// Process-wide report filter settings: set before the command line is read,
// overwritten by it, read-only during the search.
extern char filter[FILTER_SIZE];  // -filt: letters admitting result classes; "apnf"
extern int32_t population_min;    // -geq: smallest population reported; -1
extern int32_t population_max;    // -leq: largest population reported; 8192

struct CollisionOutcome {
    const char* result_text;  // the remainder's pattern line, or "not_shown"
    int32_t population;       // live cells of the layer the outcome speaks of
    bool remove_failed;       // a requested removal did not find its pattern whole
    int32_t period;           // PERIOD_NONE, 1 to 4, or PERIOD_OTHER
    int32_t dx, dy;           // displacement over one period; meaningful for 1 to 4
};

// True when the filter settings admit the outcome (population bounds
// inclusive; "f" needed in addition for remove_failed).
bool report_admits(const CollisionOutcome& outcome);

// Prints the report line of an admitted outcome, whose collision's pattern
// line is collision_text, and flushes standard output; prints nothing for an
// outcome the filter refuses. A failed write stops the program (status 1).
void report_result(const CollisionOutcome& outcome, const char* collision_text);
