// Far parts (far_parts.h): cells that lie far apart grouped onto boards of
// their own, which become one when they come within reach; and starts too
// wide for a board, where board_evolve may give up but never be wrong.
#include "far_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "life_board_checks.h"

namespace {

std::vector<LivePoint> points_of(const Cells& cells) {
    std::vector<LivePoint> points;
    for (const Pt& p : cells) points.push_back({p.x, p.y});
    return points;
}

Cells cells_of(const std::vector<LivePoint>& points) {
    Cells cells;
    for (const LivePoint& p : points) cells.push_back({p.x, p.y});
    return sorted_cells(cells);
}

struct GroupCase {
    const char* name;
    std::vector<Cells> groups;  // the groups expected, in the order of their first cells
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class FarGroups : public testing::TestWithParam<GroupCase> {};

// far_groups splits the cells into exactly the groups at least SPLIT_GAP
// apart, each whole, or returns none when they are not several.
TEST_P(FarGroups, AreTheGroupsAtLeastTheGapApart) {
    const GroupCase& c = GetParam();
    Cells all;
    for (const Cells& g : c.groups) all = joined({all, g});
    std::vector<LivePoint> shuffled = points_of(all);
    std::reverse(shuffled.begin(), shuffled.end());
    const std::vector<std::vector<LivePoint>> groups = far_groups(shuffled);
    if (c.groups.size() < 2) {
        EXPECT_TRUE(groups.empty()) << c.name;
        return;
    }
    ASSERT_EQ(groups.size(), c.groups.size()) << c.name;
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(cells_of(groups[i]), sorted_cells(c.groups[i])) << c.name << ", group " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, FarGroups,
    testing::Values(GroupCase{"OneBlinker", {BLINKER}},
                    GroupCase{"NearerThanTheGap", {joined({BLINKER, moved(BLOCK, SPLIT_GAP, 0)})}},
                    GroupCase{"AtTheGap", {BLINKER, moved(BLOCK, SPLIT_GAP + 2, 0)}},
                    GroupCase{"ThreeFarApart", {moved(BLOCK, 500, -3), BLINKER, moved(R_PENTOMINO, 100, 400)}},
                    // A group joined through one near both ends.
                    GroupCase{"ChainedNear", {joined({BLINKER, moved(BLOCK, 60, 0), moved(BLOCK, 120, 0)}),
                                              moved(BLINKER, 400, 400)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Clusters are the cells within two of each other, transitively, each with
// its box.
TEST(CellGroups, JoinCellsWithinTwo) {
    // Sorted by row, then column, as cell_groups takes them.
    const Cells cells = sorted_cells(joined({drawn({"*..*...*"}), moved(drawn({"*"}), 9, 2)}));
    std::vector<LivePoint> pts = points_of(cells);
    std::sort(pts.begin(), pts.end(),
              [](const LivePoint& a, const LivePoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    const CellGroups groups = cell_groups(pts);
    // x = 0 and 3 are three apart; 7 and (9, 2) two.
    ASSERT_EQ(groups.cells.size(), 3u);
    EXPECT_EQ(groups.cells[0].size(), 1u);
    EXPECT_EQ(groups.cells[1].size(), 1u);
    EXPECT_EQ(groups.cells[2].size(), 2u);
    EXPECT_EQ(groups.boxes[2].min_x, 7);
    EXPECT_EQ(groups.boxes[2].max_x, 9);
    EXPECT_EQ(groups.boxes[2].max_y, 2);
}

class FarPartsScenario : public testing::TestWithParam<Scenario> {};

TEST_P(FarPartsScenario, MatchesTheReference) {
    expect_scenario(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Flights, FarPartsScenario,
    testing::Values(
        // Parts too far apart for one board, each on its own, until one
        // part's glider reaches the other.
        Scenario{"FarPartsEachSettle", {R_PENTOMINO, moved(PULSAR, 3000, 2500)}, {1200, 1500, 1503}, false},
        Scenario{"FarPartsGliderReachesTheOther", {GLIDER_SE, moved(BLOCK, 2394, 2400)},
                 {9000, 9600, 9700}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Starts too wide for the board ----------------------------------------------------

TEST(LifeBoard, GivesUpOrIsExactOnWidelySpreadCells) {
    // Still lifes and oscillators far apart: the board may give up, but must
    // neither give a wrong answer nor try to cover the whole box.
    for (int64_t d : {3000, 1000000, 1000000000}) {
        const Cells start = joined({BLINKER, moved(BLINKER, d, d), moved(BLOCK, -d, d)});
        for (int64_t n : {1, 2, 7}) {
            const std::optional<Cells> result = attempted(start, n);
            const Cells expected = joined({reference(BLINKER, n), moved(reference(BLINKER, n), d, d),
                                           moved(BLOCK, -d, d)});
            if (result) {
                EXPECT_EQ(*result, expected) << "d = " << d << ", n = " << n;
            }
        }
    }
}

TEST(LifeBoard, GivesUpOrIsExactOnShipsFlyingApart) {
    // Spaceships that are not gliders stay on the board, which then spreads.
    const Cells start = joined({LWSS_W, moved(LWSS_E, 10, 0)});
    auto expected_at = [&](int64_t n) {
        return joined({moved(reference(LWSS_W, n % 4), -n / 4 * 2, 0),
                       moved(reference(moved(LWSS_E, 10, 0), n % 4), n / 4 * 2, 0)});
    };
    ASSERT_EQ(reference(start, 41), expected_at(41)) << "the ships touch";
    for (int64_t n : {400, 4000, 20000}) {
        const std::optional<Cells> result = attempted(start, n);
        const Cells expected = expected_at(n);
        if (result) {
            EXPECT_EQ(*result, expected) << "n = " << n;
        }
    }
}

}  // namespace
