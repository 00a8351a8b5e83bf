/*
 * Finds a pattern's motion by stepping it alone in its own table until its normalised cell list
 * equals that of generation 1. cells_shape makes cell sets comparable wherever they lie, and the
 * difference between the corners it hands back is the move over one period. motion_at then turns a
 * generation offset into a cycle index and a count of moves, without stepping.
 */
#include "pattern_motion.h"

#include <algorithm>

#include "cell_table.h"
#include "life_step.h"
#include "live_cells.h"

namespace {

// Compares position by position, so both lists must be in the order cells_shape gives.
bool same_shape(const std::vector<LivePoint>& a, const std::vector<LivePoint>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const LivePoint& p, const LivePoint& q) {
               return p.x == q.x && p.y == q.y;
           });
}

// Division rounds toward zero, so an inexact negative quotient goes one lower: -1 / 4 gives 0,
// floored to -1, and motion_at puts n = -1 of period 4 at index 3, one move back. b must not be 0.
int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::vector<LivePoint> cells_shape(std::vector<LivePoint> cells, int64_t* left, int64_t* top) {
    int64_t min_x = 0, min_y = 0;
    if (!cells.empty()) {
        min_x = cells[0].x, min_y = cells[0].y;
        for (const LivePoint& c : cells) min_x = std::min(min_x, c.x), min_y = std::min(min_y, c.y);
    }
    for (LivePoint& c : cells) c = LivePoint{c.x - min_x, c.y - min_y};
    std::sort(cells.begin(), cells.end(),
              [](const LivePoint& a, const LivePoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    *left = min_x, *top = min_y;
    return cells;
}

bool pattern_motion(const std::vector<LivePoint>& cells, int32_t max_period, PatternMotion* out) {
    *out = PatternMotion{};
    int64_t first_x = 0, first_y = 0;
    const std::vector<LivePoint> first = cells_shape(cells, &first_x, &first_y);
    // A few cells a chain: the table is walked whole every generation.
    int n = 16;
    while (n < CELL_BUCKETS && static_cast<size_t>(n) < 2 * cells.size()) n *= 2;
    CellTable* table = new CellTable{};
    for (const LivePoint& c : cells) cell_put(static_cast<int32_t>(c.x), static_cast<int32_t>(c.y), 1, 1, table->bucket, n);
    out->cycle.push_back(cells);
    bool found = false;
    std::vector<LivePoint> next;
    for (int32_t g = 1; g <= max_period && !found; ++g) {
        life_step(g, table->bucket, n);
        cells_clear(g, table->bucket, n);
        next.clear();
        live_cells_append(g + 1, table->bucket, n, &next);
        int64_t x = 0, y = 0;
        if (same_shape(cells_shape(next, &x, &y), first)) {
            found = true;
            out->period = g;
            out->dx = x - first_x;
            out->dy = y - first_y;
        } else {
            // Generation g + 1 lands at index g; the matching generation is left out, so a found
            // cycle holds exactly period entries.
            out->cycle.push_back(next);
        }
    }
    cells_clear(LAYER_ALL, table->bucket, n);
    delete table;
    return found;
}

void motion_at(const PatternMotion& motion, int64_t n, int64_t* index, int64_t* moves) {
    *moves = floor_div(n, motion.period);
    *index = n - *moves * motion.period;
}
