// Objects followed alone: periods, displacements and, for objects that
// never come back to their start, the generations they settle into, each
// generation checked against the tile engine.
#include <gtest/gtest.h>

#include "census_fixtures.h"
#include "object_track.h"

namespace {

Points track_cells(const ObjectTrack& track, int64_t t) {
    int64_t dx, dy;
    const CellShape& shape = track_at(track, t, &dx, &dy);
    Points cells;
    shape_points(shape, dx, dy, &cells);
    return cells;
}

bool boxes_equal(const CellBox& a, const CellBox& b) {
    return a.min_x == b.min_x && a.min_y == b.min_y && a.max_x == b.max_x && a.max_y == b.max_y;
}

bool same_cells(const Points& a, const Points& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const LivePoint& p, const LivePoint& q) { return p.x == q.x && p.y == q.y; });
}

struct Followed {
    const char* name;
    const char* picture;
    int32_t horizon;
    int32_t period;  // 0: not periodic
    int32_t cycle;   // not periodic: repeats in place every `cycle` generations from some generation on
};

class Track : public testing::TestWithParam<Followed> {};

TEST_P(Track, AgreesWithTheEngineEveryGeneration) {
    const Followed& c = GetParam();
    const Points cells = picture(c.picture);
    ObjectTrack track;
    track_follow(cells, c.horizon, &track);
    EXPECT_EQ(track.period, c.period);
    EXPECT_EQ(track.cycle, c.cycle);
    const int64_t last = std::min<int64_t>(track_last(track), 3 * c.horizon);
    if (c.period == 0) {
        EXPECT_EQ(track_last(track), c.horizon);
    }
    for (int64_t t = 0; t <= last; ++t) {
        EXPECT_TRUE(same_cells(track_cells(track, t), evolved(cells, static_cast<int32_t>(t))))
            << c.name << " generation " << t;
    }
}

// A survey with nothing left to keep finds what a follow finds; it drops
// the phases of an object that is not periodic, and only once it has more
// than its first and last few; a periodic one keeps them all.
TEST_P(Track, SurveyedFindsWhatIsFollowed) {
    const Followed& c = GetParam();
    const Points cells = picture(c.picture);
    ObjectTrack followed, surveyed;
    track_follow(cells, c.horizon, &followed);
    for (int64_t keep : {int64_t{0}, int64_t{1} << 30}) {
        int64_t left = keep;
        track_survey(cells, c.horizon, &left, &surveyed);
        EXPECT_EQ(surveyed.period, followed.period) << c.name;
        EXPECT_EQ(surveyed.cycle, followed.cycle) << c.name;
        EXPECT_EQ(surveyed.cycle_from, followed.cycle_from) << c.name;
        EXPECT_EQ(surveyed.dx, followed.dx) << c.name;
        EXPECT_EQ(surveyed.dy, followed.dy) << c.name;
        EXPECT_EQ(track_last(surveyed), track_last(followed)) << c.name;
        EXPECT_TRUE(boxes_equal(surveyed.reach, followed.reach)) << c.name;
        EXPECT_TRUE(shapes_same_form(surveyed.envelope, followed.envelope)) << c.name;
        const bool dropped = keep == 0 && c.period == 0 && followed.phases.size() > TRACK_CYCLE_MAX + 2;
        EXPECT_EQ(surveyed.surveyed, dropped) << c.name;
        ASSERT_EQ(surveyed.phases.size(), dropped ? 1 : followed.phases.size()) << c.name;
        for (size_t t = 0; t < surveyed.phases.size(); ++t) {
            EXPECT_TRUE(shapes_same_form(surveyed.phases[t], followed.phases[t])) << c.name << " phase " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Objects, Track,
    testing::Values(Followed{"block", "**/**", 50, 1, 0}, Followed{"blinker", "***", 50, 2, 0},
                    Followed{"glider", ".*./..*/***", 50, 4, 0},
                    // Period 15: more phases than a survey keeps while it looks.
                    Followed{"pentadecathlon", "..*....*../**.****.**/..*....*..", 50, 15, 0},
                    // Three cells of a block: a block from generation 1 on.
                    Followed{"pre_block", "**/*.", 50, 0, 1},
                    // Dies at once, then nothing for good.
                    Followed{"lone_cell", "*", 50, 0, 1},
                    // Becomes a traffic light of period 2.
                    Followed{"t_tetromino", "***/.*.", 60, 0, 2},
                    // The R-pentomino does not settle within 100 generations.
                    Followed{"r_pentomino", ".**/**./.*.", 100, 0, 0},
                    // Not followed far enough to see it repeat.
                    Followed{"pre_block_short", "**/*.", 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Piece {
    const char* picture;
    int32_t dx, dy;
};

struct Joined {
    const char* name;
    std::vector<Piece> pieces;  // apart at first
    int32_t horizon;
};


class TrackJoined : public testing::TestWithParam<Joined> {};

// The union of pieces followed alone is followed from where two of them
// first come within reach: every generation, and its box, as the engine has
// the union.
TEST_P(TrackJoined, AgreesWithTheEngineEveryGeneration) {
    const Joined& c = GetParam();
    std::vector<Points> pieces;
    std::vector<ObjectTrack> alone(c.pieces.size());
    std::vector<const ObjectTrack*> parts;
    Points all;
    for (size_t k = 0; k < c.pieces.size(); ++k) {
        pieces.push_back(moved(picture(c.pieces[k].picture), c.pieces[k].dx, c.pieces[k].dy));
        track_follow(pieces[k], c.horizon, &alone[k]);
        parts.push_back(&alone[k]);
        all = joined(all, pieces[k]);
    }
    int32_t apart_until = 0;
    for (std::vector<Points> now = pieces; apart_until < c.horizon; ++apart_until) {
        bool meet = false;
        for (size_t i = 0; i < now.size(); ++i) {
            for (size_t j = i + 1; j < now.size(); ++j) meet = meet || within_two(now[i], now[j]);
        }
        if (meet) break;
        for (Points& p : now) p = evolved(p, 1);
    }
    ObjectTrack track;
    track_follow_joined(parts, apart_until, c.horizon, &track);
    ObjectTrack whole;
    track_follow(all, c.horizon, &whole);
    EXPECT_EQ(track.period, whole.period);
    EXPECT_EQ(track.cycle, whole.cycle);
    ASSERT_EQ(track.phases.size(), whole.phases.size());
    for (size_t t = 0; t < track.phases.size(); ++t) {
        const CellShape& a = track.phases[t];
        const CellShape& b = whole.phases[t];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
                    a.population == b.population && a.bits == b.bits && a.tiles == b.tiles)
            << c.name << " generation " << t << " (pieces apart until " << apart_until << ")";
        EXPECT_TRUE(same_cells(track_cells(track, static_cast<int64_t>(t)), evolved(all, static_cast<int32_t>(t))))
            << c.name << " generation " << t;
    }
}

// Pieces that meet in a corner of a large union (the window where it
// differs from them stays small), that wreck each other (it spreads over
// everything), and a glider that takes a cell off the edge of the union.
INSTANTIATE_TEST_SUITE_P(
    Pieces, TrackJoined,
    testing::Values(Joined{"glider_hits_block_far_from_a_soup",
                           {{".**/**./.*.", 0, 0}, {"**/**", 120, 60}, {".*./..*/***", 100, 40}},
                           300},
                    Joined{"r_pentomino_reaches_a_block", {{".**/**./.*.", 0, 0}, {"**/**", 0, 12}}, 400},
                    Joined{"two_r_pentominoes", {{".**/**./.*.", 0, 0}, {".**/**./.*.", 9, 3}}, 300},
                    Joined{"glider_annihilates_a_block_at_the_edge",
                           {{"**/**", 0, 0}, {".*./..*/***", -10, -10}, {"***", 30, -20}},
                           100},
                    Joined{"eater_eats_a_glider", {{"**../*.*./..*./..**", 0, 0}, {"..*/*.*/.**", -6, -10}}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
