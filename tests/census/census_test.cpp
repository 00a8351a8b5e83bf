// Censuses of patterns whose fate is known: methuselahs' debris, glider and
// block collisions, pseudo still lifes, a glider gun; and the census text.
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "census_fixtures.h"

namespace {

CensusSettings settle_within(int32_t limit) {
    CensusSettings s;
    s.settle_limit = limit;
    return s;
}

struct Fate {
    const char* name;
    const char* picture;
    int32_t settle_limit;
    const char* census;
};

class Census : public testing::TestWithParam<Fate> {};

TEST_P(Census, OfAPatternOfKnownFate) {
    const Fate& c = GetParam();
    EXPECT_EQ(census_text(picture(c.picture), settle_within(c.settle_limit)), c.census);
}

// The debris add up to the final populations recorded for these patterns:
// pi-heptomino 55 at generation 173, R-pentomino 116 at 1103 (its six
// gliders among them), Herschel 24 at 128, B-heptomino 28 at 148.
INSTANTIATE_TEST_SUITE_P(
    Fates, Census,
    testing::Values(
        Fate{"pi_heptomino", "***/*.*/*.*", 1000, "xp2_7*5+xs4_33*6+xs8_6996*2"},
        Fate{"r_pentomino", ".**/**./.*.", 2000,
             "xp2_7*4+xq4_153*6+xs4_33*8+xs5_253+xs6_356+xs6_696*4+xs7_2596"},
        Fate{"herschel", "*../***/*.*/..*", 1000, "xq4_153*2+xs4_33*2+xs6_356"},
        Fate{"b_heptomino", "*.**/***./.*..", 1000, "xq4_153*2+xs4_33*3+xs6_356"},
        Fate{"diehard", "......*./**....../.*...***", 1000, "empty"},
        Fate{"row_of_seven_makes_a_honey_farm", "*******", 1000, "xs6_696*4"},
        Fate{"honey_farm",
             "......*....../.....*.*...../.....*.*...../......*....../............./.**.......**./"
             "*..*.....*..*/.**.......**./............./......*....../.....*.*...../.....*.*...../"
             "......*......",
             1000, "xs6_696*4"},
        // Two blocks one cell apart are a pseudo still life: counted as blocks.
        Fate{"bi_block", "**.**/**.**", 1000, "xs4_33*2"},
        Fate{"bi_block_stacked", "**/**/../**/**", 1000, "xs4_33*2"},
        Fate{"pentadecathlon", "..*....*../**.****.**/..*....*..", 1000, "xp15_4r4z4r4"},
        Fate{"nothing", "", 1000, "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// A block at the origin and a glider coming down and to the right from 10
// cells up and to the left, shifted sideways by `lane`.
Points glider_on_block(int32_t lane) {
    return joined(picture("**/**"), moved(picture(".*./..*/***"), lane - 10, -10));
}

struct Collision {
    const char* name;
    int32_t lane;
    const char* census;
};

class GliderOnBlock : public testing::TestWithParam<Collision> {};

TEST_P(GliderOnBlock, LeavesItsDebris) {
    const Collision& c = GetParam();
    EXPECT_EQ(census_text(glider_on_block(c.lane), CensusSettings{}), c.census);
}

INSTANTIATE_TEST_SUITE_P(Lanes, GliderOnBlock,
                         testing::Values(Collision{"misses", -6, "xq4_153+xs4_33"},
                                         Collision{"eats_the_glider", -5, "xs4_33"},
                                         Collision{"makes_a_honey_farm", -4, "xs6_696*4"},
                                         Collision{"makes_a_pi_heptomino", -3, "xp2_7*5+xs4_33*6+xs8_6996*2"},
                                         Collision{"annihilates", 0, "empty"}),
                         [](const auto& info) { return std::string(info.param.name); });


struct Approach {
    const char* name;
    const char* picture;  // an object, alone named `alone` when judged at once
    int32_t dx, dy;       // where it stands against a block at the origin
    const char* alone;
};

class BlockApproached : public testing::TestWithParam<Approach> {};

// An object coming towards a block from afar, judged at once: the two are
// one object when the object alone comes within reach of the block within
// the horizon, at its last generation too, and two when one generation
// short. Objects far apart are compared only where they may have closed in.
TEST_P(BlockApproached, MeetsAtTheGenerationItComesWithinReach) {
    const Approach& c = GetParam();
    const Points block = picture("**/**");
    const Points object = moved(picture(c.picture), c.dx, c.dy);
    int32_t meet = 0;
    for (Points now = object; !within_two(now, block); now = evolved(now, 1)) {
        ASSERT_LT(++meet, 1000) << "no meeting";
    }
    CensusSettings s;
    s.settle_limit = 0;
    s.max_period = meet;
    const std::string together = "unsettled_" + std::to_string(4 + object.size());
    EXPECT_EQ(census_text(joined(block, object), s), together) << "meeting at " << meet;
    s.max_period = meet - 1;
    EXPECT_EQ(census_text(joined(block, object), s), std::string(c.alone) + "+xs4_33");
}

// Gliders down the lane that annihilates the block; R-pentominoes, whose
// debris spread in all directions, at blocks all around.
INSTANTIATE_TEST_SUITE_P(
    FromAfar, BlockApproached,
    testing::Values(Approach{"glider_10", ".*./..*/***", -20, -20, "xq4_153"},
                    Approach{"glider_41", ".*./..*/***", -51, -51, "xq4_153"},
                    Approach{"glider_150", ".*./..*/***", -160, -160, "xq4_153"},
                    Approach{"r_above", ".**/**./.*.", 0, 12, "unsettled_5"},
                    Approach{"r_left", ".**/**./.*.", 20, 0, "unsettled_5"},
                    Approach{"r_right", ".**/**./.*.", -30, 5, "unsettled_5"},
                    Approach{"r_below", ".**/**./.*.", 8, -40, "unsettled_5"},
                    Approach{"r_diagonal", ".**/**./.*.", -20, -20, "unsettled_5"},
                    Approach{"r_far", ".**/**./.*.", -50, 0, "unsettled_5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine agrees that this collision leaves no cell at all.
TEST(GliderOnBlock, AnnihilationLeavesNoCell) {
    EXPECT_TRUE(evolved(glider_on_block(0), 100).empty());
}

const char QUEEN_BEE_SHUTTLE[] =
    ".........*............/.......*.*............/......*.*............./"
    "**...*..*...........**/**....*.*...........**/.......*.*............/.........*............";

// The queen bee alone is no oscillator; with its two blocks it is one of
// period 30.
TEST(Census, QueenBeeShuttleIsOneObjectOfPeriod30) {
    const std::vector<CensusCount> counts = census_take(picture(QUEEN_BEE_SHUTTLE), CensusSettings{});
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].name.rfind("xp30_", 0), 0u) << counts[0].name;
    EXPECT_EQ(counts[0].count, 1);
}

const char GOSPER_GUN[] =
    "........................*.........../......................*.*.........../"
    "............**......**............**/...........*...*....**............**/"
    "**........*.....*...**............../**........*...*.**....*.*.........../"
    "..........*.....*.......*.........../...........*...*..................../"
    "............**......................";

int32_t gliders_in(const std::vector<CensusCount>& counts) {
    for (const CensusCount& c : counts) {
        if (c.name == "xq4_153") return c.count;
    }
    return 0;
}

// The gun never settles and shoots a glider every 30 generations: the
// census names the gun unsettled and counts the gliders it has shot.
TEST(Census, GliderGunShootsOneGliderEvery30Generations) {
    const std::vector<CensusCount> early = census_take(picture(GOSPER_GUN), settle_within(300));
    const std::vector<CensusCount> next = census_take(picture(GOSPER_GUN), settle_within(330));
    const std::vector<CensusCount> late = census_take(picture(GOSPER_GUN), settle_within(600));
    EXPECT_GT(gliders_in(early), 0);
    EXPECT_EQ(gliders_in(next), gliders_in(early) + 1);
    EXPECT_EQ(gliders_in(late), gliders_in(early) + 10);
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0].name.rfind(CENSUS_UNSETTLED, 0), 0u) << early[0].name;
    EXPECT_EQ(early[0].count, 1);
}

TEST(Census, WhatHasNotSettledByTheLimitIsUnsettledWithItsPopulation) {
    EXPECT_EQ(census_text(picture(".**/**./.*."), settle_within(0)), "unsettled_5");
    // The limit is not cut short: the R-pentomino has 116 cells only at 1103.
    EXPECT_EQ(census_text(picture(".**/**./.*."), settle_within(1000)).find("unsettled_"), 0u);
}

TEST(Census, ObjectsSortInAsciiOrder) {
    // A tub, a block, a blinker and a glider flying away, all far apart.
    const Points p = joined(joined(picture("**/**"), moved(picture(".*./*.*/.*."), 40, 0)),
                            joined(moved(picture("***"), 0, 40), moved(picture(".*./..*/***"), 40, 40)));
    EXPECT_EQ(census_text(p, CensusSettings{}), "xp2_7+xq4_153+xs4_252+xs4_33");
}

// Cells at the far ends of the coordinate range are two blocks, not a board
// the size of the plane.
TEST(Census, FarApartAtTheEndsOfTheRange) {
    const Points p = joined(moved(picture("**/**"), INT32_MIN, INT32_MIN),
                            moved(picture("**/**"), INT32_MAX - 1, INT32_MAX - 1));
    EXPECT_EQ(census_text(p, CensusSettings{}), "xs4_33*2");
}

TEST(Census, PeriodsAboveTheLimitAreNotSeen) {
    CensusSettings s;
    s.max_period = 0;  // taken as 1
    EXPECT_EQ(census_text(picture("**/**"), s), "xs4_33");
    EXPECT_EQ(census_text(picture("***"), s), "unsettled_3");
}

TEST(Census, RunsOnSeveralThreadsAtOnce) {
    const Points pi = picture("***/*.*/*.*");
    std::vector<std::string> texts(4);
    std::vector<std::thread> threads;
    for (std::string& text : texts) threads.emplace_back([&] { text = census_text(pi, CensusSettings{}); });
    for (std::thread& t : threads) t.join();
    for (const std::string& text : texts) EXPECT_EQ(text, "xp2_7*5+xs4_33*6+xs8_6996*2");
}

struct FormatCase {
    const char* name;
    std::vector<CensusCount> counts;
    const char* text;
};

class CensusFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(CensusFormat, Text) {
    EXPECT_EQ(census_format(GetParam().counts), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CensusFormat,
    testing::Values(FormatCase{"nothing", {}, "empty"}, FormatCase{"one", {{"xs4_33", 1}}, "xs4_33"},
                    FormatCase{"several", {{"xs4_33", 2}}, "xs4_33*2"},
                    FormatCase{"joined", {{"xp2_7", 1}, {"xq4_153", 3}, {"unsettled_9", 1}},
                               "xp2_7+xq4_153*3+unsettled_9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
