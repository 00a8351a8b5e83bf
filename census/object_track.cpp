#include "object_track.h"

#include <climits>
#include <cstddef>

void track_follow(const std::vector<LivePoint>& cells, int32_t horizon, ObjectTrack* track) {
    track->phases.clear();
    track->period = 0;
    track->dx = track->dy = 0;
    track->envelope = CellShape{};
    LifeGrid grid;
    grid_fill(&grid, cells);
    track->phases.emplace_back();
    shape_of_grid(grid, &track->phases[0]);
    track->reach = shape_box(track->phases[0], 0, 0);
    CellShape next;
    for (int32_t t = 1; t <= horizon; ++t) {
        grid_step(&grid);
        shape_of_grid(grid, &next);
        track->reach = box_union(track->reach, shape_box(next, 0, 0));
        if (shapes_same_form(next, track->phases[0])) {
            track->period = t;
            track->dx = next.x - track->phases[0].x;
            track->dy = next.y - track->phases[0].y;
            break;
        }
        track->phases.push_back(next);
    }
    if (track_periodic(*track) && !track_moves(*track)) {
        shape_blank(box_empty(track->reach) ? CellBox{0, 0, 0, 0} : track->reach, &track->envelope);
        for (const CellShape& phase : track->phases) shape_or(&track->envelope, phase, 0, 0);
    }
}

const CellShape& track_at(const ObjectTrack& track, int64_t t, int64_t* dx, int64_t* dy) {
    if (!track_periodic(track)) {
        *dx = *dy = 0;
        return track.phases[static_cast<size_t>(t)];
    }
    const int64_t laps = t / track.period;
    *dx = laps * track.dx;
    *dy = laps * track.dy;
    return track.phases[static_cast<size_t>(t % track.period)];
}

int64_t track_last(const ObjectTrack& track) {
    return track_periodic(track) ? INT64_MAX : static_cast<int64_t>(track.phases.size()) - 1;
}
