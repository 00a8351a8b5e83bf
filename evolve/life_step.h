// One generation of Conway's Life (B3/S23) on a layer of a cell table.
//
// The per-cell path of the system, for short advances. Its result is defined
// by two passes over the table: a counting pass that visits the layer's cells
// in walk order and, for each, its eight neighbour positions in a fixed order,
// finding or appending a counting cell for each; and a rule pass that unlinks
// the counting cells the rule does not keep. The order in which the next
// generation stands in its chains is part of the contract (the searcher's
// output order rests on it): every new cell stands at the tail of its chain in
// the order its position was first counted. How the counting is done is not:
// life_step counts in words or in a position index and makes only the cells
// the rule keeps, in that order.
#pragma once

#include <cstdint>

#include "cell_table.h"

// Next state by [state][live neighbours]: birth on 3, survival on 2 or 3.
// The step knows no other rule: changing the table changes the rule.
extern const int32_t LIFE_RULE[2][9];

// Builds layer g + 1 from layer g: exactly the live cells of the next
// generation, each of value 1, in the chain order above. Every cell of layer g
// counts as a neighbour; its state is live when its value is not 0. Layer g
// and all other layers stay unchanged; removing layer g is the caller's
// business. Layer g + 1 must be empty (when it is not, its values are taken as
// counts to start from, as the two passes would).
void life_step(int32_t g, Cell* table[], int n);

// The same step done the plain way, both passes over the table itself: every
// neighbour position found or created in the table, then the candidates the
// rule does not keep unlinked again. It leaves the table exactly as life_step
// does, which uses it when layer g + 1 is not empty; tests compare the two.
void life_step_cell_by_cell(int32_t g, Cell* table[], int n);
