#include "life_step.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "position_index.h"

const int32_t LIFE_RULE[2][9] = {
    {0, 0, 0, 1, 0, 0, 0, 0, 0},
    {0, 0, 1, 1, 0, 0, 0, 0, 0},
};

namespace {

// The eight neighbour positions, in the order the counting pass visits them.
// This order decides the chain order of the new generation.
constexpr int NEIGHBOUR_DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int NEIGHBOUR_DY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Layers whose cells, with a one-cell rim, fit this many columns and rows are
// counted in words, 64 columns to a word, on the stack.
constexpr int GRID_COLUMNS = 256;
constexpr int GRID_ROWS = 256;
constexpr int GRID_STRIDE = (GRID_COLUMNS + 63) / 64 + 2;
constexpr int GRID_WORDS = (GRID_ROWS + 2) * GRID_STRIDE;
// One array of a grid, on the stack of life_step_grid. The phases below take
// it as an array, not a pointer, which keeps them as fast as one function.
using GridWords = uint64_t[GRID_WORDS];

// The shape of one step's grid. A grid is two arrays of words: `all` holds
// every cell of the layer, `plane` its live ones and then, word by word, the
// next generation. Each row is `words` words, 64 columns to a word, bit j of
// word w the column 64 w + j from the grid's left; one zero word on either
// side of every row, and a zero row above and below, let neighbours' carries
// go without bounds checks.
struct GridShape {
    int words, stride, rows;
    int32_t left, top;  // the plane position of column 0, row 0

    size_t at(int r, int w) const { return static_cast<size_t>(r + 1) * stride + w + 1; }
};

// The counts for which the rule makes a live cell, from a dead or a live
// one, with the bit planes' values that match each: only these are looked
// at for every word.
struct Kept {
    uint64_t flip[4];  // all ones where the count's bit is 0, so that count ^ flip is all ones
    uint64_t born, survives;  // all ones when the rule makes the cell live
};

// Clears the grid and draws the layer's cells into it.
inline void grid_picture(GridShape g, const std::vector<const Cell*>& live, GridWords& all,
                         GridWords& plane) {
    const size_t used = static_cast<size_t>(g.rows + 2) * g.stride;
    std::fill(all, all + used, uint64_t{0});
    std::fill(plane, plane + used, uint64_t{0});
    for (const Cell* c : live) {
        const int cx = c->x - g.left, cy = c->y - g.top;
        const uint64_t bit = uint64_t{1} << (cx % 64);
        all[g.at(cy, cx / 64)] |= bit;
        if (c->value != 0) plane[g.at(cy, cx / 64)] |= bit;
    }
}

// The counts of LIFE_RULE that make a live cell, into `kept`; returns how many.
inline int kept_counts(Kept kept[8]) {
    int kinds = 0;
    for (int count = 1; count <= 8; ++count) {
        if (LIFE_RULE[0][count] == 0 && LIFE_RULE[1][count] == 0) continue;
        Kept& k = kept[kinds++];
        for (int i = 0; i < 4; ++i) k.flip[i] = (count >> i & 1) != 0 ? 0 : ~uint64_t{0};
        k.born = LIFE_RULE[0][count] != 0 ? ~uint64_t{0} : 0;
        k.survives = LIFE_RULE[1][count] != 0 ? ~uint64_t{0} : 0;
    }
    return kinds;
}

// Turns the live plane into the next generation: the counts of every word are
// added in bit planes and the kept counts are looked up in them, so the rule
// table still decides the rule. A word's count reads only `all`, so its live
// word can be overwritten at once.
inline void grid_next(GridShape g, const GridWords& all, GridWords& plane) {
    Kept kept[8];
    const int kinds = kept_counts(kept);
    for (int r = 0; r < g.rows; ++r) {
        for (int w = 0; w < g.words; ++w) {
            // A word whose three rows of three words are empty has no count:
            // the rule makes nothing there, and its live word is empty too.
            const uint64_t around = all[g.at(r - 1, w - 1)] | all[g.at(r - 1, w)] | all[g.at(r - 1, w + 1)] |
                                    all[g.at(r, w - 1)] | all[g.at(r, w)] | all[g.at(r, w + 1)] |
                                    all[g.at(r + 1, w - 1)] | all[g.at(r + 1, w)] | all[g.at(r + 1, w + 1)];
            if (around == 0) continue;
            // Bit j of a west word is the cell left of column j, of an east word the one right of it.
            auto west = [&](int rr) { return (all[g.at(rr, w)] << 1) | (all[g.at(rr, w - 1)] >> 63); };
            auto east = [&](int rr) { return (all[g.at(rr, w)] >> 1) | (all[g.at(rr, w + 1)] << 63); };
            const uint64_t a = all[g.at(r - 1, w)], c = all[g.at(r + 1, w)];
            const uint64_t aw = west(r - 1), ae = east(r - 1), bw = west(r), be = east(r);
            const uint64_t cw = west(r + 1), ce = east(r + 1);
            const uint64_t x0 = aw ^ a ^ ae, x1 = (aw & a) | (ae & (aw ^ a));
            const uint64_t y0 = bw ^ be, y1 = bw & be;
            const uint64_t z0 = cw ^ c ^ ce, z1 = (cw & c) | (ce & (cw ^ c));
            const uint64_t twos = (x0 & y0) | (z0 & (x0 ^ y0));
            // count = ones + 2 (x1 + y1 + z1 + twos), each plane a bit of it.
            const uint64_t bit0 = x0 ^ y0 ^ z0;
            const uint64_t bit1 = x1 ^ y1 ^ z1 ^ twos;
            const uint64_t all4 = x1 & y1 & z1 & twos;
            const uint64_t pairs = (x1 & y1) | (x1 & z1) | (x1 & twos) | (y1 & z1) | (y1 & twos) | (z1 & twos);
            const uint64_t bit2 = pairs & ~all4, bit3 = all4;
            const uint64_t state = plane[g.at(r, w)];
            uint64_t next = 0;
            for (int i = 0; i < kinds; ++i) {
                const Kept& k = kept[i];
                const uint64_t match = (bit0 ^ k.flip[0]) & (bit1 ^ k.flip[1]) & (bit2 ^ k.flip[2]) &
                                       (bit3 ^ k.flip[3]);
                next |= match & ((state & k.survives) | (~state & k.born));
            }
            plane[g.at(r, w)] = next;
        }
    }
}

// Makes the cells of the next generation, in layer h, in the order the
// counting pass would first have counted them: the layer's cells are taken in
// walk order and each one's eight positions are visited in counting order,
// making a new cell at the first visit of every position the rule keeps.
// Every such position has a neighbour in the layer (no count of 0 is looked
// at), so this pass meets each of them; its bit is cleared at the first
// meeting. Most cells meet none that are left, which one look at their three
// rows of three tells.
inline void grid_create(int32_t h, GridShape g, const std::vector<const Cell*>& live, GridWords& plane,
                        Cell* table[], int n) {
    auto three = [&](int r, int x) {  // bits x .. x + 2 of row r as bits 0 .. 2
        const uint64_t* row = &plane[g.at(r, 0)];
        const int w = x / 64, shift = x % 64;
        uint64_t bits = row[w] >> shift;
        // Row words are followed by a zero word, so w + 1 is always there.
        if (shift > 61) bits |= row[w + 1] << (64 - shift);
        return static_cast<unsigned>(bits & 7);
    };
    for (const Cell* c : live) {
        const int cx = c->x - g.left, cy = c->y - g.top;
        const unsigned above = three(cy - 1, cx - 1), level = three(cy, cx - 1),
                       below = three(cy + 1, cx - 1);
        // Bit i is neighbour i of the counting order.
        unsigned around = above | (level & 1) << 3 | (level & 4) << 2 | below << 5;
        for (; around != 0; around &= around - 1) {
            const int i = __builtin_ctz(around);
            const int qx = cx + NEIGHBOUR_DX[i], qy = cy + NEIGHBOUR_DY[i];
            plane[g.at(qy, qx / 64)] &= ~(uint64_t{1} << (qx % 64));
            const int32_t x = c->x + NEIGHBOUR_DX[i], y = c->y + NEIGHBOUR_DY[i];
            cell_create_at(cell_find(x, y, h, table, n), x, y, h, 1);
        }
    }
}

// The next generation of a layer that fits the grid, in its own right:
// pictured, stepped in words, and made in counting order. `live` is the layer
// in walk order; (left, top) is the grid's corner, one cell up and left of
// the layer's box.
void life_step_grid(int32_t h, const std::vector<const Cell*>& live, int32_t left, int32_t top,
                    int columns, int rows, Cell* table[], int n) {
    const int words = (columns + 63) / 64;
    const GridShape shape{words, words + 2, rows, left, top};
    GridWords all, plane;
    grid_picture(shape, live, all, plane);
    grid_next(shape, all, plane);
    grid_create(h, shape, live, plane, table, n);
}

}  // namespace

void life_step_cell_by_cell(int32_t g, Cell* table[], int n) {
    int32_t h = coord_add(g, 1);
    // Counting pass: every layer-g cell adds one to each of its neighbours in
    // layer h, creating them at the tail of their chains. Cells created here
    // may be met later in this walk; their layer is h, so they are skipped.
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer != g) continue;
            for (int i = 0; i < 8; ++i) {
                int32_t x = coord_add(c->x, NEIGHBOUR_DX[i]);
                int32_t y = coord_add(c->y, NEIGHBOUR_DY[i]);
                Cell** slot = cell_find(x, y, h, table, n);
                if (*slot != nullptr) {
                    // Counts stop at 8 when layer h started empty, as it must;
                    // the cap only keeps a stale INT32_MAX from overflowing.
                    int32_t& count = (*slot)->value;
                    if (count != INT32_MAX) ++count;
                } else {
                    cell_create_at(slot, x, y, h, 1);
                }
            }
        }
    }
    // Rule pass: keep the candidates the rule makes live, unlink the rest in
    // place so that the survivors keep their order.
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        Cell** slot = &table[b];
        while (*slot != nullptr) {
            Cell* d = *slot;
            if (d->layer != h) {
                slot = &d->next;
                continue;
            }
            const Cell* own = cell_lookup(d->x, d->y, g, table, n);
            int state = own != nullptr && own->value != 0 ? 1 : 0;
            int count = d->value >= 0 && d->value <= 8 ? d->value : 0;
            if (LIFE_RULE[state][count] != 0) {
                d->value = 1;
                slot = &d->next;
            } else {
                *slot = d->next;
                cell_free(d);
            }
        }
    }
}

// The same passes with the counting done in a position index instead of the
// table: every new layer-h cell is still appended at the tail of its chain, in
// the order its position was first counted, and only the ones the rule keeps
// are ever made. Cells that the table's own passes would make and then unlink
// again never reach it, so the chains end exactly as they would.
void life_step(int32_t g, Cell* table[], int n) {
    const int32_t h = coord_add(g, 1);
    std::vector<const Cell*> live;  // layer g in walk order
    // Scratch tables have a few buckets a cell, so this is seldom outgrown.
    live.reserve(static_cast<size_t>(n));
    CellBounds box = BOUNDS_EMPTY;
    // The walk stops at the first cell of the target layer.
    const bool target_empty = cells_each(table, n, [&](const Cell& c) {
        if (c.layer == g) {
            live.push_back(&c);
            bounds_take(&box, c.x, c.y);
        }
        return c.layer != h;
    });
    const int32_t min_x = box.min_x, min_y = box.min_y, max_x = box.max_x, max_y = box.max_y;
    if (!target_empty) {
        life_step_cell_by_cell(g, table, n);
        return;
    }
    if (live.empty()) return;
    const int64_t columns = static_cast<int64_t>(max_x) - min_x + 3;
    const int64_t rows = static_cast<int64_t>(max_y) - min_y + 3;
    if (columns <= GRID_COLUMNS && rows <= GRID_ROWS && min_x > INT32_MIN && min_y > INT32_MIN &&
        max_x < INT32_MAX && max_y < INT32_MAX) {
        life_step_grid(h, live, min_x - 1, min_y - 1, static_cast<int>(columns),
                       static_cast<int>(rows), table, n);
        return;
    }

    PositionIndex index;
    position_index_reset(&index, 9 * live.size());
    std::vector<int32_t> counts;
    std::vector<int8_t> states;
    std::vector<int32_t> counted;  // numbers of the counted positions, in order of first count
    auto number_of = [&](int32_t x, int32_t y) {
        bool added = false;
        const int32_t k = position_index_put(&index, x, y, &added);
        if (added) {
            counts.push_back(0);
            states.push_back(0);
        }
        return k;
    };
    for (const Cell* c : live) {
        if (c->value != 0) states[number_of(c->x, c->y)] = 1;
        for (int i = 0; i < 8; ++i) {
            const int32_t k = number_of(coord_add(c->x, NEIGHBOUR_DX[i]), coord_add(c->y, NEIGHBOUR_DY[i]));
            if (counts[k]++ == 0) counted.push_back(k);
        }
    }
    for (int32_t k : counted) {
        const int count = counts[k] <= 8 ? counts[k] : 0;
        if (LIFE_RULE[states[k]][count] == 0) continue;
        const IndexedPosition& p = index.positions[k];
        cell_create_at(cell_find(p.x, p.y, h, table, n), p.x, p.y, h, 1);
    }
}
