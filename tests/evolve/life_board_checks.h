// Checks of the board engine (board_evolve) against Life itself, shared by
// the tests of its concepts: cells in the board's 64-bit coordinates, a
// brute-force reference step, runs of board_evolve that report faults, the
// patterns the tests run, and the check of a scenario of parts that meet or
// pass each other.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "life_board.h"

// A live cell in the board's 64-bit coordinates, comparable as a value.
struct Pt {
    int64_t x, y;
    friend bool operator==(const Pt&, const Pt&) = default;
    friend auto operator<=>(const Pt&, const Pt&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pt& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

using Cells = std::vector<Pt>;

inline Cells sorted_cells(Cells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The cells of the table's 32-bit coordinates moved by (dx, dy) into the
// board's.
inline Cells widened(const std::vector<Pos>& cells, int64_t dx = 0, int64_t dy = 0) {
    Cells wide;
    for (const Pos& p : cells) wide.push_back({p.x + dx, p.y + dy});
    return wide;
}

// The live cells of a picture (see picture), its top left character at the
// origin. Sorted, as every expectation below is.
inline Cells drawn(const std::vector<std::string>& rows) {
    return sorted_cells(widened(picture(rows)));
}

inline Cells moved(Cells cells, int64_t dx, int64_t dy) {
    for (Pt& p : cells) p = {p.x + dx, p.y + dy};
    return cells;
}

inline Cells joined(std::initializer_list<Cells> parts) {
    Cells all;
    for (const Cells& part : parts) all.insert(all.end(), part.begin(), part.end());
    return sorted_cells(all);
}

// How a failing start looks: its top left corner and its pattern line.
inline std::string shown(const Cells& cells) {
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
inline std::optional<Cells> attempted(const Cells& start, int64_t generations) {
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
inline Cells evolved(const Cells& start, int64_t generations) {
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

inline uint64_t packed(const Pt& p, const Pt& base) {
    return static_cast<uint64_t>(static_cast<uint32_t>(p.x - base.x)) << 32 |
           static_cast<uint32_t>(p.y - base.y);
}

inline Pt unpacked(uint64_t key, const Pt& base) {
    return {base.x + static_cast<int32_t>(key >> 32), base.y + static_cast<int32_t>(key & 0xffffffffu)};
}

inline CountSlot& slot_of(std::vector<CountSlot>& slots, uint64_t key) {
    const size_t mask = slots.size() - 1;
    size_t i = (key * 0x9E3779B97F4A7C15ull) >> 32 & mask;
    while (slots[i].used && slots[i].key != key) i = (i + 1) & mask;
    slots[i].used = true;
    slots[i].key = key;
    return slots[i];
}

inline Cells reference_step(const Cells& live, const Pt& base) {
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
inline Cells reference(const Cells& start, int64_t n) {
    if (start.empty()) return {};
    const Pt base = start.front();
    Cells live = start;
    for (int64_t g = 0; g < n; ++g) live = reference_step(live, base);
    return sorted_cells(live);
}

// Gliders of a settled pattern: groups of five cells with nothing else within
// two cells that stand one cell further along a diagonal four generations on.
inline int glider_count(const Cells& cells) {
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

inline const Cells GLIDER_SE = drawn({".*", "..*", "***"});  // moves (+1, +1) every 4 generations
inline const Cells GLIDER_NW = drawn({"***", "*", ".*"});    // (-1, -1)
inline const Cells GLIDER_NE = drawn({"***", "..*", ".*"});  // (+1, -1)
inline const Cells GLIDER_SW = drawn({".*", "*", "***"});    // (-1, +1)
inline const Cells LWSS_W = drawn({".*..*", "*....", "*...*", "****."});  // (-2, 0) every 4
inline const Cells LWSS_E = drawn({"*..*.", "....*", "*...*", ".****"});  // (+2, 0) every 4
inline const Cells MWSS_W = drawn({"...*..", ".*...*", "*.....", "*....*", "*****."});    // (-2, 0) every 4
inline const Cells HWSS_W = drawn({"...**..", ".*....*", "*......", "*.....*", "******."});  // (-2, 0) every 4
// Two gliders flying up and to the left side by side, two cells apart at
// some phases and three at others.
inline const Cells GLIDER_PAIR = {{2, 0}, {3, 5}, {0, 1}, {0, 0}, {4, 6}, {4, 5}, {1, 2}, {1, 1}, {5, 6}, {5, 4}};
inline const Cells BLOCK = drawn({"**", "**"});
inline const Cells BLINKER = drawn({"***"});
inline const Cells R_PENTOMINO = drawn({".**", "**.", ".*."});
inline const Cells ACORN = drawn({".*.....", "...*...", "**..***"});
inline const Cells DIEHARD = drawn({"......*.", "**......", ".*...***"});
inline const Cells PULSAR = drawn({"..***...***..",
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
inline const Cells TEN_IN_A_ROW = drawn({"**********"});  // becomes a pentadecathlon, period 15
inline const Cells FIGURE_EIGHT = drawn({"***", "***", "***", "...***", "...***", "...***"});  // period 8
// The Gosper glider gun: one glider every 30 generations, flying (+1, +1).
inline const Cells GOSPER_GUN = drawn({"........................*",
                                       "......................*.*",
                                       "............**......**............**",
                                       "...........*...*....**............**",
                                       "**........*.....*...**",
                                       "**........*...*.**....*.*",
                                       "..........*.....*.......*",
                                       "...........*...*",
                                       "............**"});

// --- Scenarios against the reference -----------------------------------------------

// Parts run together, compared with the reference at each of `ends`.
struct Scenario {
    const char* name;
    std::vector<Cells> parts;     // the start is their union
    std::vector<int64_t> ends;    // generation counts compared, ascending
    bool parts_meet;              // the parts interact before the last end
};

inline void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

// board_evolve on the scenario's start against the reference at every end;
// and the fixture shows what it is named for: parts that meet end
// differently from the parts run apart, parts that pass do not.
inline void expect_scenario(const Scenario& c) {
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
