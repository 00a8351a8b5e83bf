// The memo's side of a board run (board_memo.h): a run that meets an
// earlier run's noted state, moved or mirrored in a diagonal, takes that
// run's state from further on, and ends exactly where stepping would.
#include "board_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "life_board_checks.h"
#include "run_memo.h"
#include "tiles_evolve.h"

namespace {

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

}  // namespace
