#include "life_board.h"

#include <algorithm>
#include <numeric>

#include "bit_board.h"
#include "glider_cycle.h"

namespace {

// Two sets of live cells at least this far apart (in the larger of the x and
// y distances) evolve on their own for one generation: no cell has live
// neighbours in both.
constexpr int64_t APART = 3;

// How often the edges of the board's box are looked at for a glider flying
// off.
constexpr int64_t EDGES_EVERY = 16;

// Larger boards are not searched whole for gliders: the search costs more
// than it can save there.
constexpr size_t EXTRACT_MAX_CELLS = 4096;

// A glider off the board, placed by the top-left corner of its 3 x 3 box.
struct FlyingGlider {
    int phase;
    int64_t x, y;
};

CellBox glider_box(const FlyingGlider& g) {
    return CellBox{g.x, g.y, g.x + 2, g.y + 2};
}

void glider_cells(const FlyingGlider& g, std::vector<LivePoint>* out) {
    const uint16_t picture = glider_phases()[g.phase].picture;
    for (int i = 0; i < 9; ++i) {
        if ((picture >> i & 1) != 0) out->push_back({g.x + i % 3, g.y + i / 3});
    }
}

void glider_advance(FlyingGlider* g, int64_t generations) {
    const GliderPhase* phases = glider_phases();
    const int64_t cycles = generations / 4;
    g->x += cycles * phases[g->phase].sx;
    g->y += cycles * phases[g->phase].sy;
    for (int64_t i = 0; i < generations % 4; ++i) {
        const GliderPhase& p = phases[g->phase];
        g->x += p.dx;
        g->y += p.dy;
        g->phase = p.next;
    }
}

// True when the glider is at least APART from the fixed box `still` along an
// axis on which it flies away from it: its box never moves back, so the gap
// never shrinks.
bool flies_clear(const FlyingGlider& g, const CellBox& still) {
    if (box_empty(still)) return true;
    const GliderPhase& p = glider_phases()[g.phase];
    const CellBox b = glider_box(g);
    return (p.sx > 0 && b.min_x - still.max_x >= APART) ||
           (p.sx < 0 && still.min_x - b.max_x >= APART) ||
           (p.sy > 0 && b.min_y - still.max_y >= APART) || (p.sy < 0 && still.min_y - b.max_y >= APART);
}

// Whether the gap between boxes lo (nearer the origin along the axis) and hi
// can never fall below APART, given the two speeds along it (+1 or -1).
// Flying apart, the gap never shrinks; flying the same way, the boxes move at
// different phases and the gap can dip by one.
bool axis_clear(int64_t lo_max, int lo_speed, int64_t hi_min, int hi_speed) {
    const int64_t g = hi_min - lo_max;
    if (hi_speed > lo_speed) return g >= APART;
    if (hi_speed == lo_speed) return g >= APART + 1;
    return false;
}

// True when two gliders can never come within reach of each other.
bool pair_clear(const FlyingGlider& a, const FlyingGlider& b) {
    const GliderPhase& pa = glider_phases()[a.phase];
    const GliderPhase& pb = glider_phases()[b.phase];
    const CellBox ba = glider_box(a), bb = glider_box(b);
    return axis_clear(ba.max_x, pa.sx, bb.min_x, pb.sx) || axis_clear(bb.max_x, pb.sx, ba.min_x, pa.sx) ||
           axis_clear(ba.max_y, pa.sy, bb.min_y, pb.sy) || axis_clear(bb.max_y, pb.sy, ba.min_y, pa.sy);
}

struct Run {
    BitBoard board;
    std::vector<FlyingGlider> gliders;
    // The board as it was at generation snapshot_t, taken since anything was
    // last taken off or put back, and the box of every generation since: the
    // board repeats with period p when generation snapshot_t + p matches it.
    BoardSnapshot snapshot;
    bool snapshot_valid = false;
    int64_t snapshot_t = 0;
    CellBox since = EMPTY_BOX;
    // Once the board is found to repeat: its period, and the box of all its
    // generations over one period. 0 until then.
    int period = 0;
    CellBox cycle = EMPTY_BOX;
};

// Puts back every glider that is within reach of the board or of another
// glider, so that the next generation sees it. Returns whether any was.
bool bring_back_near(Run* run) {
    if (run->gliders.empty()) return false;
    const size_t n = run->gliders.size();
    const CellBox board = board_box(run->board);
    auto near_board = [&](size_t i) {
        return !box_empty(board) && box_gap(board, glider_box(run->gliders[i])) < APART;
    };
    auto near_pair = [&](size_t i, size_t j) {
        return box_gap(glider_box(run->gliders[i]), glider_box(run->gliders[j])) < APART;
    };
    bool any = false;
    for (size_t i = 0; i < n && !any; ++i) {
        any = near_board(i);
        for (size_t j = i + 1; j < n && !any; ++j) any = near_pair(i, j);
    }
    if (!any) return false;
    std::vector<bool> back(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (near_board(i)) back[i] = true;
        for (size_t j = i + 1; j < n; ++j) {
            if (near_pair(i, j)) back[i] = back[j] = true;
        }
    }
    std::vector<LivePoint> cells;
    std::vector<FlyingGlider> kept;
    for (size_t i = 0; i < n; ++i) {
        if (back[i]) {
            glider_cells(run->gliders[i], &cells);
        } else {
            kept.push_back(run->gliders[i]);
        }
    }
    if (cells.empty()) return false;
    board_add(&run->board, cells);
    run->gliders.swap(kept);
    return true;
}

// Groups live cells that are within two of each other (in the larger of the
// x and y distances), transitively. pts is sorted by row, then column.
std::vector<int> clusters(const std::vector<LivePoint>& pts) {
    std::vector<int> parent(pts.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    auto join = [&](size_t a, size_t b) { parent[root(static_cast<int>(a))] = root(static_cast<int>(b)); };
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
    for (size_t i = 0; i < pts.size(); ++i) label[i] = root(static_cast<int>(i));
    return label;
}

// Takes off the board every glider that stands apart from the rest of it and
// flies away from it. Returns whether any was. This searches the whole
// board; take_off_edge_gliders is the cheap search run as the board evolves.
bool take_off_gliders(Run* run) {
    std::vector<LivePoint> pts;
    board_points(run->board, &pts);
    if (pts.size() < 5 || pts.size() > EXTRACT_MAX_CELLS) return false;

    std::vector<int> label = clusters(pts);
    std::vector<int> size(pts.size(), 0);
    for (int l : label) ++size[l];
    // The gliders among the groups, and the box of everything else: each
    // glider that flies clear of that box leaves. Gliders are checked
    // against each other, and against any that stay, before every generation.
    std::vector<FlyingGlider> found;
    std::vector<int> found_label;
    CellBox rest = EMPTY_BOX;
    for (size_t root = 0; root < pts.size(); ++root) {
        if (label[root] != static_cast<int>(root)) continue;
        CellBox g = EMPTY_BOX;
        if (size[root] == 5) {
            for (size_t i = 0; i < pts.size(); ++i) {
                if (label[i] == static_cast<int>(root)) g = box_union(g, point_box(pts[i]));
            }
        }
        int phase = -1;
        if (size[root] == 5 && g.max_x - g.min_x == 2 && g.max_y - g.min_y == 2) {
            uint16_t picture = 0;
            for (size_t i = 0; i < pts.size(); ++i) {
                if (label[i] != static_cast<int>(root)) continue;
                picture |= static_cast<uint16_t>(1u << (3 * (pts[i].y - g.min_y) + (pts[i].x - g.min_x)));
            }
            phase = glider_phase_of(picture);
        }
        if (phase >= 0) {
            found.push_back(FlyingGlider{phase, g.min_x, g.min_y});
            found_label.push_back(static_cast<int>(root));
        }
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        if (std::find(found_label.begin(), found_label.end(), label[i]) == found_label.end()) {
            rest = box_union(rest, point_box(pts[i]));
        }
    }
    std::vector<LivePoint> taken;
    for (const FlyingGlider& glider : found) {
        if (!flies_clear(glider, rest)) continue;
        run->gliders.push_back(glider);
        glider_cells(glider, &taken);
    }
    if (taken.empty()) return false;
    board_remove(&run->board, taken);
    return true;
}

// Takes off each glider that is the only thing within five cells of an edge
// of the board's box and flies out through that edge. A glider that flies
// clear of everything else along some axis is the outermost thing there, so
// each one is found this way once it is three cells beyond the rest; the
// band of five lines then holds nothing else, which also leaves it alone.
// Cheap enough to try often. Returns whether any glider was taken off.
bool take_off_edge_gliders(Run* run) {
    const GliderPhase* phases = glider_phases();
    bool any = false;
    CellBox all = board_box(run->board);  // again after each glider taken off
    for (int edge = 0; edge < 4; ++edge) {
        if (box_empty(all)) break;
        // Edges: bottom (flying down), top, right, left.
        const int sy = edge == 0 ? 1 : edge == 1 ? -1 : 0;
        const int sx = edge == 2 ? 1 : edge == 3 ? -1 : 0;
        CellBox band = all;
        if (sy > 0) band.min_y = std::max(all.min_y, all.max_y - 4);
        if (sy < 0) band.max_y = std::min(all.max_y, all.min_y + 4);
        if (sx > 0) band.min_x = std::max(all.min_x, all.max_x - 4);
        if (sx < 0) band.max_x = std::min(all.max_x, all.min_x + 4);
        // A glider fills three of the band's lines: the two further in are
        // empty across the whole box when it is alone there. Line k in from
        // the edge is a row for an edge at the bottom or top, else a column.
        auto line_empty = [&](int64_t k) {
            if (sy != 0) return board_row_empty(run->board, sy > 0 ? all.max_y - k : all.min_y + k);
            return board_column_empty(run->board, sx > 0 ? all.max_x - k : all.min_x + k);
        };
        const int64_t depth = sy != 0 ? all.max_y - all.min_y : all.max_x - all.min_x;
        if (depth >= 4 && !(line_empty(3) && line_empty(4))) continue;
        LivePoint cells[5];
        if (board_points_in(run->board, band, cells, 5) != 5) continue;
        CellBox g = point_box(cells[0]);
        for (const LivePoint& p : cells) g = box_union(g, point_box(p));
        if (g.max_x - g.min_x != 2 || g.max_y - g.min_y != 2) continue;
        uint16_t picture = 0;
        for (const LivePoint& p : cells) {
            picture |= static_cast<uint16_t>(1u << (3 * (p.y - g.min_y) + (p.x - g.min_x)));
        }
        const int phase = glider_phase_of(picture);
        if (phase < 0 || (sy != 0 && phases[phase].sy != sy) || (sx != 0 && phases[phase].sx != sx)) {
            continue;
        }
        board_remove(&run->board, std::vector<LivePoint>(cells, cells + 5));
        run->gliders.push_back(FlyingGlider{phase, g.min_x, g.min_y});
        any = true;
        all = board_box(run->board);
    }
    return any;
}

// With the board repeating itself every `period` generations, true when no
// glider can ever come within reach of the board or of another glider.
bool all_clear(const Run& run) {
    const CellBox& cycle = run.cycle;
    for (size_t i = 0; i < run.gliders.size(); ++i) {
        if (!flies_clear(run.gliders[i], cycle)) return false;
        for (size_t j = i + 1; j < run.gliders.size(); ++j) {
            if (!pair_clear(run.gliders[i], run.gliders[j])) return false;
        }
    }
    return true;
}

// Looks at generation t of the board, reached with nothing taken off or put
// back since the snapshot: finds the period once the board matches its
// snapshot, and takes a new snapshot when it did not repeat within
// MAX_JUMP_PERIOD generations. Returns the period, 0 while none is known.
int board_period(Run* run, int64_t t) {
    if (run->period > 0) return run->period;
    const CellBox box = board_box(run->board);
    if (run->snapshot_valid) {
        run->since = box_union(run->since, box);
        if (board_same_bounds(run->board, run->snapshot) && board_matches(run->board, run->snapshot)) {
            run->period = static_cast<int>(t - run->snapshot_t);
            run->cycle = run->since;
            return run->period;
        }
        if (t - run->snapshot_t < MAX_JUMP_PERIOD) return 0;
    }
    board_snapshot(run->board, &run->snapshot);
    run->snapshot_valid = true;
    run->snapshot_t = t;
    run->since = box;
    return 0;
}

// Starts looking for a period afresh, from generation t: after the board was
// changed by hand.
void forget(Run* run, int64_t t) {
    run->period = 0;
    run->snapshot_valid = false;
    board_period(run, t);
}

}  // namespace

bool board_evolve(std::vector<LivePoint>* cells, int64_t generations) {
    if (generations <= 0) return true;
    if (cells->empty()) return true;
    // Cells spread wider than a board may cover go to the block engine before
    // any board is made for them.
    CellBox spread = point_box((*cells)[0]);
    for (const LivePoint& p : *cells) spread = box_union(spread, point_box(p));
    if ((spread.max_y - spread.min_y + 1) * ((spread.max_x - spread.min_x) / 64 + 2) > BOARD_MAX_WINDOW) {
        return false;
    }
    Run run;
    board_add(&run.board, *cells);
    forget(&run, 0);
    for (int64_t t = 0; t < generations;) {
        if (bring_back_near(&run)) forget(&run, t);
        board_step(&run.board);
        for (FlyingGlider& g : run.gliders) glider_advance(&g, 1);
        ++t;
        if (board_window(run.board) > BOARD_MAX_WINDOW) {
            // Gliders flown apart are the usual cause: take them off first.
            take_off_gliders(&run);
            forget(&run, t);
            if (board_window(run.board) > BOARD_MAX_WINDOW) return false;
        }
        if (t == generations) break;
        const int period = board_period(&run, t);
        if (period > 0 && all_clear(run)) {
            // The board repeats with `period` and nothing will ever reach it:
            // run it on to the same phase of its cycle, move the gliders on.
            const int64_t left = generations - t;
            for (int64_t i = 0; i < left % period; ++i) board_step(&run.board);
            for (FlyingGlider& g : run.gliders) glider_advance(&g, left);
            break;
        }
        if (t % EDGES_EVERY == 0 && take_off_edge_gliders(&run)) forget(&run, t);
    }
    cells->clear();
    board_points(run.board, cells);
    for (const FlyingGlider& g : run.gliders) glider_cells(g, cells);
    return true;
}
