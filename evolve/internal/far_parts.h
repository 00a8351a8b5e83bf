// Parts of a board run that lie far apart, each on a board of its own, and
// how they are found and joined: groups of cells too far apart for one
// board (BOARD_MAX_WINDOW) run on boards of their own, so that what a
// generation computes follows what is there, not the box around it, and
// two parts that come within reach of each other become one. Private to
// evolve/ (board_evolve, life_board.h).
#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

#include "board_run.h"
#include "plane_geometry.h"

// Groups of cells this far apart (in the larger of the x and y distances)
// are given boards of their own when one board would grow too large for
// them.
inline constexpr int64_t SPLIT_GAP = 64;

// Sets of the numbers 0 .. n - 1, joined two at a time.
struct JoinedSets {
    std::vector<int> parent;

    explicit JoinedSets(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int root(int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(size_t a, size_t b) { parent[root(static_cast<int>(a))] = root(static_cast<int>(b)); }
};

// The clusters of `pts` (sorted by row, then column): cells within two of
// each other (in the larger of the x and y distances), transitively. Each
// with its box and its cells, in the order of their first cells.
struct CellGroups {
    std::vector<CellBox> boxes;
    std::vector<std::vector<LivePoint>> cells;
};
CellGroups cell_groups(const std::vector<LivePoint>& pts);

// The groups of `cells` that lie at least SPLIT_GAP apart (in the larger of
// the x and y distances between their boxes), when there are several: then
// each is best run on a board of its own. Empty otherwise, and for more
// cells than EXTRACT_MAX_CELLS.
std::vector<std::vector<LivePoint>> far_groups(std::vector<LivePoint> cells);

// Gives each group of part k that lies far from the rest a board of its
// own, at generation t. Returns whether the part was split; its groups are
// then the last parts of the run, and the parts before k are as they were.
bool split_part(BoardRun* run, size_t k, int64_t t);

// Makes one part of every two that have come within reach of each other,
// at generation t, and drops parts that died out.
void merge_near_parts(BoardRun* run, int64_t t);
