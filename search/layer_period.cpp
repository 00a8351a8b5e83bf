#include "layer_period.h"

#include <algorithm>
#include <vector>

namespace {

// Pictures up to this many words; larger layers are left to the cell table.
constexpr int64_t PICTURE_MAX_WORDS = int64_t{1} << 14;

// Coordinates within this of the origin keep every picture position and
// every move well inside 32 bits.
constexpr int64_t NEAR = int64_t{1} << 30;

struct Point {
    int32_t x, y;
};

// A picture of `rows` rows of `stride` words, the first and last word of
// every row and the first and last row always zero, so that a step reads its
// neighbours without bounds checks. Bit j of word w of a row is the column
// 64 (w - 1) + j, counted from `left`.
struct Picture {
    int64_t left, top;
    int stride, rows;
    std::vector<uint64_t> now, next;
};

void step(Picture* p) {
    const int s = p->stride;
    const uint64_t* a = p->now.data();
    uint64_t* out = p->next.data();
    for (int r = 1; r + 1 < p->rows; ++r) {
        for (int w = 1; w + 1 < s; ++w) {
            const uint64_t* up = a + static_cast<size_t>(r - 1) * s + w;
            const uint64_t* mid = a + static_cast<size_t>(r) * s + w;
            const uint64_t* down = a + static_cast<size_t>(r + 1) * s + w;
            const uint64_t b = mid[0];
            if ((up[0] | b | down[0] | up[-1] | mid[-1] | down[-1] | up[1] | mid[1] | down[1]) == 0) {
                out[mid - a] = 0;
                continue;
            }
            // Each row's west and east words hold every cell's left and right
            // neighbour; their sums are added in bit planes.
            const uint64_t aw = (up[0] << 1) | (up[-1] >> 63), ae = (up[0] >> 1) | (up[1] << 63);
            const uint64_t bw = (b << 1) | (mid[-1] >> 63), be = (b >> 1) | (mid[1] << 63);
            const uint64_t cw = (down[0] << 1) | (down[-1] >> 63), ce = (down[0] >> 1) | (down[1] << 63);
            const uint64_t t0 = aw ^ up[0] ^ ae, t1 = (aw & up[0]) | (ae & (aw ^ up[0]));
            const uint64_t m0 = bw ^ be, m1 = bw & be;
            const uint64_t u0 = cw ^ down[0] ^ ce, u1 = (cw & down[0]) | (ce & (cw ^ down[0]));
            const uint64_t ones = t0 ^ m0 ^ u0;
            const uint64_t carry = (t0 & m0) | (u0 & (t0 ^ m0));
            // The count is 2 or 3 exactly when one of the four twos is set.
            const uint64_t exactly_one = (t1 ^ m1 ^ u1 ^ carry) & ~((t1 & m1) | (u1 & carry));
            out[mid - a] = exactly_one & (ones | b);
        }
    }
    p->now.swap(p->next);
}

// The live cells, row by row and each row from the left, and the smallest x.
void cells_of(const Picture& p, std::vector<Point>* out, int32_t* min_x) {
    out->clear();
    int64_t least = INT64_MAX;
    for (int r = 1; r + 1 < p.rows; ++r) {
        for (int w = 1; w + 1 < p.stride; ++w) {
            for (uint64_t bits = p.now[static_cast<size_t>(r) * p.stride + w]; bits != 0; bits &= bits - 1) {
                const int64_t x = p.left + 64 * (w - 1) + __builtin_ctzll(bits);
                least = std::min(least, x);
                out->push_back({static_cast<int32_t>(x), static_cast<int32_t>(p.top + r - 1)});
            }
        }
    }
    *min_x = out->empty() ? INT32_MAX : static_cast<int32_t>(least);
}

}  // namespace

bool layer_period(int32_t base, int max_period, Cell* const table[], int n, LayerPeriod* out) {
    if (max_period < 1) return false;
    std::vector<Point> first;
    int32_t min_x = INT32_MAX, min_y = INT32_MAX, max_x = INT32_MIN, max_y = INT32_MIN;
    bool pictured = true;
    cell_buckets_each(table, n, [&](int b) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            if (c->layer != base) continue;
            pictured = pictured && c->value != 0;
            first.push_back({c->x, c->y});
            min_x = std::min(min_x, c->x), max_x = std::max(max_x, c->x);
            min_y = std::min(min_y, c->y), max_y = std::max(max_y, c->y);
        }
        return pictured;
    });
    if (!pictured) return false;
    if (first.empty()) {
        // Nothing is born of nothing: the first step matches, two empty layers.
        *out = LayerPeriod{1, 0, 0};
        return true;
    }
    if (-static_cast<int64_t>(min_x) > NEAR || max_x > NEAR || -static_cast<int64_t>(min_y) > NEAR ||
        max_y > NEAR) {
        return false;
    }
    // A pattern grows by at most one cell a side each generation.
    Picture p;
    p.left = static_cast<int64_t>(min_x) - max_period;
    p.top = static_cast<int64_t>(min_y) - max_period;
    const int64_t width = static_cast<int64_t>(max_x) - min_x + 1 + 2 * max_period;
    const int64_t height = static_cast<int64_t>(max_y) - min_y + 1 + 2 * max_period;
    const int64_t stride = (width + 63) / 64 + 2;
    if (stride * (height + 2) > PICTURE_MAX_WORDS) return false;
    p.stride = static_cast<int>(stride);
    p.rows = static_cast<int>(height + 2);
    p.now.assign(static_cast<size_t>(p.stride) * p.rows, 0);
    p.next.assign(p.now.size(), 0);
    for (const Point& c : first) {
        const int64_t x = c.x - p.left, r = c.y - p.top + 1;
        p.now[static_cast<size_t>(r) * p.stride + x / 64 + 1] |= uint64_t{1} << (x % 64);
    }
    int32_t first_min_x = 0;
    cells_of(p, &first, &first_min_x);
    std::vector<Point> later;
    for (int j = 1; j <= max_period; ++j) {
        step(&p);
        int32_t later_min_x = 0;
        cells_of(p, &later, &later_min_x);
        const int32_t later_min_y = later.empty() ? INT32_MAX : later.front().y;
        const int32_t dx = coord_sub(later_min_x, first_min_x);
        const int32_t dy = coord_sub(later_min_y, first.front().y);
        bool same = later.size() == first.size();
        for (size_t i = 0; same && i < first.size(); ++i) {
            same = later[i].x == first[i].x + dx && later[i].y == first[i].y + dy;
        }
        *out = LayerPeriod{same ? j : 0, dx, dy};
        if (same) return true;
    }
    return true;
}
