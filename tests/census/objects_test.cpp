// Separations that survey every object that is not periodic (keeping none of
// its phases, and running it again where it is compared) against the same
// separations keeping every phase, on fixed-seed random soups and on
// patterns whose pieces meet, part, fly away or are periodic only together.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "census_fixtures.h"
#include "objects.h"

namespace {

Points soup(int side, uint64_t seed) {
    std::mt19937_64 random(seed);
    Points cells;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (random() & 1) cells.push_back({x, y});
        }
    }
    return cells;
}

void expect_same(const Separation& kept, const Separation& surveyed, const std::string& what) {
    EXPECT_EQ(kept.settled, surveyed.settled) << what;
    ASSERT_EQ(kept.objects.size(), surveyed.objects.size()) << what;
    for (size_t k = 0; k < kept.objects.size(); ++k) {
        const PatternObject& a = kept.objects[k];
        const PatternObject& b = surveyed.objects[k];
        EXPECT_EQ(a.escaped, b.escaped) << what << ", object " << k;
        EXPECT_EQ(a.track.period, b.track.period) << what << ", object " << k;
        EXPECT_EQ(a.track.cycle, b.track.cycle) << what << ", object " << k;
        EXPECT_EQ(a.track.dx, b.track.dx) << what << ", object " << k;
        EXPECT_EQ(a.track.dy, b.track.dy) << what << ", object " << k;
        EXPECT_TRUE(a.track.phases[0].x == b.track.phases[0].x && a.track.phases[0].y == b.track.phases[0].y &&
                    shapes_same_form(a.track.phases[0], b.track.phases[0]))
            << what << ", object " << k;
    }
}

struct Case {
    const char* name;
    int side;         // a random soup of this side, or 0: the example file
    const char* file;
    int32_t generations;  // run first by the tile engine
    int32_t horizon;
};

class SurveyedSeparation : public testing::TestWithParam<Case> {};

TEST_P(SurveyedSeparation, IsTheSeparationThatKeepsEveryPhase) {
    const Case& c = GetParam();
    const Points start = c.side > 0 ? soup(c.side, 20270103 + c.side) : example(c.file);
    const Points cells = evolved(start, c.generations);
    Separation kept, surveyed;
    objects_separate(cells, c.horizon, &kept);
    objects_separate(cells, c.horizon, &surveyed, 0);
    expect_same(kept, surveyed, std::string(c.name) + ": " + picture_text(cells));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, SurveyedSeparation,
    testing::Values(Case{"soup_32_fresh", 32, nullptr, 0, 100}, Case{"soup_32_at_150", 32, nullptr, 150, 300},
                    Case{"soup_48_at_60", 48, nullptr, 60, 64}, Case{"soup_48_at_400", 48, nullptr, 400, 1000},
                    Case{"soup_24_at_900", 24, nullptr, 900, 1000},
                    // Six gliders fly off from debris, some still settling.
                    Case{"r_pentomino_at_600", 0, "methuselahs/r_pentomino.txt", 600, 1000},
                    Case{"acorn_at_2000", 0, "methuselahs/acorn.txt", 2000, 500},
                    // Pieces that die alone while the rest makes them again.
                    Case{"queen_bee_shuttle_at_11", 0, "oscillators/queen_bee_shuttle.txt", 11, 100},
                    Case{"queen_bee_shuttle_at_26", 0, "oscillators/queen_bee_shuttle.txt", 26, 100},
                    Case{"koks_galaxy_at_3", 0, "oscillators/koks_galaxy.txt", 3, 100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
