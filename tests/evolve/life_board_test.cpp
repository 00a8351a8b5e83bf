#include "life_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "life_step.h"
#include "run_memo.h"
#include "tiles_evolve.h"

namespace {

// A live cell in the board's 64-bit coordinates, comparable as a value.
struct Pt {
    int64_t x, y;
    friend bool operator==(const Pt&, const Pt&) = default;
    friend auto operator<=>(const Pt&, const Pt&) = default;
};

std::ostream& operator<<(std::ostream& os, const Pt& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

using Cells = std::vector<Pt>;

Cells sorted_cells(Cells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The cells of the table's 32-bit coordinates moved by (dx, dy) into the
// board's.
Cells widened(const std::vector<Pos>& cells, int64_t dx = 0, int64_t dy = 0) {
    Cells wide;
    for (const Pos& p : cells) wide.push_back({p.x + dx, p.y + dy});
    return wide;
}

// The live cells of a picture (see picture), its top left character at the
// origin. Sorted, as every expectation below is.
Cells drawn(const std::vector<std::string>& rows) {
    return sorted_cells(widened(picture(rows)));
}

Cells moved(Cells cells, int64_t dx, int64_t dy) {
    for (Pt& p : cells) p = {p.x + dx, p.y + dy};
    return cells;
}

Cells joined(std::initializer_list<Cells> parts) {
    Cells all;
    for (const Cells& part : parts) all.insert(all.end(), part.begin(), part.end());
    return sorted_cells(all);
}

// How a failing start looks: its top left corner and its pattern line.
std::string shown(const Cells& cells) {
    if (cells.empty()) return "(empty)";
    Pt corner = cells.front();
    for (const Pt& p : cells) corner = {std::min(corner.x, p.x), std::min(corner.y, p.y)};
    std::vector<Pos> local;
    for (const Pt& p : cells) {
        local.push_back({static_cast<int32_t>(p.x - corner.x), static_cast<int32_t>(p.y - corner.y)});
    }
    std::ostringstream os;
    os << "pattern at " << corner << ": " << pattern_line(local);
    return os.str();
}

// board_evolve on a copy of `start`, sorted, or nothing when it gave up. A
// cell reported twice is a fault of its own, reported here.
std::optional<Cells> attempted(const Cells& start, int64_t generations) {
    std::vector<LivePoint> board;
    for (const Pt& p : start) board.push_back({p.x, p.y});
    if (!board_evolve(&board, generations)) return std::nullopt;
    Cells result;
    for (const LivePoint& p : board) result.push_back({p.x, p.y});
    result = sorted_cells(result);
    EXPECT_EQ(std::adjacent_find(result.begin(), result.end()), result.end())
        << "a cell reported twice after " << generations << " generations of " << shown(start);
    return result;
}

// The same for starts small enough for the board, where giving up is a fault.
Cells evolved(const Cells& start, int64_t generations) {
    std::optional<Cells> result = attempted(start, generations);
    if (!result) {
        ADD_FAILURE() << "board_evolve gave up after " << generations << " generations of "
                      << shown(start);
        return {};
    }
    return *result;
}

// --- The reference: one generation by brute force ---------------------------

// Neighbour counts in an open-addressed table keyed by the position relative
// to a fixed base cell, so that 64-bit positions pack into one word. Plain
// loops rather than a sort or a node-based map: the long runs below must stay
// quick in a debug build with sanitizers.
struct CountSlot {
    uint64_t key;
    bool used;
    bool live;
    uint8_t count;
};

uint64_t packed(const Pt& p, const Pt& base) {
    return static_cast<uint64_t>(static_cast<uint32_t>(p.x - base.x)) << 32 |
           static_cast<uint32_t>(p.y - base.y);
}

Pt unpacked(uint64_t key, const Pt& base) {
    return {base.x + static_cast<int32_t>(key >> 32), base.y + static_cast<int32_t>(key & 0xffffffffu)};
}

CountSlot& slot_of(std::vector<CountSlot>& slots, uint64_t key) {
    const size_t mask = slots.size() - 1;
    size_t i = (key * 0x9E3779B97F4A7C15ull) >> 32 & mask;
    while (slots[i].used && slots[i].key != key) i = (i + 1) & mask;
    slots[i].used = true;
    slots[i].key = key;
    return slots[i];
}

Cells reference_step(const Cells& live, const Pt& base) {
    size_t capacity = 64;
    while (capacity < live.size() * 18) capacity *= 2;
    std::vector<CountSlot> slots(capacity);
    for (const Pt& p : live) slot_of(slots, packed(p, base)).live = true;
    for (const Pt& p : live) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            for (int64_t dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0) ++slot_of(slots, packed({p.x + dx, p.y + dy}, base)).count;
            }
        }
    }
    Cells next;
    for (const CountSlot& s : slots) {
        if (s.count == 3 || (s.live && s.count == 2)) next.push_back(unpacked(s.key, base));
    }
    return next;
}

// `start` after n generations of the reference, sorted. The base is the first
// cell: everything a test runs stays within 2^31 of it.
Cells reference(const Cells& start, int64_t n) {
    if (start.empty()) return {};
    const Pt base = start.front();
    Cells live = start;
    for (int64_t g = 0; g < n; ++g) live = reference_step(live, base);
    return sorted_cells(live);
}

// Gliders of a settled pattern: groups of five cells with nothing else within
// two cells that stand one cell further along a diagonal four generations on.
int glider_count(const Cells& cells) {
    const Cells later = reference(cells, 4);
    const std::set<Pt> later_set(later.begin(), later.end());
    std::set<Pt> left(cells.begin(), cells.end());
    int gliders = 0;
    while (!left.empty()) {
        Cells group = {*left.begin()};
        left.erase(left.begin());
        for (size_t i = 0; i < group.size(); ++i) {
            for (int64_t dy = -2; dy <= 2; ++dy) {
                for (int64_t dx = -2; dx <= 2; ++dx) {
                    auto it = left.find({group[i].x + dx, group[i].y + dy});
                    if (it == left.end()) continue;
                    group.push_back(*it);
                    left.erase(it);
                }
            }
        }
        if (group.size() != 5) continue;
        for (int64_t dx : {-1, 1}) {
            for (int64_t dy : {-1, 1}) {
                bool moved_on = std::all_of(group.begin(), group.end(), [&](const Pt& p) {
                    return later_set.count({p.x + dx, p.y + dy}) == 1;
                });
                if (moved_on) ++gliders;
            }
        }
    }
    return gliders;
}

// --- Patterns -----------------------------------------------------------------

const Cells GLIDER_SE = drawn({".*", "..*", "***"});  // moves (+1, +1) every 4 generations
const Cells GLIDER_NW = drawn({"***", "*", ".*"});    // (-1, -1)
const Cells GLIDER_NE = drawn({"***", "..*", ".*"});  // (+1, -1)
const Cells GLIDER_SW = drawn({".*", "*", "***"});    // (-1, +1)
const Cells LWSS_W = drawn({".*..*", "*....", "*...*", "****."});  // (-2, 0) every 4
const Cells LWSS_E = drawn({"*..*.", "....*", "*...*", ".****"});  // (+2, 0) every 4
const Cells MWSS_W = drawn({"...*..", ".*...*", "*.....", "*....*", "*****."});    // (-2, 0) every 4
const Cells HWSS_W = drawn({"...**..", ".*....*", "*......", "*.....*", "******."});  // (-2, 0) every 4
// Two gliders flying up and to the left side by side, two cells apart at
// some phases and three at others.
const Cells GLIDER_PAIR = {{2, 0}, {3, 5}, {0, 1}, {0, 0}, {4, 6}, {4, 5}, {1, 2}, {1, 1}, {5, 6}, {5, 4}};
const Cells BLOCK = drawn({"**", "**"});
const Cells BLINKER = drawn({"***"});
const Cells R_PENTOMINO = drawn({".**", "**.", ".*."});
const Cells ACORN = drawn({".*.....", "...*...", "**..***"});
const Cells DIEHARD = drawn({"......*.", "**......", ".*...***"});
const Cells PULSAR = drawn({"..***...***..",
                            ".............",
                            "*....*.*....*",
                            "*....*.*....*",
                            "*....*.*....*",
                            "..***...***..",
                            ".............",
                            "..***...***..",
                            "*....*.*....*",
                            "*....*.*....*",
                            "*....*.*....*",
                            ".............",
                            "..***...***.."});
const Cells TEN_IN_A_ROW = drawn({"**********"});  // becomes a pentadecathlon, period 15
const Cells FIGURE_EIGHT = drawn({"***", "***", "***", "...***", "...***", "...***"});  // period 8

// --- The reference itself ---------------------------------------------------------

TEST(LifeBoardReference, AgreesWithTheCellTableStep) {
    // Everything below trusts the reference, so it is checked first against
    // the system's own per-cell step.
    std::mt19937 rng(41);
    Cells start;
    for (int64_t y = 0; y < 16; ++y) {
        for (int64_t x = 0; x < 16; ++x) {
            if (rng() % 100 < 40) start.push_back({x - 8, y - 3});
        }
    }
    TestTable t;
    for (const Pt& p : start) {
        cell_put(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 1, 1, t.b(), CELL_BUCKETS);
    }
    Cells live = sorted_cells(start);
    for (int32_t g = 1; g <= 120; ++g) {
        life_step(g, t.b(), CELL_BUCKETS);
        cells_clear(g, t.b(), CELL_BUCKETS);
        live = reference(live, 1);
        Cells stepped;
        for (const Pos& p : layer_cells(t.b(), CELL_BUCKETS, g + 1)) stepped.push_back({p.x, p.y});
        ASSERT_EQ(live, sorted_cells(stepped)) << "generation " << g << " of " << shown(start);
    }
}

// --- Soups --------------------------------------------------------------------------

struct SoupCase {
    const char* name;
    int32_t width, height;
    unsigned density;  // percent of live cells
    int64_t x, y;      // top left corner
    uint32_t seed;
    int64_t generations;  // the last count compared
};

// Test names, not bytes, in listings.
void PrintTo(const SoupCase& c, std::ostream* os) { *os << c.name; }

Cells soup(const SoupCase& c) {
    std::mt19937 rng(c.seed);
    // Drawn at the origin, then moved, to reach beyond the table's coordinates.
    Cells cells = widened(::soup(rng, c.width, c.height, c.density, 0, 0), c.x, c.y);
    // Any order: the board must not depend on being given sorted cells.
    std::shuffle(cells.begin(), cells.end(), rng);
    return cells;
}

class LifeBoardSoup : public testing::TestWithParam<SoupCase> {};

TEST_P(LifeBoardSoup, MatchesTheReferenceAtEveryCheckpoint) {
    const SoupCase& c = GetParam();
    const Cells start = soup(c);
    const int64_t checkpoints[] = {0, 1, 2, 3, 4, 5, 7, 8, 13, 21, 34, 55, 89, 144, 233, 300, 377};
    Cells live = sorted_cells(start);
    int64_t g = 0;
    for (int64_t n : checkpoints) {
        if (n > c.generations) break;
        live = reference(live, n - g);
        g = n;
        ASSERT_EQ(evolved(start, n), live) << shown(start) << ", n = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Soups, LifeBoardSoup,
    testing::Values(SoupCase{"Tiny4x4", 4, 4, 60, 0, 0, 1, 377},
                    SoupCase{"Dense8x8", 8, 8, 70, -3, -3, 2, 377},
                    SoupCase{"Half10x10", 10, 10, 50, 5, -9, 3, 377},
                    SoupCase{"Sparse16x16", 16, 16, 15, -8, -8, 4, 377},
                    SoupCase{"Mid20x20", 20, 20, 37, 0, 0, 5, 377},
                    SoupCase{"Wide32x8", 32, 8, 40, -16, 100, 6, 377},
                    SoupCase{"Tall6x40", 6, 40, 45, 63, -20, 7, 377},
                    SoupCase{"Mid32x32", 32, 32, 33, -17, -15, 8, 300},
                    SoupCase{"Big40x40", 40, 40, 35, -20, -20, 9, 300},
                    SoupCase{"Dense40x40", 40, 40, 60, 11, 13, 10, 233},
                    SoupCase{"Far50M", 24, 24, 37, 50000000, 50000000, 11, 377},
                    SoupCase{"FarNegative50M", 28, 20, 40, -50000014, -49999990, 12, 377},
                    SoupCase{"FarMixedSigns", 16, 16, 45, 49999995, -50000003, 13, 377},
                    SoupCase{"AcrossZero", 12, 12, 50, -6, -6, 14, 377},
                    SoupCase{"BeyondInt32", 20, 20, 40, 1000000000000, -1000000000000, 15, 300}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Things that move ------------------------------------------------------------

struct MoverCase {
    const char* name;
    Cells cells;
    int64_t dx, dy;  // move per four generations
    Pt at;           // where the run starts
};

void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }

class LifeBoardMover : public testing::TestWithParam<MoverCase> {};

TEST_P(LifeBoardMover, IsExactlyWhereItsCycleTakesIt) {
    // 2000 generations are 500 periods; the three generations after it check
    // the phase as well as the place.
    const MoverCase& c = GetParam();
    const Cells start = moved(c.cells, c.at.x, c.at.y);
    for (int64_t n = 2000; n < 2004; ++n) {
        const Cells expected = moved(reference(start, n % 4), n / 4 * c.dx, n / 4 * c.dy);
        EXPECT_EQ(evolved(start, n), expected) << c.name << " after " << n << " generations";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ships, LifeBoardMover,
    testing::Values(MoverCase{"GliderSouthEast", GLIDER_SE, 1, 1, {0, 0}},
                    MoverCase{"GliderNorthWest", GLIDER_NW, -1, -1, {0, 0}},
                    MoverCase{"GliderNorthEast", GLIDER_NE, 1, -1, {0, 0}},
                    MoverCase{"GliderSouthWest", GLIDER_SW, -1, 1, {0, 0}},
                    MoverCase{"GliderFarNegative", GLIDER_NW, -1, -1, {-50000000, -50000000}},
                    MoverCase{"GliderFarPositive", GLIDER_SE, 1, 1, {50000000, 49999999}},
                    MoverCase{"LwssWest", LWSS_W, -2, 0, {0, 0}},
                    MoverCase{"LwssEastFar", LWSS_E, 2, 0, {-50000000, 50000000}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Scenarios against the reference ---------------------------------------------

struct Scenario {
    const char* name;
    std::vector<Cells> parts;     // the start is their union
    std::vector<int64_t> ends;    // generation counts compared, ascending
    bool parts_meet;              // the parts interact before the last end
};

void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

class LifeBoardScenario : public testing::TestWithParam<Scenario> {};

TEST_P(LifeBoardScenario, MatchesTheReference) {
    const Scenario& c = GetParam();
    Cells start;
    for (const Cells& part : c.parts) start = joined({start, part});

    Cells live = start;
    int64_t g = 0;
    for (int64_t n : c.ends) {
        live = reference(live, n - g);
        g = n;
        EXPECT_EQ(evolved(start, n), live) << c.name << " after " << n << " generations";
    }

    // The fixture must show what it is named for: parts that meet end
    // differently from the parts run apart, parts that pass do not.
    if (c.parts.size() < 2) return;
    Cells apart;
    for (const Cells& part : c.parts) apart = joined({apart, reference(part, g)});
    if (c.parts_meet) {
        EXPECT_NE(live, apart) << "the parts of " << c.name << " no longer meet";
    } else {
        EXPECT_EQ(live, apart) << "the parts of " << c.name << " interact";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flights, LifeBoardScenario,
    testing::Values(
        // Gliders that fly some 800 generations before they meet.
        Scenario{"GlidersHeadOnLeaveDebris", {GLIDER_SE, moved(GLIDER_NW, 803, 798)},
                 {1000, 1700, 2000}, true},
        Scenario{"GlidersHeadOnAnnihilate", {GLIDER_SE, moved(GLIDER_NW, 800, 800)},
                 {1500, 1700, 2001}, true},
        Scenario{"GlidersCrossAtRightAngles", {GLIDER_SE, moved(GLIDER_NE, 0, 799)},
                 {1000, 1700, 2000}, true},
        Scenario{"GlidersCrossIntoABeehive", {GLIDER_SE, moved(GLIDER_NE, -3, 798)},
                 {1700, 2002}, true},
        Scenario{"GlidersFlyInParallel", {GLIDER_SE, moved(GLIDER_SE, -6, 2)},
                 {1000, 2001}, false},
        // A glider that flies some 600 generations into a block.
        Scenario{"GliderDestroyedByBlock", {GLIDER_SE, moved(BLOCK, 594, 600)},
                 {2000, 2600, 2601}, true},
        Scenario{"GliderAndBlockReact", {GLIDER_SE, moved(BLOCK, 596, 600)},
                 {2400, 2600, 3001}, true},
        Scenario{"GliderAndBlockAnnihilate", {GLIDER_SE, moved(BLOCK, 600, 600)},
                 {2600}, true},
        Scenario{"GliderGrazesBlock", {GLIDER_SE, moved(BLOCK, 606, 600)}, {2000, 2600}, false},
        Scenario{"GliderHitsBlockBehindBlinker",
                 {GLIDER_SE, moved(BLINKER, -8, -8), moved(BLOCK, 596, 600)},
                 {2600, 2601}, true},
        Scenario{"GliderHitsBlockNearFar",
                 {moved(GLIDER_SE, -50000000, -50000000), moved(BLOCK, -49999406, -49999400)},
                 {2600}, true},
        // A lightweight spaceship never settles; it runs into a glider that
        // has long left.
        Scenario{"LwssHitsFlyingGlider", {GLIDER_SE, moved(LWSS_W, 897, 300)},
                 {1000, 1600, 1601}, true},
        // A reaction that settles into still lifes and blinkers while its
        // gliders fly off, one of which hits a block some 500 cells away.
        Scenario{"RPentomino", {R_PENTOMINO}, {1102, 1103, 1500, 2000, 2001}, false},
        Scenario{"RPentominoGliderHitsBlock", {R_PENTOMINO, moved(BLOCK, 563, -585)},
                 {2000, 2700}, true},
        Scenario{"RPentominoBesidePulsar", {R_PENTOMINO, moved(PULSAR, -170, 150)},
                 {1500, 1501, 1502, 1503, 1504, 1505}, false},
        // Ships flying side by side, which fly off as one, then (with
        // something in their way) come back onto the board to meet it.
        Scenario{"GliderPairLeavesBlock", {GLIDER_PAIR, moved(BLOCK, 12, -10)},
                 {100, 1000, 4000, 4001, 4002, 4003, 10000}, false},
        Scenario{"GliderPairHitsBlock", {GLIDER_PAIR, moved(BLOCK, -300, 304)},
                 {1000, 1300, 1500, 2000}, true},
        Scenario{"LwssPairSideBySide", {LWSS_W, moved(LWSS_W, 0, 6), moved(BLOCK, 20, 2)},
                 {1000, 1001, 3002}, false},
        Scenario{"MwssBesideHwssHitBlock", {MWSS_W, moved(HWSS_W, 0, 7), moved(BLOCK, -400, 6)},
                 {500, 900, 1200}, true},
        Scenario{"LwssMeetsGliderPair", {moved(LWSS_W, 4, 12), GLIDER_PAIR}, {600, 1503}, true},
        // Parts too far apart for one board, each on its own, until one
        // part's glider reaches the other.
        Scenario{"FarPartsEachSettle", {R_PENTOMINO, moved(PULSAR, 3000, 2500)}, {1200, 1500, 1503}, false},
        Scenario{"FarPartsGliderReachesTheOther", {GLIDER_SE, moved(BLOCK, 2394, 2400)},
                 {9000, 9600, 9700}, true},
        // A period above the longest the board jumps over.
        Scenario{"PentadecathlonAndGlider", {TEN_IN_A_ROW, moved(GLIDER_SE, 12, 6)},
                 {1000, 2999, 3007}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Jumps over a periodic remainder ------------------------------------------------

struct Flyer {
    Cells cells;
    int64_t dx, dy;  // move per four generations
};

struct JumpCase {
    const char* name;
    Cells ash;                   // oscillators that stay
    int64_t period;              // the ash's period
    std::vector<Flyer> gliders;  // fly away from the ash and from each other
    std::vector<int64_t> ends;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class LifeBoardJump : public testing::TestWithParam<JumpCase> {};

TEST_P(LifeBoardJump, LandsOnThePhaseOfTheEnd) {
    const JumpCase& c = GetParam();
    Cells start = c.ash;
    for (const Flyer& f : c.gliders) start = joined({start, f.cells});
    auto expected = [&](int64_t n) {
        Cells cells = reference(c.ash, n % c.period);
        for (const Flyer& f : c.gliders) {
            cells = joined({cells, moved(reference(f.cells, n % 4), n / 4 * f.dx, n / 4 * f.dy)});
        }
        return cells;
    };
    // The gliders leave without touching anything.
    ASSERT_EQ(reference(start, 120), expected(120)) << c.name;

    for (int64_t n : c.ends) EXPECT_EQ(evolved(start, n), expected(n)) << c.name << ", n = " << n;
}

// Every phase of a period 6 remainder against a glider's period 4, then far out.
const std::vector<int64_t> JUMP_ENDS = {100,  999,  1000,  1001,  1002,   1003,   1004,
                                        1005, 1006, 1007,  1008,  1009,   1010,   1011,
                                        4001, 4002, 60003, 60004, 999999, 1000000, 1000001};

// Two billion generations: a run that did not jump would not end.
const std::vector<int64_t> LONG_JUMP_ENDS = {1000, 1001, 2999, 2000000001, 2000000007};

INSTANTIATE_TEST_SUITE_P(
    Remainders, LifeBoardJump,
    testing::Values(
        JumpCase{"BlinkerAndGlider", BLINKER, 2, {{moved(GLIDER_SE, 4, 3), 1, 1}}, JUMP_ENDS},
        JumpCase{"PulsarAndGlider", PULSAR, 3, {{moved(GLIDER_NE, 15, -5), 1, -1}}, JUMP_ENDS},
        JumpCase{"BlinkerPulsarAndGlider", joined({PULSAR, moved(BLINKER, -8, 6)}), 6,
                 {{moved(GLIDER_SW, -4, 16), -1, 1}}, JUMP_ENDS},
        JumpCase{"BlockAndTwoGliders", BLOCK, 1,
                 {{moved(GLIDER_NW, -6, -6), -1, -1}, {moved(GLIDER_SE, 5, 5), 1, 1}}, JUMP_ENDS},
        JumpCase{"BlinkerAndFourGliders", moved(BLINKER, 0, 1), 2,
                 {{moved(GLIDER_NW, -6, -6), -1, -1},
                  {moved(GLIDER_SE, 6, 6), 1, 1},
                  {moved(GLIDER_NE, 6, -6), 1, -1},
                  {moved(GLIDER_SW, -6, 6), -1, 1}},
                 JUMP_ENDS},
        JumpCase{"FarBlinkerAndGlider", moved(BLINKER, -50000000, 50000000), 2,
                 {{moved(GLIDER_NW, -50000005, 49999995), -1, -1}}, JUMP_ENDS},
        // Two gliders flying the same way too close for a bound on their
        // boxes to tell them apart, though they never meet.
        JumpCase{"BlinkerAndGlidersInParallel", BLINKER, 2,
                 {{moved(GLIDER_SE, 4, 3), 1, 1}, {moved(GLIDER_SE, 10, 1), 1, 1}}, LONG_JUMP_ENDS},
        // Periods above a blinker's and a pulsar's together: one looked for
        // from the start, one only once the run has gone on for long.
        JumpCase{"FigureEightAndGlider", FIGURE_EIGHT, 8, {{moved(GLIDER_SE, 9, 7), 1, 1}}, JUMP_ENDS},
        JumpCase{"PentadecathlonAndGlider", reference(TEN_IN_A_ROW, 45), 15, {{moved(GLIDER_SE, 12, 6), 1, 1}},
                 LONG_JUMP_ENDS}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Runs that meet earlier runs -------------------------------------------------

// board_evolve with a memo, sorted.
Cells evolved_with(const Cells& start, int64_t generations, RunMemo* memo) {
    std::vector<LivePoint> board;
    for (const Pt& p : start) board.push_back({p.x, p.y});
    EXPECT_TRUE(board_evolve(&board, generations, nullptr, memo)) << shown(start);
    Cells result;
    for (const LivePoint& p : board) result.push_back({p.x, p.y});
    return sorted_cells(result);
}

// How the second run's start is turned: not at all, mirrored in the
// diagonal x = y or in x = -y, rotated by a quarter turn, or flipped upside
// down.
enum class Turn { none, mirror, anti_mirror, rotate, flip };

Cells turned(Cells cells, Turn turn) {
    for (Pt& p : cells) {
        if (turn == Turn::mirror) p = {p.y, p.x};
        if (turn == Turn::anti_mirror) p = {-p.y, -p.x};
        if (turn == Turn::rotate) p = {-p.y, p.x};
        if (turn == Turn::flip) p = {p.x, -p.y};
    }
    return sorted_cells(cells);
}

// Two runs of one memo: `start` advanced by `first_ahead` generations for
// `first` generations, then `start` advanced by `second_ahead`, moved and
// perhaps mirrored, for `second` generations, which may take the first
// run's state.
struct MemoCase {
    const char* name;
    Cells start;
    int64_t first_ahead, first;
    int64_t second_ahead, second;
    int64_t hits;  // 1 when the second run takes the first's state
    Turn turn = Turn::none;
};

void PrintTo(const MemoCase& c, std::ostream* os) { *os << c.name; }

class LifeBoardMemo : public testing::TestWithParam<MemoCase> {};

TEST_P(LifeBoardMemo, TakesTheEarlierRunsStateExactly) {
    const MemoCase& c = GetParam();
    RunMemo* memo = run_memo_new();
    const Cells first = reference(c.start, c.first_ahead);
    const Cells second = moved(turned(reference(c.start, c.second_ahead), c.turn), 37, -1000);
    EXPECT_EQ(evolved_with(first, c.first, memo), evolved(first, c.first)) << c.name << ", first run";
    EXPECT_EQ(evolved_with(second, c.second, memo), evolved(second, c.second)) << c.name << ", second run";
    EXPECT_EQ(run_memo_hits(*memo), c.hits) << c.name;
    // What the second run took, or kept, serves a third like it.
    const Cells third = moved(second, -5, 9);
    EXPECT_EQ(evolved_with(third, c.second, memo), evolved(third, c.second)) << c.name << ", third run";
    EXPECT_EQ(run_memo_hits(*memo), c.hits + 1) << c.name << ", third run";
    run_memo_clear(memo);
    EXPECT_EQ(evolved_with(third, c.second, memo), evolved(third, c.second)) << c.name << ", after clearing";
    EXPECT_EQ(run_memo_hits(*memo), 0) << c.name << ", after clearing";
    run_memo_free(memo);
}

INSTANTIATE_TEST_SUITE_P(
    Repeats, LifeBoardMemo,
    testing::Values(
        // The first run jumps to its end with six gliders flying; the second
        // meets it three generations on, or four behind.
        MemoCase{"JumpedMetAhead", R_PENTOMINO, 0, 1500, 3, 1500, 1},
        MemoCase{"JumpedMetBehind", R_PENTOMINO, 4, 1500, 0, 1500, 1},
        // The first run never settles: its state eight generations before the
        // end is taken, and the second runs on from there, as far as its own end.
        MemoCase{"TailMet", R_PENTOMINO, 0, 600, 5, 600, 1},
        MemoCase{"TailMetByALongerRun", R_PENTOMINO, 0, 600, 2, 2000, 1},
        // The first run's state lies past the end of the second: not taken.
        MemoCase{"SavedPastTheEnd", R_PENTOMINO, 0, 1500, 2, 400, 0},
        // A reaction that leaves a glider and a block, and one that dies.
        MemoCase{"GliderMeetsBlock", joined({BLOCK, moved(GLIDER_SE, -8, -5)}), 0, 300, 1, 300, 1},
        MemoCase{"DiesOut", DIEHARD, 0, 300, 6, 300, 1},
        // The same met mirrored in the diagonal: the gliders flying off are
        // found again as the mirrored kinds.
        MemoCase{"MirroredJumped", R_PENTOMINO, 0, 1500, 3, 1500, 1, Turn::mirror},
        MemoCase{"MirroredTail", R_PENTOMINO, 0, 600, 5, 600, 1, Turn::mirror},
        MemoCase{"MirroredGliderMeetsBlock", joined({BLOCK, moved(GLIDER_SE, -8, -5)}), 0, 300, 1, 300, 1,
                 Turn::mirror},
        // In the other diagonal, with a glider flying along it.
        MemoCase{"AntiMirroredJumped", R_PENTOMINO, 0, 1500, 4, 1500, 1, Turn::anti_mirror},
        MemoCase{"AntiMirroredGliderMeetsBlock", turned(joined({BLOCK, moved(GLIDER_SE, -8, -5)}), Turn::flip), 0,
                 300, 1, 300, 1, Turn::anti_mirror},
        // A quarter turn is no mirror image: the second run meets nothing
        // (and the third meets the second).
        MemoCase{"RotatedNotMet", R_PENTOMINO, 0, 1500, 3, 1500, 0, Turn::rotate}),
    [](const auto& info) { return std::string(info.param.name); });

// Two runs that differ until generation 20, when a group apart from the
// R-pentomino dies out in the second (at 12 in the first), and are the same
// from then on: the second meets the first well after its first few
// generations, and takes its state exactly.
TEST(LifeBoardMemoLater, TakesAStateMetInTheSameLaterGeneration) {
    const Cells dies_at_12 = drawn({"*..*", "**.*", "***.", "*.*."});
    const Cells dies_at_20 = drawn({"..*.", ".***", "***.", "****"});
    const Cells first = joined({R_PENTOMINO, moved(dies_at_12, 24, 0)});
    const Cells second = joined({R_PENTOMINO, moved(dies_at_20, 24, 0)});
    RunMemo* memo = run_memo_new();
    EXPECT_EQ(evolved_with(first, 600, memo), evolved(first, 600));
    EXPECT_EQ(evolved_with(second, 600, memo), evolved(second, 600));
    EXPECT_EQ(run_memo_hits(*memo), 1);
    run_memo_free(memo);
}

// --- The period a run reports ------------------------------------------------

struct PeriodCase {
    const char* name;
    Cells start;
    int64_t generations;
    int period;  // what the run reports: 0 where it does not know
    int ahead = 0;  // generations the run may look past its result
};

// The generations over which a result that never comes back is checked.
constexpr int NEVER_BACK_CHECKED = 12;

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class LifeBoardPeriod : public testing::TestWithParam<PeriodCase> {};

// The cells moved so that their box starts at the origin.
Cells from_corner(const Cells& cells) {
    if (cells.empty()) return cells;
    Pt corner = cells.front();
    for (const Pt& p : cells) corner = {std::min(corner.x, p.x), std::min(corner.y, p.y)};
    return moved(cells, -corner.x, -corner.y);
}

// A period reported is the least one after which the result comes back,
// moved or not, and it comes back unmoved then; a result reported never to
// come back does not, moved or not.
TEST_P(LifeBoardPeriod, IsTheLeastPeriodOfTheResult) {
    const PeriodCase& c = GetParam();
    std::vector<LivePoint> board;
    for (const Pt& p : c.start) board.push_back({p.x, p.y});
    int period = -1;
    ASSERT_TRUE(board_evolve(&board, c.generations, nullptr, nullptr, &period, c.ahead)) << c.name;
    Cells result;
    for (const LivePoint& p : board) result.push_back({p.x, p.y});
    result = sorted_cells(result);
    EXPECT_EQ(result, reference(c.start, c.generations)) << c.name;
    EXPECT_EQ(period, c.period) << c.name;
    if (period == RESULT_NEVER_BACK || period == RESULT_NOT_WITHIN) {
        const int checked = period == RESULT_NEVER_BACK ? NEVER_BACK_CHECKED : c.ahead;
        for (int j = 1; j <= checked; ++j) {
            EXPECT_NE(from_corner(reference(result, j)), from_corner(result)) << c.name << " comes back after " << j;
        }
        return;
    }
    if (period <= 0) return;
    for (int j = 1; j < period; ++j) {
        EXPECT_NE(from_corner(reference(result, j)), from_corner(result)) << c.name << " comes back after " << j;
    }
    EXPECT_EQ(reference(result, period), result) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Results, LifeBoardPeriod,
    testing::Values(PeriodCase{"Block", BLOCK, 100, 1}, PeriodCase{"Blinker", BLINKER, 101, 2},
                    PeriodCase{"Pulsar", PULSAR, 50, 3},
                    PeriodCase{"PulsarAndBlinker", joined({PULSAR, moved(BLINKER, -8, 6)}), 200, 6},
                    // Longer periods are looked for once a run is long.
                    PeriodCase{"PentadecathlonEarly", TEN_IN_A_ROW, 400, 0},
                    PeriodCase{"PentadecathlonLate", TEN_IN_A_ROW, 1500, 15},
                    // Ships alone come back moved, which the run does not
                    // tell; ships flying away from what stays never come
                    // back, once the run has jumped.
                    PeriodCase{"Glider", GLIDER_SE, 100, 0},
                    PeriodCase{"BlinkerAndGlider", joined({BLINKER, moved(GLIDER_SE, 4, 3)}), 300, RESULT_NEVER_BACK},
                    PeriodCase{"BlinkerAndGliderBeforeTheJump", joined({BLINKER, moved(GLIDER_SE, 4, 3)}), 5, 0},
                    PeriodCase{"RPentominoReacting", R_PENTOMINO, 50, 0},
                    PeriodCase{"RPentominoSettled", R_PENTOMINO, 2000, RESULT_NEVER_BACK},
                    // Looking past the result: a blinker made in the last
                    // generation, once the look reaches its period; a
                    // reaction, alone and with a glider flown off; a glider
                    // still on the board, which comes back moved.
                    PeriodCase{"BlinkerMadeLastLookedPast", drawn({"***.....*"}), 1, 2, 2},
                    PeriodCase{"BlinkerMadeLastLookedPastTooLittle", drawn({"***.....*"}), 1, RESULT_NOT_WITHIN, 1},
                    PeriodCase{"RPentominoReactingLookedPast", R_PENTOMINO, 50, RESULT_NOT_WITHIN, 4},
                    PeriodCase{"RPentominoAndItsGliderLookedPast", R_PENTOMINO, 400, RESULT_NOT_WITHIN, 12},
                    // Gliders just flown off, put back for the look.
                    PeriodCase{"RPentominoAndNearGlidersLookedPast", R_PENTOMINO, 200, RESULT_NOT_WITHIN, 12},
                    PeriodCase{"GliderOnTheBoardLookedPast", GLIDER_SE, 2, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Small cases --------------------------------------------------------------------

TEST(LifeBoard, NoGenerationsLeaveTheCells) {
    const Cells start = soup({"", 12, 12, 40, -5, 7, 21, 0});
    for (int64_t n : {0, -1, -1000}) {
        EXPECT_EQ(evolved(start, n), sorted_cells(start)) << "n = " << n;
    }
}

TEST(LifeBoard, EmptyStaysEmpty) {
    for (int64_t n : {-1, 0, 1, 2, 1000}) EXPECT_TRUE(evolved({}, n).empty()) << "n = " << n;
}

TEST(LifeBoard, DiehardDiesOutAfter130Generations) {
    EXPECT_EQ(evolved(DIEHARD, 129), reference(DIEHARD, 129));
    EXPECT_FALSE(evolved(DIEHARD, 129).empty());
    for (int64_t n : {130, 131, 500, 100000}) EXPECT_TRUE(evolved(DIEHARD, n).empty()) << "n = " << n;
    EXPECT_TRUE(evolved(moved(DIEHARD, -50000000, -50000000), 130).empty());
}

TEST(LifeBoard, LoneCellsDieAtOnce) {
    const Cells scattered = {{0, 0}, {5, 5}, {-40, 3}, {2, 0}};
    EXPECT_TRUE(evolved(scattered, 1).empty());
    EXPECT_TRUE(evolved(scattered, 7).empty());
}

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

// --- Known facts -----------------------------------------------------------------------

TEST(LifeBoard, RPentominoSettlesAt116WithSixGliders) {
    EXPECT_EQ(evolved(R_PENTOMINO, 1102).size(), 118u);
    EXPECT_EQ(evolved(R_PENTOMINO, 1103).size(), 116u);
    const Cells at2000 = evolved(R_PENTOMINO, 2000);
    EXPECT_EQ(at2000.size(), 116u);
    EXPECT_EQ(glider_count(at2000), 6);
    EXPECT_EQ(evolved(R_PENTOMINO, 10000).size(), 116u);
}

TEST(LifeBoard, AcornSettlesAt633WithThirteenGliders) {
    EXPECT_EQ(evolved(ACORN, 5205).size(), 635u);
    const Cells settled = evolved(ACORN, 5206);
    EXPECT_EQ(settled.size(), 633u);
    const Cells at6000 = evolved(ACORN, 6000);
    EXPECT_EQ(at6000.size(), 633u);
    EXPECT_EQ(glider_count(at6000), 13);
    // The last 794 generations by the reference, from the settled pattern.
    EXPECT_EQ(at6000, reference(settled, 794));
    // Stopping on the way changes nothing, also when the second run starts
    // with gliders already far out.
    EXPECT_EQ(evolved(evolved(ACORN, 1000), 5000), at6000);
}

TEST(LifeBoard, AcornMatchesTheReferenceWhileItGrows) {
    Cells live = ACORN;
    int64_t g = 0;
    for (int64_t n : {100, 400, 700, 1000}) {
        live = reference(live, n - g);
        g = n;
        EXPECT_EQ(evolved(ACORN, n), live) << "n = " << n;
    }
}

}  // namespace
