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
// counted in words, 64 columns to a word.
constexpr int64_t GRID_COLUMNS = 256;
constexpr int64_t GRID_ROWS = 256;

// The next generation of a layer that fits the grid, in its own right: the
// counts of every word are added in bit planes and the rule table is applied
// to them, so the table still decides the rule. The new cells are then made
// in the order the counting pass would first have counted them: a position is
// first counted by its neighbour earliest in the walk, at that neighbour's own
// visiting order of the eight positions.
void life_step_grid(int32_t h, const std::vector<const Cell*>& live, int64_t left, int64_t top,
                    int columns, int rows, Cell* table[], int n) {
    const int words = (columns + 63) / 64;
    // One zero word on either side of every row, so that neighbours' carries
    // need no bounds checks.
    const int stride = words + 2;
    std::vector<uint64_t> all(static_cast<size_t>(rows + 2) * stride, 0), alive(all.size(), 0);
    auto at = [&](int r, int w) { return static_cast<size_t>(r + 1) * stride + w + 1; };
    std::vector<int32_t> rank(static_cast<size_t>(rows) * columns, -1);
    for (size_t k = 0; k < live.size(); ++k) {
        const int64_t cx = live[k]->x - left, cy = live[k]->y - top;
        const uint64_t bit = uint64_t{1} << (cx % 64);
        all[at(static_cast<int>(cy), static_cast<int>(cx / 64))] |= bit;
        if (live[k]->value != 0) alive[at(static_cast<int>(cy), static_cast<int>(cx / 64))] |= bit;
        rank[cy * columns + cx] = static_cast<int32_t>(k);
    }
    struct Born {
        int64_t key;  // 8 * walk rank of the first counting neighbour + its visiting index
        int32_t x, y;
    };
    std::vector<Born> born;
    for (int r = 0; r < rows; ++r) {
        for (int w = 0; w < words; ++w) {
            // Bit j of a west word is the cell left of column j, of an east word the one right of it.
            auto west = [&](int rr) { return (all[at(rr, w)] << 1) | (all[at(rr, w - 1)] >> 63); };
            auto east = [&](int rr) { return (all[at(rr, w)] >> 1) | (all[at(rr, w + 1)] << 63); };
            const uint64_t a = all[at(r - 1, w)], c = all[at(r + 1, w)];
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
            const uint64_t state = alive[at(r, w)];
            uint64_t next = 0;
            for (int count = 1; count <= 8; ++count) {
                const uint64_t match = (count & 1 ? bit0 : ~bit0) & (count & 2 ? bit1 : ~bit1) &
                                       (count & 4 ? bit2 : ~bit2) & (count & 8 ? bit3 : ~bit3);
                uint64_t rule = 0;
                if (LIFE_RULE[1][count] != 0) rule |= state;
                if (LIFE_RULE[0][count] != 0) rule |= ~state;
                next |= match & rule;
            }
            for (uint64_t bits = next; bits != 0; bits &= bits - 1) {
                const int j = 64 * w + __builtin_ctzll(bits);
                int64_t key = INT64_MAX;
                for (int i = 0; i < 8; ++i) {
                    const int qx = j - NEIGHBOUR_DX[i], qy = r - NEIGHBOUR_DY[i];
                    if (qx < 0 || qx >= columns || qy < 0 || qy >= rows) continue;
                    const int32_t k = rank[static_cast<size_t>(qy) * columns + qx];
                    if (k >= 0 && 8 * static_cast<int64_t>(k) + i < key) key = 8 * static_cast<int64_t>(k) + i;
                }
                born.push_back({key, static_cast<int32_t>(left + j), static_cast<int32_t>(top + r)});
            }
        }
    }
    std::sort(born.begin(), born.end(), [](const Born& p, const Born& q) { return p.key < q.key; });
    for (const Born& p : born) cell_create_at(cell_find(p.x, p.y, h, table, n), p.x, p.y, h, 1);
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
    std::vector<const Cell*> live;
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer == g) live.push_back(c);
            if (c->layer == h) {
                life_step_cell_by_cell(g, table, n);
                return;
            }
        }
    }
    if (live.empty()) return;
    int32_t min_x = INT32_MAX, min_y = INT32_MAX, max_x = INT32_MIN, max_y = INT32_MIN;
    for (const Cell* c : live) {
        min_x = std::min(min_x, c->x), max_x = std::max(max_x, c->x);
        min_y = std::min(min_y, c->y), max_y = std::max(max_y, c->y);
    }
    const int64_t columns = static_cast<int64_t>(max_x) - min_x + 3;
    const int64_t rows = static_cast<int64_t>(max_y) - min_y + 3;
    if (columns <= GRID_COLUMNS && rows <= GRID_ROWS && min_x > INT32_MIN && min_y > INT32_MIN &&
        max_x < INT32_MAX && max_y < INT32_MAX) {
        life_step_grid(h, live, static_cast<int64_t>(min_x) - 1, static_cast<int64_t>(min_y) - 1,
                       static_cast<int>(columns), static_cast<int>(rows), table, n);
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
