#include "shifted_cells.h"

#include <algorithm>
#include <cstring>

#include "pattern_text.h"

namespace {

bool live_at(int32_t x, int32_t y, int32_t layer, Cell* const table[], int n) {
    const Cell* c = cell_lookup(x, y, layer, table, n);
    return c != nullptr && c->value != 0;
}

}  // namespace

bool cells_covered(int32_t dx, int32_t dy, int32_t source_layer, int32_t target_layer,
                   Cell* const source[], int source_n, Cell* const target[], int target_n) {
    const int n = source_n;
    return cell_buckets_each(source, n, [&](int b) {
        for (const Cell* c = source[b]; c != nullptr; c = c->next) {
            if (source_layer != LAYER_ALL && c->layer != source_layer) continue;
            if (!live_at(coord_add(c->x, dx), coord_add(c->y, dy), target_layer, target, target_n)) {
                return false;
            }
        }
        return true;
    });
}

void cells_remove_shifted(int32_t dx, int32_t dy, int32_t target_layer, Cell* const source[],
                          int source_n, Cell* target[], int target_n) {
    const int n = source_n;
    cell_buckets_each(source, n, [&](int b) {
        for (const Cell* c = source[b]; c != nullptr; c = c->next) {
            Cell** slot =
                cell_find(coord_add(c->x, dx), coord_add(c->y, dy), target_layer, target, target_n);
            Cell* found = *slot;
            if (found == nullptr) continue;
            *slot = found->next;
            cell_free(found);
        }
        return true;
    });
}

bool cells_same_shifted(int32_t layer1, int32_t layer2, Cell* const table[], int n, int32_t* dx,
                        int32_t* dy) {
    // One walk finds both layers' sizes and bounds. Each layer must map into
    // the other's live cells one to one, so layers of different sizes never
    // match, and the lookups are needed only when the sizes agree.
    int64_t size1 = 0, size2 = 0;
    bool dead1 = false;
    CellBounds b1 = BOUNDS_EMPTY, b2 = BOUNDS_EMPTY;
    cells_each(table, n, [&](const Cell& c) {
        if (c.layer == layer1) {
            ++size1;
            dead1 = dead1 || c.value == 0;
            bounds_take(&b1, c.x, c.y);
        }
        if (c.layer == layer2) {
            ++size2;
            bounds_take(&b2, c.x, c.y);
        }
        return true;
    });
    // With one layer empty its minimum is INT32_MAX; the wrapped difference is
    // then meaningless, as documented, but defined.
    *dx = coord_sub(b2.min_x, b1.min_x);
    *dy = coord_sub(b2.min_y, b1.min_y);
    if (size1 != size2) return false;
    // The move is one to one and a layer holds a position once, so when every
    // cell of layer1 lands on a live cell of layer2, the cells it lands on are
    // all of layer2. Moving those back then meets every cell of layer1, and
    // the way back holds exactly when none of them is dead.
    if (dead1) return false;
    return cell_buckets_each(table, n, [&](int b) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer != layer1) continue;
            if (!live_at(coord_add(c->x, *dx), coord_add(c->y, *dy), layer2, table, n)) return false;
        }
        return true;
    });
}

namespace {

// A position as a key that sorts by row, then column.
inline uint64_t point_key(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(y) ^ 0x80000000u) << 32) |
           (static_cast<uint32_t>(x) ^ 0x80000000u);
}

// The index of the untaken key of (x, y) in the set, or -1.
inline int64_t set_find(const CellSet& set, int32_t x, int32_t y) {
    const uint64_t key = point_key(x, y);
    const auto at = std::lower_bound(set.keys.begin(), set.keys.end(), key);
    if (at == set.keys.end() || *at != key) return -1;
    const int64_t i = at - set.keys.begin();
    return set.taken[static_cast<size_t>(i)] != 0 ? -1 : i;
}

}  // namespace

void cell_set_fill(const std::vector<LivePoint>& cells, CellSet* set) {
    set->keys.clear();
    for (const LivePoint& p : cells) {
        set->keys.push_back(point_key(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)));
    }
    // The board engine lists a board's cells row by row, each row from the
    // left, in key order already: the few cells of ships or other boards
    // after them are sorted alone and merged in.
    const auto sorted_end = std::is_sorted_until(set->keys.begin(), set->keys.end());
    if (sorted_end != set->keys.end()) {
        std::sort(sorted_end, set->keys.end());
        std::inplace_merge(set->keys.begin(), sorted_end, set->keys.end());
    }
    set->taken.assign(set->keys.size(), 0);
    set->left = static_cast<int64_t>(set->keys.size());
}

bool cell_set_covers(const CellSet& set, const std::vector<LivePoint>& source, int32_t dx, int32_t dy) {
    for (const LivePoint& p : source) {
        const int32_t x = coord_add(static_cast<int32_t>(p.x), dx);
        const int32_t y = coord_add(static_cast<int32_t>(p.y), dy);
        if (set_find(set, x, y) < 0) return false;
    }
    return true;
}

void cell_set_remove(CellSet* set, const std::vector<LivePoint>& source, int32_t dx, int32_t dy) {
    for (const LivePoint& p : source) {
        const int32_t x = coord_add(static_cast<int32_t>(p.x), dx);
        const int32_t y = coord_add(static_cast<int32_t>(p.y), dy);
        const int64_t i = set_find(*set, x, y);
        if (i < 0) continue;
        set->taken[static_cast<size_t>(i)] = 1;
        --set->left;
    }
}

void cell_set_points(const CellSet& set, std::vector<LivePoint>* out) {
    out->clear();
    for (size_t i = 0; i < set.keys.size(); ++i) {
        if (set.taken[i] != 0) continue;
        const uint64_t k = set.keys[i];
        out->push_back({static_cast<int32_t>(static_cast<uint32_t>(k) ^ 0x80000000u),
                        static_cast<int32_t>(static_cast<uint32_t>(k >> 32) ^ 0x80000000u)});
    }
}

bool points_format(std::vector<LivePoint>* cells, bool distinct, std::string* text,
                   std::vector<uint64_t>* scratch) {
    if (cells->empty()) {
        text->assign(1, '!');
        return true;
    }
    int64_t min_x = INT64_MAX, min_y = INT64_MAX, max_x = INT64_MIN, max_y = INT64_MIN;
    for (const LivePoint& p : *cells) {
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    }
    const int64_t height = max_y - min_y + 1;
    const int64_t words = (max_x - min_x + 64) / 64;
    if (words * height > std::max(POINTS_PICTURE_MAX, static_cast<int64_t>(cells->size()))) return false;
    const int rows = static_cast<int>(height);
    scratch->assign(static_cast<size_t>(words * height), 0);
    uint64_t* picture = scratch->data();
    for (const LivePoint& p : *cells) {
        const int64_t x = p.x - min_x;
        picture[(p.y - min_y) * words + x / 64] |= uint64_t{1} << (x % 64);
    }
    pattern_format_picture(picture, rows, words, text);
    if (distinct) {
        cells->clear();
        for (int r = 0; r < rows; ++r) {
            for (int64_t w = 0; w < words; ++w) {
                for (uint64_t bits = picture[static_cast<size_t>(r) * words + w]; bits != 0; bits &= bits - 1) {
                    cells->push_back({min_x + 64 * w + __builtin_ctzll(bits), min_y + r});
                }
            }
        }
    }
    return true;
}
