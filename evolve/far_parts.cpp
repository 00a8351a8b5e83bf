#include "far_parts.h"

#include <algorithm>

namespace {

// Groups live cells that are within two of each other (in the larger of the
// x and y distances), transitively. pts is sorted by row, then column.
std::vector<int> clusters(const std::vector<LivePoint>& pts) {
    JoinedSets sets(pts.size());
    auto join = [&](size_t a, size_t b) { sets.join(a, b); };
    // Each cell is joined with the cells before it within reach: in its own
    // row and in the two rows above. Within a row the columns rise, so one
    // cursor per row above only moves forward.
    size_t row_begin = 0;
    size_t above[2] = {0, 0};      // first cell of the row one and two above
    size_t above_end[2] = {0, 0};  // one past its last cell
    int64_t above_y[2] = {INT64_MIN, INT64_MIN};
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0 && pts[i].y != pts[i - 1].y) {
            // A new row: the rows above are the previous row and the one before it.
            const size_t prev_begin = row_begin;
            row_begin = i;
            above[1] = above[0], above_end[1] = above_end[0], above_y[1] = above_y[0];
            above[0] = prev_begin, above_end[0] = i, above_y[0] = pts[i - 1].y;
        }
        for (int k = 0; k < 2; ++k) {
            if (above_y[k] < pts[i].y - 2) continue;
            size_t& j = above[k];
            while (j < above_end[k] && pts[j].x < pts[i].x - 2) ++j;
            for (size_t m = j; m < above_end[k] && pts[m].x <= pts[i].x + 2; ++m) join(m, i);
        }
        for (size_t m = i; m-- > row_begin && pts[m].x >= pts[i].x - 2;) join(m, i);
    }
    std::vector<int> label(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) label[i] = sets.root(static_cast<int>(i));
    return label;
}

}  // namespace

CellGroups cell_groups(const std::vector<LivePoint>& pts) {
    const std::vector<int> label = clusters(pts);
    CellGroups groups;
    std::vector<int> group_of(pts.size(), -1);
    for (size_t i = 0; i < pts.size(); ++i) {
        int& g = group_of[static_cast<size_t>(label[i])];
        if (g < 0) {
            g = static_cast<int>(groups.boxes.size());
            groups.boxes.push_back(EMPTY_BOX);
            groups.cells.emplace_back();
        }
        groups.boxes[static_cast<size_t>(g)] = box_union(groups.boxes[static_cast<size_t>(g)], point_box(pts[i]));
        groups.cells[static_cast<size_t>(g)].push_back(pts[i]);
    }
    return groups;
}

std::vector<std::vector<LivePoint>> far_groups(std::vector<LivePoint> cells) {
    std::vector<std::vector<LivePoint>> groups;
    if (cells.size() < 2 || cells.size() > EXTRACT_MAX_CELLS) return groups;
    std::sort(cells.begin(), cells.end(),
              [](const LivePoint& a, const LivePoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // Clusters, then clusters near each other joined.
    const CellGroups near = cell_groups(cells);
    const size_t count = near.boxes.size();
    JoinedSets sets(count);
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = a + 1; b < count; ++b) {
            if (box_gap(near.boxes[a], near.boxes[b]) < SPLIT_GAP) sets.join(a, b);
        }
    }
    std::vector<int> group(count, -1);
    int found = 0;
    for (size_t k = 0; k < count; ++k) {
        int& g = group[static_cast<size_t>(sets.root(static_cast<int>(k)))];
        if (g < 0) g = found++;
    }
    if (found < 2) return groups;
    groups.resize(static_cast<size_t>(found));
    for (size_t k = 0; k < count; ++k) {
        std::vector<LivePoint>& into = groups[static_cast<size_t>(group[static_cast<size_t>(sets.root(static_cast<int>(k)))])];
        into.insert(into.end(), near.cells[k].begin(), near.cells[k].end());
    }
    return groups;
}

bool split_part(BoardRun* run, size_t k, int64_t t) {
    std::vector<LivePoint> cells;
    board_points(run->parts[k].board, &cells);
    std::vector<std::vector<LivePoint>> groups = far_groups(std::move(cells));
    if (groups.empty()) return false;
    run->parts.erase(run->parts.begin() + static_cast<std::ptrdiff_t>(k));
    for (const std::vector<LivePoint>& g : groups) add_part(run, g, t);
    return true;
}

void merge_near_parts(BoardRun* run, int64_t t) {
    for (size_t a = 0; a < run->parts.size(); ++a) {
        for (size_t b = a + 1; b < run->parts.size();) {
            const CellBox ba = board_box(run->parts[a].board), bb = board_box(run->parts[b].board);
            if (box_empty(bb) || (!box_empty(ba) && box_gap(ba, bb) >= APART)) {
                ++b;
                continue;
            }
            std::vector<LivePoint> cells;
            board_points(run->parts[b].board, &cells);
            board_add(&run->parts[a].board, cells);
            part_forget(&run->parts[a], t);
            run->parts.erase(run->parts.begin() + static_cast<std::ptrdiff_t>(b));
            b = a + 1;  // the merged part may now reach one passed over
        }
    }
    // Parts that died out hold nothing to keep.
    if (run->parts.size() > 1) {
        std::erase_if(run->parts, [](const BoardPart& part) { return board_empty(part.board); });
    }
    if (run->parts.empty()) {
        run->parts.emplace_back();
        part_forget(&run->parts.back(), t);
    }
}

