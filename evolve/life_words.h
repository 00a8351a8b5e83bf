// The Life rule (B3/S23) on 64 cells at a time, bit-sliced: the word kernel
// of the board engine behind tiles_evolve, and of the searcher's period
// check, which pictures a layer in words of the same layout.
#pragma once

#include <cstdint>
#include <cstring>

// The next state of the 64 cells of word b, from b and the words of the rows
// above (a) and below (c), each row also given as its west word (bit i the
// left neighbour of cell i) and its east word (the right neighbour). W is
// uint64_t or a GCC vector of them: every operation is bitwise. Two-bit sums
// of each row's neighbours are added in bit planes: the count is 2 or 3
// exactly when the twos plane holds exactly one carry. Always inlined, and
// vectors only by reference, so that builds for different instruction sets
// can share it.
template <typename W>
inline __attribute__((always_inline)) void life_next(W* out, const W& aw, const W& a, const W& ae,
                                                     const W& bw, const W& b, const W& be, const W& cw,
                                                     const W& c, const W& ce) {
    const W t0 = aw ^ a ^ ae, t1 = (aw & a) | (ae & (aw ^ a));  // row above: 0..3
    const W m0 = bw ^ be, m1 = bw & be;                          // own row, self excluded: 0..2
    const W u0 = cw ^ c ^ ce, u1 = (cw & c) | (ce & (cw ^ c));  // row below: 0..3
    const W ones = t0 ^ m0 ^ u0;
    const W carry = (t0 & m0) | (u0 & (t0 ^ m0));
    // count = ones + 2 (t1 + m1 + u1 + carry); 2 or 3 iff exactly one of the four.
    const W exactly_one = (t1 ^ m1 ^ u1 ^ carry) & ~((t1 & m1) | (u1 & carry));
    *out = exactly_one & (ones | b);
}

// life_next added up the other way round: first down each column of cells,
// then across. b is the cells' own word; x and y the sum of the cells above
// and below each (x + 2 y, 0..2); w0, w1 and e0, e1 the sums of the three
// cells of the column to the west and to the east (w0 + 2 w1, 0..3). A board
// column gets its west and east sums by shifting its own, so that each
// row's sums are made once, not once per row beside it. The three sums are
// only added: the west and east ones may as well be those of the rows above
// and below, x and y those of the row itself without the cell.
template <typename W>
inline __attribute__((always_inline)) void life_next_sums(W* out, const W& b, const W& x, const W& y,
                                                          const W& w0, const W& w1, const W& e0,
                                                          const W& e1) {
    const W ones = w0 ^ e0 ^ x;
    const W carry = (w0 & e0) | (x & (w0 ^ e0));
    const W exactly_one = (w1 ^ e1 ^ y ^ carry) & ~((w1 & e1) | (y & carry));
    *out = exactly_one & (ones | b);
}

// The next state of one word's cells, or four words', whose neighbours in
// the words to the left and right are all dead: a column of words alone.
// a and c are the rows above and below b; each row's west and east words
// are the row itself shifted.
template <typename W>
inline __attribute__((always_inline)) void life_next_alone(W* out, const W& a, const W& b, const W& c) {
    const W x = a ^ c, y = a & c;              // above and below: x + 2 y
    const W v0 = x ^ b, v1 = y | (x & b);      // with the cell itself
    life_next_sums(out, b, x, y, v0 << 1, v1 << 1, v0 >> 1, v1 >> 1);
}

// Rows lo..hi of the next generation of a column of words alone (life_next_alone)
// from its rows `now` into `out`, four rows at a time; reads rows lo - 1 ..
// hi + 1. Returns the OR of the rows written. Vectors stay inside it, so
// that builds for different instruction sets can share it too.
inline __attribute__((always_inline)) uint64_t life_column_alone(const uint64_t* now, uint64_t* out, int lo, int hi) {
    typedef uint64_t Words4 __attribute__((vector_size(32)));
    Words4 any = {0, 0, 0, 0};
    int r = lo;
    for (; r + 3 <= hi; r += 4) {
        Words4 a, b, c, v;
        std::memcpy(&a, now + r - 1, sizeof a);
        std::memcpy(&b, now + r, sizeof b);
        std::memcpy(&c, now + r + 1, sizeof c);
        life_next_alone(&v, a, b, c);
        std::memcpy(out + r, &v, sizeof v);
        any |= v;
    }
    uint64_t bits = any[0] | any[1] | any[2] | any[3];
    for (; r <= hi; ++r) {
        uint64_t v = 0;
        life_next_alone(&v, now[r - 1], now[r], now[r + 1]);
        out[r] = v;
        bits |= v;
    }
    return bits;
}
