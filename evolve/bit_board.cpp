#include "bit_board.h"

#include <algorithm>
#include <cstring>

namespace {

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

uint64_t* row_of(std::vector<uint64_t>& buffer, const BitBoard& b, int r) {
    return buffer.data() + static_cast<size_t>(r) * b.words;
}
const uint64_t* row_of(const std::vector<uint64_t>& buffer, const BitBoard& b, int r) {
    return buffer.data() + static_cast<size_t>(r) * b.words;
}

void rehash(BitBoard* b);

// A region of the plane in rows and plane words (x / 64).
struct PlaneRegion {
    int64_t r0, r1, w0, w1;
};

// Makes the board cover `need` with at least two zero rows and two zero words
// around it, so that a generation can read one row and one word beyond its
// rim without leaving the buffers. Regrows (keeping the live cells) when the
// current layout does not.
void reserve(BitBoard* b, PlaneRegion need) {
    const int64_t word_x0 = b->x0 / 64;
    if (!board_empty(*b)) {
        need.r0 = std::min(need.r0, b->y0 + b->live_r0);
        need.r1 = std::max(need.r1, b->y0 + b->live_r1);
        need.w0 = std::min(need.w0, word_x0 + b->live_w0);
        need.w1 = std::max(need.w1, word_x0 + b->live_w1);
    }
    if (b->rows > 0 && need.r0 - b->y0 >= 2 && need.r1 - b->y0 <= b->rows - 3 &&
        need.w0 - word_x0 >= 2 && need.w1 - word_x0 <= b->words - 3) {
        return;
    }
    // Room to grow in every direction, so that a pattern that keeps growing
    // regrows a logarithmic number of times.
    const int64_t height = need.r1 - need.r0 + 1;
    const int64_t width = need.w1 - need.w0 + 1;
    const int64_t pad_rows = 8 + height / 2;
    const int64_t pad_words = 2 + width / 2;
    BitBoard grown;
    grown.x0 = (need.w0 - pad_words) * 64;
    grown.y0 = need.r0 - pad_rows;
    grown.rows = static_cast<int>(height + 2 * pad_rows);
    grown.words = static_cast<int>(width + 2 * pad_words);
    grown.cells.assign(static_cast<size_t>(grown.rows) * grown.words, 0);
    grown.spare.assign(grown.cells.size(), 0);
    grown.row_hash.assign(grown.rows, 0);
    grown.spare_row_hash.assign(grown.rows, 0);
    grown.row_first.assign(grown.rows, 1);
    grown.row_last.assign(grown.rows, 0);
    grown.spare_row_first.assign(grown.rows, 1);
    grown.spare_row_last.assign(grown.rows, 0);
    grown.changed.assign(grown.rows, 1);
    grown.spare_changed.assign(grown.rows, 1);
    if (!board_empty(*b)) {
        const int dr = static_cast<int>(b->y0 - grown.y0);
        const int dw = static_cast<int>(word_x0 - grown.x0 / 64);
        for (int r = b->live_r0; r <= b->live_r1; ++r) {
            const uint64_t* from = row_of(b->cells, *b, r);
            uint64_t* to = row_of(grown.cells, grown, r + dr);
            for (int w = b->live_w0; w <= b->live_w1; ++w) to[w + dw] = from[w];
        }
        grown.live_r0 = b->live_r0 + dr;
        grown.live_r1 = b->live_r1 + dr;
        grown.live_w0 = b->live_w0 + dw;
        grown.live_w1 = b->live_w1 + dw;
    }
    *b = std::move(grown);
    rehash(b);
}

// Recomputes the exact live bounds within rows r0..r1 and words w0..w1, which
// must contain every live cell.
void rebound(BitBoard* b, int r0, int r1, int w0, int w1) {
    int nr0 = r1 + 1, nr1 = r0 - 1, nw0 = w1 + 1, nw1 = w0 - 1;
    for (int r = r0; r <= r1; ++r) {
        const uint64_t* row = row_of(b->cells, *b, r);
        for (int w = w0; w <= w1; ++w) {
            if (row[w] == 0) continue;
            nr0 = std::min(nr0, r);
            nr1 = std::max(nr1, r);
            nw0 = std::min(nw0, w);
            nw1 = std::max(nw1, w);
        }
    }
    if (nr0 > nr1) {
        b->live_r0 = 0, b->live_r1 = -1, b->live_w0 = 0, b->live_w1 = -1;
    } else {
        b->live_r0 = nr0, b->live_r1 = nr1, b->live_w0 = nw0, b->live_w1 = nw1;
    }
}

// The next state of one word of 64 cells from the three rows around it (a
// above, c below), each with the words to its left (_l) and right (_r).
// Bit i of the west word is the cell left of bit i, of the east word the cell
// to its right. Two-bit sums of each row's neighbours are added in bit planes:
// the count is 2 or 3 exactly when the twos plane holds exactly one carry.
inline uint64_t next_word(uint64_t a_l, uint64_t a, uint64_t a_r, uint64_t b_l, uint64_t b,
                          uint64_t b_r, uint64_t c_l, uint64_t c, uint64_t c_r) {
    const uint64_t aw = (a << 1) | (a_l >> 63), ae = (a >> 1) | (a_r << 63);
    const uint64_t bw = (b << 1) | (b_l >> 63), be = (b >> 1) | (b_r << 63);
    const uint64_t cw = (c << 1) | (c_l >> 63), ce = (c >> 1) | (c_r << 63);
    const uint64_t t0 = aw ^ a ^ ae, t1 = (aw & a) | (ae & (aw ^ a));  // row above: 0..3
    const uint64_t m0 = bw ^ be, m1 = bw & be;                          // own row, self excluded: 0..2
    const uint64_t u0 = cw ^ c ^ ce, u1 = (cw & c) | (ce & (cw ^ c));  // row below: 0..3
    const uint64_t ones = t0 ^ m0 ^ u0;
    const uint64_t carry = (t0 & m0) | (u0 & (t0 ^ m0));
    // count = ones + 2 (t1 + m1 + u1 + carry); 2 or 3 iff exactly one of the four.
    const uint64_t exactly_one = (t1 ^ m1 ^ u1 ^ carry) & ~((t1 & m1) | (u1 & carry));
    return exactly_one & (ones | b);
}

// One live word's share of a board's hash: a sum of these over the live
// words, so that it does not depend on the order they are visited in.
// A hash is only ever a hint (equal boards are proven equal by stepping), so
// a light mix is enough.
inline uint64_t word_hash(uint64_t v, int64_t plane_row, int64_t plane_word) {
    const uint64_t z = (v ^ (static_cast<uint64_t>(plane_row) * 0x9e3779b97f4a7c15ull +
                             static_cast<uint64_t>(plane_word) * 0xc2b2ae3d27d4eb4full)) *
                       0xbf58476d1ce4e5b9ull;
    return z ^ (z >> 29);
}

// Recomputes the per-row records of the current buffer from its cells and the
// board's hash, and stops rows from being carried over until the flags are
// sound again: after cells were set or cleared by hand.
void rehash(BitBoard* b) {
    uint64_t h = 0;
    const int64_t word_x0 = b->x0 / 64;
    for (int r = 0; r < b->rows; ++r) {
        b->row_hash[r] = 0;
        b->row_first[r] = 1;
        b->row_last[r] = 0;
        b->changed[r] = 1;
    }
    for (int r = b->live_r0; r <= b->live_r1; ++r) {
        const uint64_t* row = row_of(b->cells, *b, r);
        uint64_t rh = 0;
        for (int w = b->live_w0; w <= b->live_w1; ++w) {
            if (row[w] == 0) continue;
            rh += word_hash(row[w], b->y0 + r, word_x0 + w);
            if (b->row_first[r] > b->row_last[r]) b->row_first[r] = w;
            b->row_last[r] = w;
        }
        b->row_hash[r] = rh;
        h += rh;
    }
    b->hash = h;
    b->fresh = 2;
}

}  // namespace

bool board_live(const BitBoard& b, int64_t x, int64_t y) {
    if (board_empty(b)) return false;
    const int64_t r = y - b.y0;
    const int64_t column = x - b.x0;
    if (r < b.live_r0 || r > b.live_r1 || column < 64 * static_cast<int64_t>(b.live_w0) ||
        column >= 64 * (static_cast<int64_t>(b.live_w1) + 1)) {
        return false;
    }
    return (row_of(b.cells, b, static_cast<int>(r))[column / 64] >> (column % 64) & 1) != 0;
}

void board_add(BitBoard* b, const std::vector<LivePoint>& points) {
    if (points.empty()) return;
    PlaneRegion need{points[0].y, points[0].y, floor_div(points[0].x, 64),
                     floor_div(points[0].x, 64)};
    for (const LivePoint& p : points) {
        need.r0 = std::min(need.r0, p.y);
        need.r1 = std::max(need.r1, p.y);
        need.w0 = std::min(need.w0, floor_div(p.x, 64));
        need.w1 = std::max(need.w1, floor_div(p.x, 64));
    }
    reserve(b, need);
    const int64_t word_x0 = b->x0 / 64;
    for (const LivePoint& p : points) {
        const int r = static_cast<int>(p.y - b->y0);
        const int64_t column = p.x - b->x0;
        row_of(b->cells, *b, r)[column / 64] |= uint64_t{1} << (column % 64);
    }
    const int r0 = static_cast<int>(need.r0 - b->y0), r1 = static_cast<int>(need.r1 - b->y0);
    const int w0 = static_cast<int>(need.w0 - word_x0), w1 = static_cast<int>(need.w1 - word_x0);
    if (board_empty(*b)) {
        b->live_r0 = r0, b->live_r1 = r1, b->live_w0 = w0, b->live_w1 = w1;
    } else {
        b->live_r0 = std::min(b->live_r0, r0);
        b->live_r1 = std::max(b->live_r1, r1);
        b->live_w0 = std::min(b->live_w0, w0);
        b->live_w1 = std::max(b->live_w1, w1);
    }
    rehash(b);
}

void board_remove(BitBoard* b, const std::vector<LivePoint>& points) {
    if (board_empty(*b)) return;
    const int64_t word_x0 = b->x0 / 64;
    for (const LivePoint& p : points) {
        const int64_t r = p.y - b->y0;
        const int64_t w = floor_div(p.x, 64) - word_x0;
        if (r < b->live_r0 || r > b->live_r1 || w < b->live_w0 || w > b->live_w1) continue;
        const int64_t column = p.x - b->x0;
        row_of(b->cells, *b, static_cast<int>(r))[w] &= ~(uint64_t{1} << (column % 64));
    }
    rebound(b, b->live_r0, b->live_r1, b->live_w0, b->live_w1);
    rehash(b);
}

void board_step(BitBoard* b) {
    if (board_empty(*b)) return;
    reserve(b, PlaneRegion{b->y0 + b->live_r0, b->y0 + b->live_r1, b->x0 / 64 + b->live_w0,
                           b->x0 / 64 + b->live_w1});
    const int64_t word_x0 = b->x0 / 64;

    // The rim words beside the live words can only be born into from the
    // live words' edge bits; without any, the window stays within the words.
    uint64_t left_edge = 0, right_edge = 0;
    for (int r = b->live_r0; r <= b->live_r1; ++r) {
        const uint64_t* row = row_of(b->cells, *b, r);
        left_edge |= row[b->live_w0] & 1;
        right_edge |= row[b->live_w1] >> 63;
    }
    const int r0 = b->live_r0 - 1, r1 = b->live_r1 + 1;
    const int w0 = b->live_w0 - (left_edge != 0 ? 1 : 0);
    const int w1 = b->live_w1 + (right_edge != 0 ? 1 : 0);

    // The spare buffer holds the generation before last. Rows of it outside
    // the window become empty; rows inside are computed, or kept where they
    // already hold the next generation.
    uint8_t* spare_changed = b->spare_changed.data();
    for (int r = b->spare_r0; r <= b->spare_r1; ++r) {
        if (r >= r0 && r <= r1) continue;
        uint64_t* row = row_of(b->spare, *b, r);
        for (int w = b->spare_w0; w <= b->spare_w1; ++w) row[w] = 0;
        spare_changed[r] = 1;
        b->spare_row_hash[r] = 0;
        b->spare_row_first[r] = 1;
        b->spare_row_last[r] = 0;
    }
    const bool may_keep = b->fresh == 0;
    const uint8_t* was_changed = b->changed.data();
    int nr0 = r1 + 1, nr1 = r0 - 1, nw0 = w1 + 1, nw1 = w0 - 1;
    uint64_t hash = 0;
    for (int r = r0; r <= r1; ++r) {
        if (may_keep && (was_changed[r - 1] | was_changed[r] | was_changed[r + 1]) == 0) {
            // Rows r - 1 to r + 1 are as they were two generations ago, so
            // row r comes out as it was then: as the spare buffer holds it.
            spare_changed[r] = 0;
        } else {
            const uint64_t* above = row_of(b->cells, *b, r - 1);
            const uint64_t* here = row_of(b->cells, *b, r);
            const uint64_t* below = row_of(b->cells, *b, r + 1);
            uint64_t* out = row_of(b->spare, *b, r);
            uint64_t differs = 0;
            // Words the old row held beyond the window are cleared.
            if (r >= b->spare_r0 && r <= b->spare_r1) {
                for (int w = b->spare_w0; w < w0; ++w) differs |= out[w], out[w] = 0;
                for (int w = w1 + 1; w <= b->spare_w1; ++w) differs |= out[w], out[w] = 0;
            }
            uint64_t rh = 0;
            int first = 1, last = 0;
            for (int w = w0; w <= w1; ++w) {
                const uint64_t v = next_word(above[w - 1], above[w], above[w + 1], here[w - 1], here[w],
                                             here[w + 1], below[w - 1], below[w], below[w + 1]);
                differs |= v ^ out[w];
                out[w] = v;
                if (v != 0) {
                    rh += word_hash(v, b->y0 + r, word_x0 + w);
                    if (first > last) first = w;
                    last = w;
                }
            }
            spare_changed[r] = differs != 0 ? 1 : 0;
            b->spare_row_hash[r] = rh;
            b->spare_row_first[r] = first;
            b->spare_row_last[r] = last;
        }
        if (b->spare_row_first[r] <= b->spare_row_last[r]) {
            hash += b->spare_row_hash[r];
            nr0 = std::min(nr0, r);
            nr1 = std::max(nr1, r);
            nw0 = std::min(nw0, b->spare_row_first[r]);
            nw1 = std::max(nw1, b->spare_row_last[r]);
        }
    }
    std::swap(b->cells, b->spare);
    std::swap(b->row_hash, b->spare_row_hash);
    std::swap(b->row_first, b->spare_row_first);
    std::swap(b->row_last, b->spare_row_last);
    std::swap(b->changed, b->spare_changed);
    b->hash = hash;
    b->spare_r0 = b->live_r0, b->spare_r1 = b->live_r1;
    b->spare_w0 = b->live_w0, b->spare_w1 = b->live_w1;
    if (nr0 > nr1) {
        b->live_r0 = 0, b->live_r1 = -1, b->live_w0 = 0, b->live_w1 = -1;
    } else {
        b->live_r0 = nr0, b->live_r1 = nr1, b->live_w0 = nw0, b->live_w1 = nw1;
    }
    if (b->fresh > 0) --b->fresh;
}

void board_points(const BitBoard& b, std::vector<LivePoint>* out) {
    for (int r = b.live_r0; r <= b.live_r1; ++r) {
        const uint64_t* row = row_of(b.cells, b, r);
        for (int w = b.live_w0; w <= b.live_w1; ++w) {
            for (uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
                out->push_back({b.x0 + 64 * static_cast<int64_t>(w) + __builtin_ctzll(bits),
                                b.y0 + r});
            }
        }
    }
}

CellBox board_box(const BitBoard& b) {
    if (board_empty(b)) return CellBox{1, 1, 0, 0};
    uint64_t first = 0, last = 0;
    for (int r = b.live_r0; r <= b.live_r1; ++r) {
        const uint64_t* row = row_of(b.cells, b, r);
        first |= row[b.live_w0];
        last |= row[b.live_w1];
    }
    return CellBox{b.x0 + 64 * static_cast<int64_t>(b.live_w0) + __builtin_ctzll(first),
                   b.y0 + b.live_r0,
                   b.x0 + 64 * static_cast<int64_t>(b.live_w1) + 63 - __builtin_clzll(last),
                   b.y0 + b.live_r1};
}

bool boards_equal(const BitBoard& a, const BitBoard& b) {
    if (board_empty(a) || board_empty(b)) return board_empty(a) && board_empty(b);
    const int rows = a.live_r1 - a.live_r0 + 1, words = a.live_w1 - a.live_w0 + 1;
    if (a.y0 + a.live_r0 != b.y0 + b.live_r0 || b.live_r1 - b.live_r0 + 1 != rows ||
        a.x0 / 64 + a.live_w0 != b.x0 / 64 + b.live_w0 || b.live_w1 - b.live_w0 + 1 != words) {
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        const uint64_t* ra = row_of(a.cells, a, a.live_r0 + r) + a.live_w0;
        const uint64_t* rb = row_of(b.cells, b, b.live_r0 + r) + b.live_w0;
        if (std::memcmp(ra, rb, sizeof(uint64_t) * words) != 0) return false;
    }
    return true;
}
