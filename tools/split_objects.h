// Cutting a collection into its objects: the live cells of one layer, grouped
// by nearness, as a picture that holds many still lifes (Golly's
// Still-Lifes collections) is cut into one pattern per still life.
//
// Two live cells belong to one object when their Chebyshev distance, the
// larger of the distances along x and along y, is at most `gap`; an object is
// a group closed under that relation. With the default gap of 2, cells with
// one dead cell between them are one object: they are neighbours of the same
// cell, so each changes what becomes of the other. Cells three apart never
// share a neighbour, so objects of the default gap evolve independently in
// their next generation.
//
// Objects come in reading order of their first cell: the topmost of their
// cells, and of those the leftmost. An object is listed by its cells in the
// same order, row by row from the top, each row from the left.
#pragma once

#include <cstdint>
#include <vector>

#include "cell_table.h"
#include "plane_geometry.h"

inline constexpr int32_t SPLIT_GAP_DEFAULT = 2;
// The largest gap taken: each cell looks at the (gap + 1) rows up to its own,
// so the work grows with the square of the gap.
inline constexpr int32_t SPLIT_GAP_MAX = 16;

// The objects of the live cells (value not 0) of `layer`, for a gap of
// 1..SPLIT_GAP_MAX; none for an empty layer. The table is not changed.
std::vector<std::vector<LivePoint>> split_objects(Cell* const table[], int n, int32_t layer,
                                                  int32_t gap);
