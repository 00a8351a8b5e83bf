#include "contacts.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "position_index.h"

namespace {

// The cells of `layer`, in walk order.
std::vector<IndexedPosition> layer_cells(int32_t layer, Cell* const table[], int n) {
    std::vector<IndexedPosition> cells;
    for (int b = cell_bucket_next(table, n, 0); b < n; b = cell_bucket_next(table, n, b + 1)) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer == layer) cells.push_back({c->x, c->y});
        }
    }
    return cells;
}

// Dense positions are marked in bit pictures of at most this many bits, or
// of as many bits as the PositionIndex that wider spreads go through would
// take (dense_bits_for): a picture that size costs no more memory than the
// index, and clearing it no more time than filling the index.
constexpr int64_t DENSE_MAX_BITS = int64_t{1} << 22;

// The most bits a picture may have in place of an index for `expected`
// positions: the index keeps at least two 32-bit slots a position.
int64_t dense_bits_for(size_t expected) {
    return std::max<int64_t>(DENSE_MAX_BITS, 64 * static_cast<int64_t>(std::min<size_t>(expected, INT32_MAX)));
}

// The positions within a box, each once in order of first meeting, told
// apart by a bit per position of the box.
struct DenseSet {
    int64_t left, top, width;
    std::vector<uint64_t> bits;
};

// A set for the box [min_x, max_x] x [min_y, max_y], or false when it would
// have more than max_bits bits or the box leaves 32-bit coordinates, where
// positions wrap.
bool dense_set(int64_t min_x, int64_t min_y, int64_t max_x, int64_t max_y, int64_t max_bits, DenseSet* set) {
    if (min_x < INT32_MIN || min_y < INT32_MIN || max_x > INT32_MAX || max_y > INT32_MAX) return false;
    const int64_t width = max_x - min_x + 1, height = max_y - min_y + 1;
    if (width > max_bits || height > max_bits || width * height > max_bits) return false;
    set->left = min_x, set->top = min_y, set->width = width;
    set->bits.assign(static_cast<size_t>((width * height + 63) / 64), 0);
    return true;
}

// Whether bit i was clear; it is set after.
inline bool dense_take(DenseSet* set, int64_t i) {
    uint64_t& word = set->bits[static_cast<size_t>(i >> 6)];
    const uint64_t bit = uint64_t{1} << (i & 63);
    if ((word & bit) != 0) return false;
    word |= bit;
    return true;
}

// The positions zone_mark marks for `cells` (the layer's cells in walk
// order), each once, in order of first meeting: square by square, row by
// row.
std::vector<IndexedPosition> zone_positions(const std::vector<IndexedPosition>& cells) {
    int64_t min_x = INT64_MAX, min_y = INT64_MAX, max_x = INT64_MIN, max_y = INT64_MIN;
    for (const IndexedPosition& c : cells) {
        min_x = std::min<int64_t>(min_x, c.x), max_x = std::max<int64_t>(max_x, c.x);
        min_y = std::min<int64_t>(min_y, c.y), max_y = std::max<int64_t>(max_y, c.y);
    }
    DenseSet set;
    const size_t expected = 9 * cells.size();
    if (!cells.empty() && dense_set(min_x - 1, min_y - 1, max_x + 1, max_y + 1, dense_bits_for(expected), &set)) {
        std::vector<IndexedPosition> zone;
        zone.reserve(3 * cells.size() + 6);
        for (const IndexedPosition& c : cells) {
            const int64_t centre = (c.y - set.top) * set.width + (c.x - set.left);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dense_take(&set, centre + dy * set.width + dx)) zone.push_back({c.x + dx, c.y + dy});
                }
            }
        }
        return zone;
    }
    PositionIndex index;
    position_index_reset(&index, expected);
    bool added = false;
    for (const IndexedPosition& c : cells) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                position_index_put(&index, coord_add(c.x, dx), coord_add(c.y, dy), &added);
            }
        }
    }
    return index.positions;
}

// The marks zone_mark would leave in a table of n buckets that holds none,
// in the table's walk order: marks made in this order go to the tails of
// their chains, so they walk bucket by bucket, in the order made within one.
std::vector<IndexedPosition> zone_in_walk_order(int32_t layer, Cell* const table[], int n) {
    const std::vector<IndexedPosition> zone = zone_positions(layer_cells(layer, table, n));
    std::vector<uint64_t> keys(zone.size());
    for (size_t i = 0; i < zone.size(); ++i) {
        keys[i] = (static_cast<uint64_t>(cell_hash(zone[i].x, zone[i].y, LAYER_MARK, n)) << 32) | i;
    }
    std::sort(keys.begin(), keys.end());
    std::vector<IndexedPosition> marks(zone.size());
    for (size_t i = 0; i < keys.size(); ++i) marks[i] = zone[keys[i] & 0xFFFFFFFFu];
    return marks;
}

// Every b - a for a of marks_a (outer) and b of marks_b (inner), each
// once, in order of first meeting.
std::vector<IndexedPosition> offsets_met(const std::vector<IndexedPosition>& marks_a,
                                         const std::vector<IndexedPosition>& marks_b) {
    if (marks_a.empty() || marks_b.empty()) return {};
    int64_t a_min_x = INT64_MAX, a_min_y = INT64_MAX, a_max_x = INT64_MIN, a_max_y = INT64_MIN;
    for (const IndexedPosition& a : marks_a) {
        a_min_x = std::min<int64_t>(a_min_x, a.x), a_max_x = std::max<int64_t>(a_max_x, a.x);
        a_min_y = std::min<int64_t>(a_min_y, a.y), a_max_y = std::max<int64_t>(a_max_y, a.y);
    }
    int64_t b_min_x = INT64_MAX, b_min_y = INT64_MAX, b_max_x = INT64_MIN, b_max_y = INT64_MIN;
    for (const IndexedPosition& b : marks_b) {
        b_min_x = std::min<int64_t>(b_min_x, b.x), b_max_x = std::max<int64_t>(b_max_x, b.x);
        b_min_y = std::min<int64_t>(b_min_y, b.y), b_max_y = std::max<int64_t>(b_max_y, b.y);
    }
    std::vector<IndexedPosition> offsets;
    const size_t expected = marks_a.size() * 16;
    DenseSet set;
    if (dense_set(b_min_x - a_max_x, b_min_y - a_max_y, b_max_x - a_min_x, b_max_y - a_min_y,
                  dense_bits_for(expected), &set)) {
        // The bit of b - a is that of b's place in the box less a's.
        std::vector<int64_t> at_b(marks_b.size());
        for (size_t k = 0; k < marks_b.size(); ++k) at_b[k] = marks_b[k].y * set.width + marks_b[k].x;
        const int64_t corner = set.top * set.width + set.left;
        for (const IndexedPosition& a : marks_a) {
            const int64_t from = -(a.y * set.width + a.x) - corner;
            for (size_t k = 0; k < marks_b.size(); ++k) {
                if (dense_take(&set, at_b[k] + from)) {
                    offsets.push_back({marks_b[k].x - a.x, marks_b[k].y - a.y});
                }
            }
        }
        return offsets;
    }
    PositionIndex index;
    position_index_reset(&index, expected);
    bool added = false;
    for (const IndexedPosition& a : marks_a) {
        for (const IndexedPosition& b : marks_b) {
            position_index_put(&index, coord_sub(b.x, a.x), coord_sub(b.y, a.y), &added);
        }
    }
    return index.positions;
}

}  // namespace

void zone_mark(int32_t layer, Cell* table[], int n) {
    // The squares' positions in order of first meeting, each put once: the
    // marks end in the chains exactly as marking square by square leaves them.
    for (const IndexedPosition& p : zone_positions(layer_cells(layer, table, n))) {
        cell_put(p.x, p.y, LAYER_MARK, 1, table, n);
    }
}

void contacts_record(int32_t g, Cell* table_a[], Cell* table_b[], Cell* contacts[], int n) {
    // Both zones' marks in the walk order marking them would give, without
    // marking them: A's in the outer loop of the product, B's in the inner.
    const std::vector<IndexedPosition> marks_a = zone_in_walk_order(g, table_a, n);
    const std::vector<IndexedPosition> marks_b = zone_in_walk_order(g, table_b, n);
    // Only an offset's first meeting can change the contact table: it is then
    // created, or given g when its generation is 0, and g is never 0 after.
    // So the distinct offsets, in order of first meeting, are enough.
    // A long contact run fills the table with more offsets than it has
    // buckets: cell_obtain finds them without walking the long chains.
    for (const IndexedPosition& o : offsets_met(marks_a, marks_b)) {
        bool created = false;
        Cell* c = cell_obtain(o.x, o.y, LAYER_MARK, g, contacts, n, &created);
        if (!created && c->value == 0) c->value = g;
    }
}

void contacts_by_generation(Cell* const contacts[], int n, int32_t first, int32_t last,
                            std::vector<std::vector<const Cell*>>* lists) {
    const size_t width = first <= last ? static_cast<size_t>(static_cast<int64_t>(last) - first + 1) : 0;
    lists->resize(width);
    for (std::vector<const Cell*>& list : *lists) list.clear();
    if (width == 0) return;
    cells_each(contacts, n, [&](const Cell& c) {
        if (c.layer == LAYER_MARK && c.value >= first && c.value <= last) {
            (*lists)[static_cast<size_t>(static_cast<int64_t>(c.value) - first)].push_back(&c);
        }
        return true;
    });
}

std::vector<IndexedPosition> contact_offsets(const std::vector<IndexedPosition>& cells_a,
                                             const std::vector<IndexedPosition>& cells_b) {
    return offsets_met(zone_positions(cells_a), zone_positions(cells_b));
}
