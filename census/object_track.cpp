#include "object_track.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

// The least q (1..TRACK_CYCLE_MAX) such that generation t, phases.back(),
// is generation t - q in the same place, or 0. The phases before the last
// TRACK_CYCLE_MAX + 1 may have been dropped (track_survey) but phases[0].
int32_t repeat_in_place(const std::vector<CellShape>& phases, int32_t t) {
    const size_t last = phases.size() - 1;
    const CellShape& now = phases[last];
    for (int32_t q = 1; q <= TRACK_CYCLE_MAX && q < t; ++q) {
        const CellShape& then = phases[last - static_cast<size_t>(q)];
        if (then.x == now.x && then.y == now.y && shapes_same_form(then, now)) return q;
    }
    return 0;
}

}  // namespace

namespace {

void track_start(int32_t horizon, ObjectTrack* track) {
    track->surveyed = false;
    track->phases.clear();
    track->period = 0;
    track->last = horizon;
    track->cycle = track->cycle_from = 0;
    track->dx = track->dy = 0;
    track->envelope = CellShape{};
}

// Takes phases.back(), generation t (>= 1), into the track. Returns whether
// the track ends there: back at its start (periodic; the phase is dropped),
// or repeating in place (the phase is dropped as well).
bool track_take(ObjectTrack* track, int32_t t) {
    const CellShape& next = track->phases.back();
    track->reach = box_union(track->reach, shape_box(next, 0, 0));
    if (shapes_same_form(next, track->phases[0])) {
        track->period = t;
        track->dx = next.x - track->phases[0].x;
        track->dy = next.y - track->phases[0].y;
        track->phases.pop_back();
        return true;
    }
    // The same cells in the same place as a few generations before: it
    // repeats from there for good, and every phase it will have has been
    // compared with the first already.
    const int32_t q = repeat_in_place(track->phases, t);
    if (q > 0) {
        track->cycle = q;
        track->cycle_from = t - q;
        track->phases.pop_back();
        return true;
    }
    return false;
}

// Gives a periodic object that stays in place its envelope.
void track_finish(ObjectTrack* track) {
    if (track_periodic(*track) && !track_moves(*track)) {
        shape_blank(box_empty(track->reach) ? CellBox{0, 0, 0, 0} : track->reach, &track->envelope);
        for (const CellShape& phase : track->phases) shape_or(&track->envelope, phase, 0, 0);
    }
}

// Steps the board from generation `from` (phases.back()) to the horizon or
// the end of the track, then finishes it. With `keep` (track_survey), the
// words of the phases made, records included, are taken from *keep; once it
// is spent, only phases[0] and the last TRACK_CYCLE_MAX + 1 phases are kept,
// which is all track_take reads: the phases between are dropped as the
// track goes.
void track_run(LifeGrid* grid, int32_t from, int32_t horizon, ObjectTrack* track, bool ended,
               int64_t* keep = nullptr) {
    constexpr size_t last_kept = TRACK_CYCLE_MAX + 1;
    for (int32_t t = from + 1; !ended && t <= horizon; ++t) {
        grid_step(grid);
        // Made in place: a phase is kept unless the track ends there.
        shape_of_grid(*grid, &track->phases.emplace_back());
        ended = track_take(track, t);
        if (keep == nullptr) continue;
        const CellShape& made = track->phases.back();
        *keep -= static_cast<int64_t>(sizeof(CellShape) / sizeof(uint64_t) + made.bits.size() + made.tiles.size());
        if (*keep < 0 && track->phases.size() > last_kept + 1) {
            track->phases.erase(track->phases.begin() + 1, track->phases.end() - last_kept);
            track->surveyed = true;
        }
    }
    track_finish(track);
}

CellBox grown(const CellBox& b, int64_t by) {
    return box_empty(b) ? b : CellBox{b.min_x - by, b.min_y - by, b.max_x + by, b.max_y + by};
}

CellBox box_meet(const CellBox& a, const CellBox& b) {
    if (box_empty(a) || box_empty(b)) return EMPTY_BOX;
    const CellBox m{std::max(a.min_x, b.min_x), std::max(a.min_y, b.min_y), std::min(a.max_x, b.max_x),
                    std::min(a.max_y, b.max_y)};
    return m.min_x > m.max_x || m.min_y > m.max_y ? EMPTY_BOX : m;
}

int64_t box_area(const CellBox& b) {
    return box_empty(b) ? 0 : (b.max_x - b.min_x + 1) * (b.max_y - b.min_y + 1);
}

// Follows the union of the parts from generation `from` (phases.back(), the
// parts laid together) to the horizon or the end of the track. A cell can
// differ from the parts laid together only next to a cell that did, or where
// two parts come within two cells (one part alone next to it does what it
// does alone, the others having no cell near): so each generation is the
// parts laid together, and over the window where it may differ the last
// generation stepped on a small board. A window grown to an eighth of the
// union is stepped whole on a board from there on.
void track_run_joined(const std::vector<const ObjectTrack*>& parts, int32_t from, int32_t horizon,
                      ObjectTrack* track) {
    std::vector<PlacedShape> placed(parts.size());
    std::vector<CellBox> boxes(parts.size());
    CellBox differ = EMPTY_BOX;  // generation t - 1 is the parts laid together outside it
    LifeGrid board;
    CellShape patch;
    std::vector<LivePoint> points;
    for (int32_t t = from + 1; t <= horizon; ++t) {
        CellBox window = grown(differ, 1);
        CellBox all = EMPTY_BOX;
        for (size_t k = 0; k < parts.size(); ++k) {
            int64_t dx, dy;
            const CellShape& shape = track_at(*parts[k], t - 1, &dx, &dy);
            boxes[k] = shape_box(shape, dx, dy);
            all = box_union(all, boxes[k]);
            for (size_t j = 0; j < k; ++j) window = box_union(window, box_meet(grown(boxes[j], 1), grown(boxes[k], 1)));
        }
        const CellShape& last = track->phases.back();
        if (8 * box_area(window) > box_area(box_union(all, shape_box(last, 0, 0)))) {
            points.clear();
            shape_points(last, 0, 0, &points);
            grid_fill(&board, points);
            track_run(&board, t - 1, horizon, track, false);
            return;
        }
        for (size_t k = 0; k < parts.size(); ++k) placed[k].shape = &track_at(*parts[k], t, &placed[k].dx, &placed[k].dy);
        if (box_empty(window)) {
            shape_of_parts(placed, &track->phases.emplace_back());
            differ = EMPTY_BOX;
        } else {
            points.clear();
            shape_points_within(last, grown(window, 1), &points);
            grid_fill(&board, points);
            grid_step(&board);
            shape_of_grid(board, &patch);
            differ = shape_of_parts_patched(placed, patch, window, &track->phases.emplace_back());
        }
        if (track_take(track, t)) break;
    }
    track_finish(track);
}

}  // namespace

void track_follow(const std::vector<LivePoint>& cells, int32_t horizon, ObjectTrack* track) {
    track_start(horizon, track);
    LifeGrid grid;
    grid_fill(&grid, cells);
    shape_of_grid(grid, &track->phases.emplace_back());
    track->reach = shape_box(track->phases[0], 0, 0);
    track_run(&grid, 0, horizon, track, false);
}

void track_survey(const std::vector<LivePoint>& cells, int32_t horizon, int64_t* keep, ObjectTrack* track) {
    track_start(horizon, track);
    LifeGrid grid;
    grid_fill(&grid, cells);
    shape_of_grid(grid, &track->phases.emplace_back());
    track->reach = shape_box(track->phases[0], 0, 0);
    track_run(&grid, 0, horizon, track, false, keep);
    if (!track->surveyed) return;  // every phase is still there
    if (track_periodic(*track)) {
        // A periodic object is wanted whole, and costs no more than its
        // period to follow again.
        track_follow(cells, horizon, track);
        return;
    }
    track->phases.resize(1);
}

void track_follow_joined(const std::vector<const ObjectTrack*>& parts, int32_t apart_until, int32_t horizon,
                         ObjectTrack* track) {
    track_start(horizon, track);
    std::vector<PlacedShape> placed(parts.size());
    auto laid_together = [&](int32_t t) {
        for (size_t k = 0; k < parts.size(); ++k) {
            placed[k].shape = &track_at(*parts[k], t, &placed[k].dx, &placed[k].dy);
        }
        shape_of_parts(placed, &track->phases.emplace_back());
    };
    laid_together(0);
    track->reach = shape_box(track->phases[0], 0, 0);
    const int32_t stop = std::min(apart_until, horizon);
    bool ended = false;
    int32_t t = 1;
    for (; !ended && t <= stop; ++t) {
        laid_together(t);
        ended = track_take(track, t);
    }
    if (ended || stop >= horizon) {
        track_finish(track);
        return;
    }
    track_run_joined(parts, stop, horizon, track);
}

int64_t track_last(const ObjectTrack& track) {
    return track_periodic(track) ? INT64_MAX : track.last;
}

CellBox track_cover(const ObjectTrack& track, int64_t last) {
    const CellBox& r = track.reach;
    if (!track_periodic(track) || box_empty(r)) return r;
    const int64_t laps = last / track.period;
    const int64_t mx = laps * track.dx, my = laps * track.dy;
    return {r.min_x + std::min<int64_t>(0, mx), r.min_y + std::min<int64_t>(0, my),
            r.max_x + std::max<int64_t>(0, mx), r.max_y + std::max<int64_t>(0, my)};
}
