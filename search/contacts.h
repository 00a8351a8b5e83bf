// Contact offsets: the relative placements at which two patterns, each
// evolving on its own, first come close enough to interact.
//
// The zone of a layer is every position in the 3 x 3 square around one of its
// cells. An offset (dx, dy) is a B zone position minus an A zone position:
// shifting B by (-dx, -dy) lays the two zones onto each other. A ContactTable
// is a cell table of LAYER_MARK cells keyed by offset, whose value is the
// first generation at which the offset was seen. Within a bucket the offsets
// stand in the order they were first recorded, and the searcher reports the
// collisions of one generation in that order.
#pragma once

#include <cstdint>
#include <vector>

#include "cell_table.h"
#include "position_index.h"

// Marks the zone of `layer` with LAYER_MARK cells of value 1 in the same table,
// visiting the layer's cells in walk order and each square row by row.
void zone_mark(int32_t layer, Cell* table[], int n);

// Records, with value g, every offset at which the zones of layer g of the two
// tables meet and that holds no contact generation yet: A's zone in the outer
// walk, B's in the inner, each zone walked as zone_mark would leave it in a
// table that held no LAYER_MARK cell before. Neither pattern table is
// changed.
void contacts_record(int32_t g, Cell* table_a[], Cell* table_b[], Cell* contacts[], int n);

// The cells of a contact table whose contact generation lies in
// first..last, by generation: lists[g - first] holds those of generation g
// in the table's walk order, the order their collisions are reported in.
// One walk of the table, however many generations. The lists are reused:
// their memory is kept from call to call.
void contacts_by_generation(Cell* const contacts[], int n, int32_t first, int32_t last,
                            std::vector<std::vector<const Cell*>>* lists);

// Every offset at which the zones of two cell sets meet (each set's cells
// distinct, at 32-bit positions), each once, in no order callers may rely
// on: the offsets contacts_record would record for them.
std::vector<IndexedPosition> contact_offsets(const std::vector<IndexedPosition>& cells_a,
                                             const std::vector<IndexedPosition>& cells_b);
