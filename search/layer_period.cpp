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
    uint64_t* now;
    uint64_t* next;
    uint64_t* now_rows;   // per row of now, the OR of its words
    uint64_t* next_rows;  // the same for next
    int r0, r1;           // the live rows of now (r0 > r1: none)
    int next_r0, next_r1; // the live rows of next
};

// Pictures up to this many words are kept on the stack.
constexpr int64_t STACK_WORDS = 1024;
constexpr int64_t STACK_ROWS = 256;

void clear_row(Picture* p, int r) {
    if (p->next_rows[r] == 0) return;
    std::fill(p->next + static_cast<size_t>(r) * p->stride, p->next + static_cast<size_t>(r + 1) * p->stride,
              uint64_t{0});
    p->next_rows[r] = 0;
}

// One generation: only rows next to a live row can hold a live cell, and
// only words next to a live word.
void step(Picture* p) {
    const int s = p->stride;
    const uint64_t* a = p->now;
    const uint64_t* occupied = p->now_rows;
    uint64_t* out = p->next;
    const int lo = std::max(1, p->r0 - 1), hi = std::min(p->rows - 2, p->r1 + 1);
    for (int r = p->next_r0; r <= p->next_r1; ++r) {
        if (r < lo || r > hi) clear_row(p, r);
    }
    int r0 = p->rows, r1 = -1;
    for (int r = lo; r <= hi; ++r) {
        if ((occupied[r - 1] | occupied[r] | occupied[r + 1]) == 0) {
            clear_row(p, r);
            continue;
        }
        uint64_t any = 0;
        for (int w = 1; w + 1 < s; ++w) {
            const uint64_t* up = a + static_cast<size_t>(r - 1) * s + w;
            const uint64_t* mid = a + static_cast<size_t>(r) * s + w;
            const uint64_t* down = a + static_cast<size_t>(r + 1) * s + w;
            const uint64_t b = mid[0];
            if (s > 3 && (up[-1] | up[0] | up[1] | mid[-1] | b | mid[1] | down[-1] | down[0] | down[1]) == 0) {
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
            const uint64_t v = exactly_one & (ones | b);
            out[mid - a] = v;
            any |= v;
        }
        p->next_rows[r] = any;
        if (any != 0) r0 = std::min(r0, r), r1 = r;
    }
    p->next_r0 = p->r0, p->next_r1 = p->r1;
    p->r0 = r0, p->r1 = r1;
    std::swap(p->now, p->next);
    std::swap(p->now_rows, p->next_rows);
}

// The live cells, row by row and each row from the left, and the smallest x.
void cells_of(const Picture& p, std::vector<Point>* out, int32_t* min_x) {
    out->clear();
    int64_t least = INT64_MAX;
    for (int r = p.r0; r <= p.r1; ++r) {
        if (p.now_rows[r] == 0) continue;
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
    const size_t words = static_cast<size_t>(p.stride) * p.rows;
    const size_t rows = static_cast<size_t>(p.rows);
    uint64_t stack[2 * STACK_WORDS + 2 * STACK_ROWS];
    std::vector<uint64_t> heap;
    uint64_t* store = stack;
    if (words > static_cast<size_t>(STACK_WORDS) || rows > static_cast<size_t>(STACK_ROWS)) {
        heap.resize(2 * words + 2 * rows);
        store = heap.data();
    }
    std::fill(store, store + 2 * words + 2 * rows, uint64_t{0});
    p.now = store;
    p.next = store + words;
    p.now_rows = store + 2 * words;
    p.next_rows = p.now_rows + rows;
    for (const Point& c : first) {
        const int64_t x = c.x - p.left, r = c.y - p.top + 1;
        const uint64_t bit = uint64_t{1} << (x % 64);
        p.now[static_cast<size_t>(r) * p.stride + x / 64 + 1] |= bit;
        p.now_rows[r] |= bit;
    }
    p.r0 = static_cast<int>(min_y - p.top + 1);
    p.r1 = static_cast<int>(max_y - p.top + 1);
    p.next_r0 = 1, p.next_r1 = 0;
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
