// Exact Life (B3/S23) on a finite set of live cells, fast for the small
// collisions the searcher evaluates: a reaction that settles into still lifes
// and oscillators while gliders fly off.
//
// Private to evolve/: tiles_evolve runs it and writes the result back in the
// block engine's order.
//
// How it is fast, and why it stays exact:
// - The cells live in a dense board of 64-bit words that covers only the
//   live part plus a margin, and grows when the live part reaches the margin.
//   A generation computes only the live rows and words and their rim.
// - A group of cells whose box is at least 3 cells from everything else
//   evolves on its own for one generation, since no cell then has live
//   neighbours of both. A group that, alone, comes back to its own shape
//   moved (a ship: a glider, a lightweight to heavyweight spaceship, two
//   gliders flying side by side), once it has left the reaction and flies
//   away from it, is taken off the board and moved by its cycle. Its
//   distance to the boards (checked again once the boards could have grown
//   to it) and to the ships it may yet meet (before every generation) keeps
//   it off, and it is put back where it is then when anything comes within
//   reach. So the board covers what is still
//   reacting, and its size follows that, not how far the ships have flown;
//   a ship is moved on only when it is looked at, so that a generation's
//   cost does not follow how many have flown off either.
//   Lone gliders are looked for at the board's edges every few generations;
//   other ships, whose cycle is found by running the group alone, only when
//   the board has doubled in size since the last look, so that runs without
//   them pay next to nothing.
// - Groups of cells too far apart for one board (BOARD_MAX_WINDOW) run on
//   boards of their own, which become one when they come within reach.
// - When the board repeats a generation of at most jump_period_at(t) before,
//   with nothing taken off or put back in between, it repeats forever as long
//   as no ship comes near it. When every ship flies away from the board's
//   cycle and from every other ship, nothing can come near again, and the run
//   jumps to its last generation: the board at the same phase of its cycle,
//   each ship moved on by its cycle.
// - A searcher runs the same reaction many times over, a few generations
//   apart (a glider placed one cell on is the glider of the phase before, a
//   generation later). Runs given one memo (run_memo.h) note their first
//   generations and a few later ones, and a run that meets a noted state,
//   or its mirror image in a diagonal, takes the state of the earlier run
//   from further on, moved or mirrored, instead of stepping there: Life
//   goes on from equal cells the same way.
//
// Each of these is a file of its own (evolve/README.md maps them): the run's
// record (board_run.h), ships (flying_ships.h, leaving_ships.h), far parts
// (far_parts.h), quiet stretches (quiet_stretch.h), the memo (board_memo.h)
// and the period reported (result_period.h); the board itself is
// bit_board.h.
#pragma once

#include <cstdint>
#include <vector>

#include "plane_geometry.h"

// The longest period of the board for which a run jumps to its end: short
// periods at first, so that a board that settles is seen to repeat soon
// after, and longer ones (the pentadecathlon's 15, the queen bee shuttle's
// 30) once a run has gone on for LONG_RUN generations. A board that does
// not repeat takes a new snapshot every MAX_JUMP_PERIOD generations: at 12
// rather than 6, it copies half as often and still sees most boards that
// settle within a dozen generations.
inline constexpr int MAX_JUMP_PERIOD = 12;
inline constexpr int LONG_JUMP_PERIOD = 64;
inline constexpr int64_t LONG_RUN = 1024;

// The longest period looked for at generation t.
inline int jump_period_at(int64_t t) {
    return t < LONG_RUN ? MAX_JUMP_PERIOD : LONG_JUMP_PERIOD;
}

// The most words of a board's live part, rows times words, that a
// generation computes. A board that outgrows it is split into groups lying
// far apart; a group that alone outgrows it (a very large pattern, or one
// of more than a few thousand cells that spreads) leaves the whole run to
// the block engine, whose cost follows the occupied blocks.
inline constexpr int64_t BOARD_MAX_WINDOW = int64_t{1} << 14;

// Replaces `cells` (any order, no duplicates) by exactly the live cells
// `generations` generations later; none run when generations <= 0. The result
// is in no particular order. Returns false, leaving `cells` unspecified, when
// a group of the live part outgrew BOARD_MAX_WINDOW. Coordinates are those of the input;
// the caller keeps them far enough inside the 64-bit range (within 2^40, say).
// When reach is given, *reach is a box that holds every live cell of every
// generation run, the first and the last included.
//
// With a memo (run_memo.h), the run notes its first generations there (and
// a few later ones) and takes an earlier run's state where it meets one of
// that run's: the cells are the same, the result's order may differ.
//
// When period is given, *period is the least period of the result as a
// pattern where the run knows it: one board found repeating in place, with
// no ship flying. Then the result comes back to itself, unmoved, every
// *period generations and at no shorter interval, moved or not. It is
// RESULT_NEVER_BACK when the result never comes back, moved or not: the run
// jumped to its end with cells repeating in place and ships flying away
// from them for ever. 0 when the run does not know.
//
// With `ahead` (1 to MAX_LOOK_AHEAD), a run that does not know the period
// otherwise runs on for up to `ahead` generations past the result to look
// for it (the cells and *reach stay those of the result): *period is then
// the least period where the result comes back unmoved within them and
// never moved before, RESULT_NOT_WITHIN where it comes back neither moved
// nor unmoved within them, and still 0 where the run cannot tell (several
// parts, ships that may meet what they fly from, or a generation that may
// be the result moved).
inline constexpr int RESULT_NEVER_BACK = -1;
inline constexpr int RESULT_NOT_WITHIN = -2;
inline constexpr int MAX_LOOK_AHEAD = 64;
struct RunMemo;
bool board_evolve(std::vector<LivePoint>* cells, int64_t generations, CellBox* reach = nullptr,
                  RunMemo* memo = nullptr, int* period = nullptr, int ahead = 0);

// Whether a run given `memo` that starts from `cells` (any order, no
// duplicates) meets an earlier run's noted state at once, and so takes that
// run's state from further on instead of stepping. The memo may forget it at
// the start of the run when it is full.
bool board_memo_knows(const std::vector<LivePoint>& cells, const RunMemo& memo);
