// Quiet stretches (quiet_stretch.h): how far a run may step without the
// checks between generations, and a stretch stepped against the reference,
// stopping where the driver has something to do.
#include "quiet_stretch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "life_board_checks.h"

namespace {

std::vector<LivePoint> points_of(const Cells& cells) {
    std::vector<LivePoint> points;
    for (const Pt& p : cells) points.push_back({p.x, p.y});
    return points;
}

Cells cells_of(const BoardRun& run) {
    std::vector<LivePoint> points;
    for (const BoardPart& part : run.parts) board_points(part.board, &points);
    Cells cells;
    for (const LivePoint& p : points) cells.push_back({p.x, p.y});
    return sorted_cells(cells);
}

struct EndCase {
    const char* name;
    int parts;  // parts of the run, each a blinker far from the others
    bool noting;
    int64_t t, generations;
    int64_t end;  // what quiet_end gives
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class QuietEnd : public testing::TestWithParam<EndCase> {};

TEST_P(QuietEnd, StopsWhereTheRunHasSomethingToDo) {
    const EndCase& c = GetParam();
    BoardRun run;
    for (int k = 0; k < c.parts; ++k) add_part(&run, points_of(moved(BLINKER, 1000 * k, 0)), 0);
    EXPECT_EQ(quiet_end(run, c.t, c.generations, c.noting), c.end) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, QuietEnd,
    testing::Values(EndCase{"OnePartToTheEnd", 1, false, 5, 1000, 1000},
                    EndCase{"SeveralPartsNone", 2, false, 5, 1000, 5},
                    // With a memo: its first generations one at a time, then
                    // up to its next checkpoint, and the tail it may keep.
                    EndCase{"NotingEarly", 1, true, 3, 1000, 4},
                    EndCase{"NotingToTheCheckpoint", 1, true, MEMO_EARLY + 2, 1000, MEMO_CHECKPOINTS[0]},
                    EndCase{"NotingToTheTail", 1, true, MEMO_CHECKPOINTS[1] + 1, 1000, 1000 - MEMO_TAIL},
                    EndCase{"NotingPastTheTail", 1, true, 1000 - MEMO_TAIL + 1, 1000, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

struct StretchCase {
    const char* name;
    Cells start;
    int64_t t, end;
    int64_t reached;  // the generation the stretch stops at
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class QuietStretch : public testing::TestWithParam<StretchCase> {};

TEST_P(QuietStretch, StepsExactlyAndStopsWhereDue) {
    const StretchCase& c = GetParam();
    BoardRun run;
    add_part(&run, points_of(c.start), c.t);
    EXPECT_EQ(quiet_stretch(&run, c.t, c.end), c.reached) << c.name;
    EXPECT_EQ(cells_of(run), reference(c.start, c.reached - c.t)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, QuietStretch,
    testing::Values(StretchCase{"ToItsEnd", R_PENTOMINO, 3, 9, 9},
                    StretchCase{"ToTheEdgesDue", R_PENTOMINO, 0, 100, EDGES_EVERY},
                    StretchCase{"ToTheEdgesDueLater", R_PENTOMINO, EDGES_EVERY + 5, 100, 2 * EDGES_EVERY},
                    // A board found to repeat stops the stretch: the run may
                    // then jump.
                    StretchCase{"ToARepeat", BLINKER, 1, 100, 3},
                    StretchCase{"BlockAtOnce", BLOCK, 0, 100, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
