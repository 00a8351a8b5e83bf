#include "object_track.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

// The least q (1..TRACK_CYCLE_MAX) such that phases[t] is phases[t - q]
// in the same place, or 0.
int32_t repeat_in_place(const std::vector<CellShape>& phases, int32_t t) {
    const CellShape& now = phases[static_cast<size_t>(t)];
    for (int32_t q = 1; q <= TRACK_CYCLE_MAX && q < t; ++q) {
        const CellShape& then = phases[static_cast<size_t>(t - q)];
        if (then.x == now.x && then.y == now.y && shapes_same_form(then, now)) return q;
    }
    return 0;
}

}  // namespace

void track_follow(const std::vector<LivePoint>& cells, int32_t horizon, ObjectTrack* track) {
    track->phases.clear();
    track->period = 0;
    track->last = horizon;
    track->cycle = track->cycle_from = 0;
    track->dx = track->dy = 0;
    track->envelope = CellShape{};
    LifeGrid grid;
    grid_fill(&grid, cells);
    track->phases.emplace_back();
    shape_of_grid(grid, &track->phases[0]);
    track->reach = shape_box(track->phases[0], 0, 0);
    for (int32_t t = 1; t <= horizon; ++t) {
        grid_step(&grid);
        // Made in place: a phase is kept unless it is the first again.
        CellShape& next = track->phases.emplace_back();
        shape_of_grid(grid, &next);
        track->reach = box_union(track->reach, shape_box(next, 0, 0));
        if (shapes_same_form(next, track->phases[0])) {
            track->period = t;
            track->dx = next.x - track->phases[0].x;
            track->dy = next.y - track->phases[0].y;
            track->phases.pop_back();
            break;
        }
        // The same cells in the same place as a few generations before: it
        // repeats from there for good, and every phase it will have has been
        // compared with the first already.
        const int32_t q = repeat_in_place(track->phases, t);
        if (q > 0) {
            track->cycle = q;
            track->cycle_from = t - q;
            track->phases.pop_back();
            break;
        }
    }
    if (track_periodic(*track) && !track_moves(*track)) {
        shape_blank(box_empty(track->reach) ? CellBox{0, 0, 0, 0} : track->reach, &track->envelope);
        for (const CellShape& phase : track->phases) shape_or(&track->envelope, phase, 0, 0);
    }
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
