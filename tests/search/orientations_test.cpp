#include "orientations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell_fixtures.h"

namespace {

PatternCells pattern_of(const std::vector<std::string>& rows, int32_t x0, int32_t y0) {
    PatternCells pattern;
    for (const Pos& p : picture(rows, x0, y0)) pattern.cells.push_back({p.x, p.y, 1, 1});
    return pattern;
}

std::vector<Pos> positions(const PatternCells& pattern) {
    std::vector<Pos> cells;
    for (const PatternCells::Entry& c : pattern.cells) cells.push_back({c.x, c.y});
    return sorted(cells);
}

struct TurnCase {
    const char* name;
    int orientation;
    std::vector<std::string> rows;  // the L tromino below, turned, corner kept at (5, -2)
};

class PatternOriented : public testing::TestWithParam<TurnCase> {};

// Each orientation is B turned about its corner: y grows downwards, so a
// quarter turn clockwise takes the cell right of the corner below it.
TEST_P(PatternOriented, TurnsAboutTheCorner) {
    const TurnCase& c = GetParam();
    const PatternCells l = pattern_of({"*.", "**", ".*"}, 5, -2);
    EXPECT_EQ(positions(pattern_oriented(l, c.orientation, l)), sorted(picture(c.rows, 5, -2)));
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, PatternOriented,
    testing::Values(TurnCase{"as_read", 1, {"*.", "**", ".*"}}, TurnCase{"quarter", 2, {".**", "**."}},
                    TurnCase{"half", 3, {"*.", "**", ".*"}}, TurnCase{"three_quarters", 4, {".**", "**."}},
                    TurnCase{"mirrored", 5, {".*", "**", "*."}}, TurnCase{"mirrored_quarter", 6, {"**.", ".**"}},
                    TurnCase{"mirrored_half", 7, {".*", "**", "*."}},
                    TurnCase{"mirrored_three_quarters", 8, {"**.", ".**"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pattern anchored to another turns about the other's corner: test2
// beside B keeps its place beside it.
TEST(PatternOriented, KeepsAPatternBesideItsAnchor) {
    const PatternCells b = pattern_of({"**"}, 0, 0);
    const PatternCells beside = pattern_of({"*"}, 3, 0);
    EXPECT_EQ(positions(pattern_oriented(beside, 2, b)), sorted(picture({"*"}, 0, 3)));
    EXPECT_EQ(positions(pattern_oriented(b, 2, b)), sorted(picture({"*", "*"}, 0, 0)));
}

struct NewCase {
    const char* name;
    std::vector<std::string> rows;
    int orientations;
    int32_t phases;
    int fresh;  // orientations that show a phase no earlier one showed
};

class OrientationIsNew : public testing::TestWithParam<NewCase> {};

TEST_P(OrientationIsNew, CountsOrientationsWorthTrying) {
    const NewCase& c = GetParam();
    const PatternCells b = pattern_of(c.rows, 2, 1);
    std::set<PhaseShape> seen;
    int fresh = 0;
    for (int o = 1; o <= c.orientations; ++o) {
        fresh += orientation_is_new(pattern_oriented(b, o, b), nullptr, c.phases, &seen) ? 1 : 0;
    }
    EXPECT_EQ(fresh, c.fresh);
}

// A glider's reflection is another phase of one of its turns: with all four
// phases tried, the four turns are all there is; with one phase, the eight
// shapes are distinct. A block is one orientation; a blinker turned is its
// other phase.
INSTANTIATE_TEST_SUITE_P(
    Symmetries, OrientationIsNew,
    testing::Values(NewCase{"glider_4_phases", {".*.", "..*", "***"}, 8, 4, 4},
                    NewCase{"glider_1_phase", {".*.", "..*", "***"}, 8, 1, 8},
                    NewCase{"glider_turns", {".*.", "..*", "***"}, 4, 4, 4},
                    NewCase{"block", {"**", "**"}, 8, 1, 1},
                    NewCase{"blinker_2_phases", {"***"}, 4, 2, 1},
                    NewCase{"blinker_1_phase", {"***"}, 4, 1, 2},
                    NewCase{"lwss", {".*..*", "*....", "*...*", "****."}, 8, 4, 4},
                    NewCase{"boat", {"**.", "*.*", ".*."}, 8, 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A B whose test2 differs between two orientations is tried in both, even
// when B alone looks the same.
TEST(OrientationIsNew, LooksAtTest2BesideB) {
    const PatternCells b = pattern_of({"**", "**"}, 0, 0);
    const PatternCells test2 = pattern_of({"*"}, 4, 0);
    std::set<PhaseShape> seen;
    EXPECT_TRUE(orientation_is_new(b, &test2, 1, &seen));
    EXPECT_FALSE(orientation_is_new(b, &test2, 1, &seen));
    const PatternCells turned = pattern_oriented(test2, 2, b);
    EXPECT_TRUE(orientation_is_new(pattern_oriented(b, 2, b), &turned, 1, &seen));
}

}  // namespace
