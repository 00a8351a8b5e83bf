// B's orientations (-orient): B turned and mirrored, and which of them give
// collisions not already tried.
//
// Orientation 1 is B as read; 2, 3 and 4 are B turned a quarter, a half and
// three quarters clockwise; 5 to 8 are B mirrored left to right, then turned
// as 1 to 4. A turned pattern keeps its cells' order, layers and values, and
// is moved so that the top left corner of the bounding box of the pattern it
// is anchored to stays where it was: B is anchored to itself, the -test2
// pattern, which stands beside B, to B, so the two keep their places.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "search_unit.h"

inline constexpr int ORIENTATIONS_MAX = 8;

// `pattern` in orientation 1..ORIENTATIONS_MAX, anchored to `anchor`.
// Orientation 1 gives the pattern as it is.
PatternCells pattern_oriented(const PatternCells& pattern, int orientation, const PatternCells& anchor);

// The shapes, each up to translation, of B's phases 1..phases (B beside
// -test2's pattern when test2 is not null): B with one layer, as read.
using PhaseShape = std::vector<int64_t>;

// Whether B in this orientation shows a phase, with test2 beside it, that no
// orientation before showed: then its shapes join *seen. An orientation all
// of whose phases are in *seen would give the same collisions again, moved.
bool orientation_is_new(const PatternCells& b, const PatternCells* test2, int32_t phases,
                        std::set<PhaseShape>* seen);
