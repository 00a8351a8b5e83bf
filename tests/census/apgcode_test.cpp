// Apgcodes of well-known objects, as Catagolue names them, whatever phase
// and orientation the object is given in; and the extended Wechsler text.
#include <gtest/gtest.h>

#include <climits>

#include "apgcode.h"
#include "census_fixtures.h"

namespace {

// The test steps through `period` generations, so a value below the true period would leave phases
// unchecked without failing. `name` also ends the generated test's name, which GoogleTest wants
// unique and made of letters, digits and underscores.
struct NamedObject {
    const char* name;
    const char* picture;
    int32_t period;
    const char* apgcode;
};

// The two literals join into one picture of 13 rows; the slash ending the first keeps rows six and
// seven apart.
const char PULSAR[] =
    "..***...***../............./*....*.*....*/*....*.*....*/*....*.*....*/..***...***../"
    "............./..***...***../*....*.*....*/*....*.*....*/*....*.*....*/............./..***...***..";

class Apgcode : public testing::TestWithParam<NamedObject> {};

TEST_P(Apgcode, InEveryPhaseAndOrientation) {
    const NamedObject& c = GetParam();
    const Points cells = picture(c.picture);
    for (int32_t phase = 0; phase < c.period; ++phase) {
        const Points later = evolved(cells, phase);
        for (int o = 0; o < 8; ++o) {
            // Under orientation 5, cell (2, 1) is swapped to (1, 2), mirrored to (-1, 2) and moved
            // to (999, -35).
            const Points p = moved(oriented(later, o), 1000, -37);
            EXPECT_EQ(apgcode_of(p, 1000), c.apgcode) << "phase " << phase << ", orientation " << o << ": "
                                                      << picture_text(p);
        }
    }
}

// Codes are not simply read off the pictures as drawn. Live rows of a column add 1, 2, 4 from the
// top, so this glider reads 456; flipped top to bottom it reads 153, the text expected in all 32
// combinations of phase and orientation.
INSTANTIATE_TEST_SUITE_P(
    KnownObjects, Apgcode,
    testing::Values(NamedObject{"block", "**/**", 1, "xs4_33"},
                    NamedObject{"beehive", ".**./*..*/.**.", 1, "xs6_696"},
                    NamedObject{"loaf", ".**./*..*/.*.*/..*.", 1, "xs7_2596"},
                    NamedObject{"boat", "**./*.*/.*.", 1, "xs5_253"},
                    NamedObject{"ship", "**./*.*/.**", 1, "xs6_356"},
                    NamedObject{"tub", ".*./*.*/.*.", 1, "xs4_252"},
                    NamedObject{"pond", ".**./*..*/*..*/.**.", 1, "xs8_6996"},
                    NamedObject{"blinker", "***", 2, "xp2_7"},
                    NamedObject{"toad", ".***/***.", 2, "xp2_7e"},
                    NamedObject{"beacon", "**../**../..**/..**", 2, "xp2_318c"},
                    NamedObject{"pulsar", PULSAR, 3, "xp3_co9nas0san9oczgoldlo0oldlogz1047210127401"},
                    NamedObject{"pentadecathlon", "..*....*../**.****.**/..*....*..", 15, "xp15_4r4z4r4"},
                    NamedObject{"glider", ".*./..*/***", 4, "xq4_153"},
                    NamedObject{"lwss", ".*..*/*..../*...*/****.", 4, "xq4_6frc"}),
    [](const auto& info) { return std::string(info.param.name); });

const char QUEEN_BEE_SHUTTLE[] =
    ".........*............/.......*.*............/......*.*............./"
    "**...*..*...........**/**....*.*...........**/.......*.*............/.........*............";

TEST(Apgcode, QueenBeeShuttleHasPeriod30) {
    const std::string code = apgcode_of(picture(QUEEN_BEE_SHUTTLE), 1000);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the code open.
    EXPECT_EQ(code.rfind("xp30_", 0), 0u) << code;
    // 17 is no multiple of 30, so this is another phase, which must give the whole code again.
    EXPECT_EQ(apgcode_of(evolved(picture(QUEEN_BEE_SHUTTLE), 17), 1000), code);
}

TEST(Apgcode, NothingIsTheEmptyStillLife) {
    EXPECT_EQ(apgcode_of({}, 1000), "xs0_0");
}

// What is not periodic within the limit is no apgcode; the R-pentomino runs
// for 1103 generations.
TEST(Apgcode, NotPeriodicWithinTheLimitIsUnsettled) {
    // The number is the count of cells passed in, 5, not of those alive at the limit.
    EXPECT_EQ(apgcode_of(picture(".**/**./.*."), 1000), "unsettled_5");
    // A period above the limit is not seen either.
    EXPECT_EQ(apgcode_of(picture("..*....*../**.****.**/..*....*.."), 14), "unsettled_12");
}

// Cells at the two ends of the coordinate range are no one object.
TEST(Apgcode, CellsSpreadOverThePlaneAreNoObject) {
    // The x values differ by 2^32 - 1, more than 32 signed bits hold. The repeated point counts
    // once, hence 2.
    EXPECT_EQ(apgcode_of({{INT32_MIN, 0}, {INT32_MAX, 0}, {INT32_MAX, 0}}, 1000), "unsettled_2");
}

struct WechslerCase {
    const char* name;
    const char* picture;
    const char* text;
};

class Wechsler : public testing::TestWithParam<WechslerCase> {};

// The text follows the picture as drawn: second_strip and strip_end_left_out are mirror images,
// yet give 1z01 and 01z1. In fifth_row the top row adds 1 and the fifth 16, and 17 is written h.
// Forty empty columns are one more than yz covers, so a 0 follows it.
TEST_P(Wechsler, Text) {
    const WechslerCase& c = GetParam();
    CellShape shape;
    shape_of_points(picture(c.picture), &shape);
    EXPECT_EQ(wechsler_text(shape), c.text);
}

// Runs of empty columns: "0" one, "w" two, "x" three, "y0".."yz" four to
// 39; strips of five rows joined by "z", their empty ends left out.
INSTANTIATE_TEST_SUITE_P(
    Runs, Wechsler,
    testing::Values(WechslerCase{"one_zero", "*.*", "101"}, WechslerCase{"two_zeros", "*..*", "1w1"},
                    WechslerCase{"three_zeros", "*...*", "1x1"}, WechslerCase{"four_zeros", "*....*", "1y01"},
                    WechslerCase{"thirty_nine_zeros", "*.......................................*", "1yz1"},
                    WechslerCase{"forty_zeros", "*........................................*", "1yz01"},
                    WechslerCase{"fifth_row", "*/./././*", "h"},
                    WechslerCase{"second_strip", "*./../../../../.*", "1z01"},
                    WechslerCase{"empty_strip", "*/./././././././././*", "1zz1"},
                    WechslerCase{"strip_end_left_out", ".*/../../../../*.", "01z1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
