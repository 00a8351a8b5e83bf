#include <algorithm>
#include <cstring>

#include "bit_board.h"
#include "bit_board_columns.h"
#include "life_words.h"

namespace {

// Four words of a column at a time: with AVX2 one register, otherwise two.
// They go in and out of the helpers below by reference only, and the helpers
// are always inlined, into the AVX2 and the plain build of step_column alike:
// no call passes such a vector by value, whose calling convention differs
// between the two.
typedef uint64_t Words4 __attribute__((vector_size(32)));
#define BOARD_INLINE inline __attribute__((always_inline))

BOARD_INLINE void load4(Words4* v, const uint64_t* p) {
    std::memcpy(v, p, sizeof *v);
}

BOARD_INLINE void store4(uint64_t* p, const Words4& v) {
    std::memcpy(p, &v, sizeof v);
}

// The next state of 64 cells (or four times 64) from the three rows around
// them (a above, c below), each with its words in the column to the left
// (_l) and to the right (_r).
template <typename W>
BOARD_INLINE void next_words(W* out, const W& a_l, const W& a, const W& a_r, const W& b_l,
                             const W& b, const W& b_r, const W& c_l, const W& c, const W& c_r) {
    const W aw = (a << 1) | (a_l >> 63), ae = (a >> 1) | (a_r << 63);
    const W bw = (b << 1) | (b_l >> 63), be = (b >> 1) | (b_r << 63);
    const W cw = (c << 1) | (c_l >> 63), ce = (c >> 1) | (c_r << 63);
    life_next(out, aw, a, ae, bw, b, be, cw, c, ce);
}

// The clones are chosen by an ifunc resolver that runs before the thread
// sanitizer's runtime is up, which crashes such a build at start; it steps
// with the portable words instead.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define BOARD_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BOARD_CLONES
#endif

// Sums across four rows of a column: each row's three cells, west, own and
// east (s0 + 2 s1, 0..3), and its two cells beside (x + 2 y, 0..2).
struct RowSums {
    Words4 s0, s1, x, y;
};

// The columns beside a column whose edge bits next to it a kernel reads:
// where only one has any, the other is not read.
enum class Beside { both, left, right };

// The sums of rows r..r + 3 of the column `mid`.
template <Beside S>
BOARD_INLINE void row_sums(RowSums* t, const uint64_t* left, const uint64_t* mid, const uint64_t* right,
                           int r) {
    Words4 m;
    load4(&m, mid + r);
    Words4 west = m << 1, east = m >> 1;
    if constexpr (S != Beside::right) {
        Words4 l;
        load4(&l, left + r);
        west |= l >> 63;
    }
    if constexpr (S != Beside::left) {
        Words4 e;
        load4(&e, right + r);
        east |= e << 63;
    }
    t->x = west ^ east, t->y = west & east;
    t->s0 = t->x ^ m, t->s1 = t->y | (t->x & m);
}

typedef int64_t Lanes4 __attribute__((vector_size(32)));

// Lanes i .. i + 3 of the eight lanes of a and b side by side: GCC's and
// clang's builtins for it differ in name and form.
#if defined(__clang__)
#define LANES_FROM(a, b, i) __builtin_shufflevector((a), (b), (i), (i) + 1, (i) + 2, (i) + 3)
#else
#define LANES_FROM(a, b, i) __builtin_shuffle((a), (b), Lanes4{(i), (i) + 1, (i) + 2, (i) + 3})
#endif

// Rows a..b of the next generation of the column `mid` into `out`, from the
// columns beside it; reads rows a - 1 .. b + 1, and up to two rows more
// where the columns (`rows` long) have them, which leave the result alone.
// Returns the OR of the words written.
template <Beside S>
BOARD_INLINE uint64_t column_step(const uint64_t* left, const uint64_t* mid, const uint64_t* right,
                                  uint64_t* out, int a, int b, int rows) {
    Words4 any = {0, 0, 0, 0};
    int r = a;
    // Each row's sums across serve the rows above and below it too, so each
    // is made once: the sums of rows r - 1 .. r + 2 and of the next four give
    // rows r .. r + 3, the sums of the rows below and of the row itself taken
    // one and two words on across the pair. The last rows of the block of
    // sums ahead fall outside rows a - 1 .. b + 1 and go unused.
    // The last row at which a block of four may start.
    const int last = std::min(b - 3, rows - 7);
    if (r <= last) {
        RowSums above;
        row_sums<S>(&above, left, mid, right, r - 1);
        for (; r <= last; r += 4) {
            RowSums next;
            row_sums<S>(&next, left, mid, right, r + 3);
            const Words4 x = LANES_FROM(above.x, next.x, 1);
            const Words4 y = LANES_FROM(above.y, next.y, 1);
            const Words4 d0 = LANES_FROM(above.s0, next.s0, 2);
            const Words4 d1 = LANES_FROM(above.s1, next.s1, 2);
            Words4 own, v;
            load4(&own, mid + r);
            life_next_sums(&v, own, x, y, above.s0, above.s1, d0, d1);
            store4(out + r, v);
            any |= v;
            above = next;
        }
    }
    for (; r + 3 <= b; r += 4) {
        Words4 al = {0, 0, 0, 0}, ar = al, bl = al, br = al, cl = al, cr = al, am, bm, cm, v;
        if constexpr (S != Beside::right) load4(&al, left + r - 1), load4(&bl, left + r), load4(&cl, left + r + 1);
        if constexpr (S != Beside::left) load4(&ar, right + r - 1), load4(&br, right + r), load4(&cr, right + r + 1);
        load4(&am, mid + r - 1), load4(&bm, mid + r), load4(&cm, mid + r + 1);
        next_words(&v, al, am, ar, bl, bm, br, cl, cm, cr);
        store4(out + r, v);
        any |= v;
    }
    uint64_t bits = any[0] | any[1] | any[2] | any[3];
    for (; r <= b; ++r) {
        const uint64_t l0 = S != Beside::right ? left[r - 1] : 0, l1 = S != Beside::right ? left[r] : 0,
                       l2 = S != Beside::right ? left[r + 1] : 0;
        const uint64_t e0 = S != Beside::left ? right[r - 1] : 0, e1 = S != Beside::left ? right[r] : 0,
                       e2 = S != Beside::left ? right[r + 1] : 0;
        uint64_t v;
        next_words(&v, l0, mid[r - 1], e0, l1, mid[r], e1, l2, mid[r + 1], e2);
        out[r] = v;
        bits |= v;
    }
    return bits;
}

// column_step for each choice of the columns read beside.
BOARD_CLONES
uint64_t step_column(const uint64_t* left, const uint64_t* mid, const uint64_t* right, uint64_t* out, int a,
                     int b, int rows) {
    return column_step<Beside::both>(left, mid, right, out, a, b, rows);
}

BOARD_CLONES
uint64_t step_column_left(const uint64_t* left, const uint64_t* mid, uint64_t* out, int a, int b, int rows) {
    return column_step<Beside::left>(left, mid, nullptr, out, a, b, rows);
}

BOARD_CLONES
uint64_t step_column_right(const uint64_t* mid, const uint64_t* right, uint64_t* out, int a, int b, int rows) {
    return column_step<Beside::right>(nullptr, mid, right, out, a, b, rows);
}

// step_column for a column whose neighbours' edge bits next to it are all
// zero.
BOARD_CLONES
uint64_t step_column_alone(const uint64_t* mid, uint64_t* out, int a, int b) {
    return life_column_alone(mid, out, a, b);
}

// step_column for rows where `mid` and its rows beside them are empty: a cell
// there has at most the three edge cells of a neighbour column beside it, and
// is born when all three are live.
BOARD_CLONES
uint64_t step_column_edges(const uint64_t* left, const uint64_t* right, uint64_t* out, int a, int b) {
    Words4 any = {0, 0, 0, 0};
    int r = a;
    for (; r + 3 <= b; r += 4) {
        Words4 al, ar, bl, br, cl, cr;
        load4(&al, left + r - 1), load4(&ar, right + r - 1);
        load4(&bl, left + r), load4(&br, right + r);
        load4(&cl, left + r + 1), load4(&cr, right + r + 1);
        const Words4 v = ((al & bl & cl) >> 63) | ((ar & br & cr) << 63);
        store4(out + r, v);
        any |= v;
    }
    uint64_t bits = any[0] | any[1] | any[2] | any[3];
    for (; r <= b; ++r) {
        const uint64_t v = ((left[r - 1] & left[r] & left[r + 1]) >> 63) |
                           ((right[r - 1] & right[r] & right[r + 1]) << 63);
        out[r] = v;
        bits |= v;
    }
    return bits;
}


// The last row to step for rows lo..hi: whole steps of four rows where the
// column has room. The rows beyond hi come out empty.
BOARD_INLINE int last_row_stepped(const BitBoard& b, int lo, int hi) {
    // hi >= lo - 1: a whole number of fours without a division.
    return std::min(lo + ((hi - lo + 4) & ~3) - 1, b.rows - 2);
}

// Zeroes what the generation before last left in rows first..last of a spare
// column outside the rows lo..hi about to be written.
BOARD_INLINE void clear_stale_rows(uint64_t* out, int first, int last, int lo, int hi) {
    for (int r = first, end = std::min(last, lo - 1); r <= end; ++r) out[r] = 0;
    for (int r = std::max(first, hi + 1); r <= last; ++r) out[r] = 0;
}

// Narrows lo..hi to the rows of a column that hold a live cell; there is one.
// The ends mostly move by none, one or two rows, which are passed without a
// branch; a loop whose end is hard to foresee walks the rest.
BOARD_INLINE void trim_rows(const uint64_t* column, int* lo, int* hi) {
    int a = *lo, b = *hi;
    a += column[a] == 0;
    a += column[a] == 0;
    while (column[a] == 0) ++a;
    b -= column[b] == 0;
    b -= column[b] == 0;
    while (column[b] == 0) --b;
    *lo = a, *hi = b;
}

// Makes the generation just computed into the spare buffer the current one.
void swap_buffers(BitBoard* b) {
    std::swap(b->cells, b->spare);
    std::swap(b->first, b->spare_first);
    std::swap(b->last, b->spare_last);
    std::swap(b->bits, b->spare_bits);
}

// Gives the live cells a margin of ROW_MARGIN zero rows and two zero
// columns, which a generation reads and may grow into.
BOARD_INLINE void make_margin(BitBoard* b) {
    if (b->live_r0 < ROW_MARGIN || b->live_r1 > b->rows - 1 - ROW_MARGIN || b->live_w0 < 2 ||
        b->live_w1 > b->words - 3) {
        board_reserve(b, PlaneRegion{b->y0 + b->live_r0, b->y0 + b->live_r1, column0(*b) + b->live_w0,
                               column0(*b) + b->live_w1});
    }
}

// Whether the board is the common one that step_one_column handles: its live
// cells all in one column, none on its edge bits, with nothing left in the
// spare buffer's other columns.
BOARD_INLINE bool one_column_alone(const BitBoard& b) {
    return b.live_w0 == b.live_w1 && (b.bits[b.live_w0] & (uint64_t{1} | uint64_t{1} << 63)) == 0 &&
           (b.spare_w0 > b.spare_w1 || (b.spare_w0 >= b.live_w0 && b.spare_w1 <= b.live_w0));
}

// board_step for a board that is one_column_alone: only that column changes.
void step_one_column(BitBoard* b) {
    const int w = b->live_w0;
    uint64_t* out = column_of(b->spare, *b, w);
    int lo = b->first[w] - 1, hi = b->last[w] + 1;
    const int last = last_row_stepped(*b, lo, hi);
    clear_stale_rows(out, b->spare_first[w], b->spare_last[w], lo, last);
    const uint64_t bits = step_column_alone(column_of(b->cells, *b, w), out, lo, last);
    b->spare_bits[w] = bits;
    b->spare_w0 = w, b->spare_w1 = w;
    if (bits == 0) {
        b->spare_first[w] = 1, b->spare_last[w] = 0;
        b->live_r0 = 0, b->live_r1 = -1, b->live_w0 = 0, b->live_w1 = -1;
        b->box = EMPTY_BOX;
    } else {
        // The rows past hi came out empty: the search starts at hi.
        trim_rows(out, &lo, &hi);
        b->spare_first[w] = lo, b->spare_last[w] = hi;
        b->live_r0 = lo, b->live_r1 = hi;
        const int64_t left = b->x0 + 64 * static_cast<int64_t>(w);
        b->box = CellBox{left + __builtin_ctzll(bits), b->y0 + lo, left + 63 - __builtin_clzll(bits), b->y0 + hi};
    }
    swap_buffers(b);
}

// The spare buffer holds the generation before last: its columns outside
// w0..w1, which this generation leaves empty, are cleared.
BOARD_INLINE void clear_spare_outside(BitBoard* b, int w0, int w1) {
    for (int w = b->spare_w0; w <= b->spare_w1; ++w) {
        if ((w >= w0 && w <= w1) || b->spare_first[w] > b->spare_last[w]) continue;
        uint64_t* column = column_of(b->spare, *b, w);
        for (int r = b->spare_first[w]; r <= b->spare_last[w]; ++r) column[r] = 0;
        b->spare_first[w] = 1, b->spare_last[w] = 0, b->spare_bits[w] = 0;
    }
}

// Column w of the next generation into the spare buffer, with its record
// there. Returns whether it holds a live cell, its rows then in *lo..*hi.
BOARD_INLINE bool step_board_column(BitBoard* b, int w, int* lo_out, int* hi_out) {
    // The rows that can hold a live cell: one beyond the live rows of this
    // column and of the neighbour columns whose edge bit touches it.
    int lo = b->rows, hi = -1;
    if (b->first[w] <= b->last[w]) lo = b->first[w], hi = b->last[w];
    if ((b->bits[w - 1] >> 63) != 0) lo = std::min(lo, b->first[w - 1]), hi = std::max(hi, b->last[w - 1]);
    if ((b->bits[w + 1] & 1) != 0) lo = std::min(lo, b->first[w + 1]), hi = std::max(hi, b->last[w + 1]);
    uint64_t* out = column_of(b->spare, *b, w);
    const int old_first = b->spare_first[w], old_last = b->spare_last[w];
    uint64_t bits = 0;
    if (lo <= hi) {
        --lo, ++hi;
        clear_stale_rows(out, old_first, old_last, lo, hi);
        const bool alone = (b->bits[w - 1] >> 63) == 0 && (b->bits[w + 1] & 1) == 0;
        const uint64_t* mid = column_of(b->cells, *b, w);
        if (alone) {
            bits = step_column_alone(mid, out, lo, last_row_stepped(*b, lo, hi));
        } else {
            const uint64_t* left = column_of(b->cells, *b, w - 1);
            const uint64_t* right = column_of(b->cells, *b, w + 1);
            // A neighbour's live rows often reach far beyond this column's:
            // only the rows next to this column's own cells take the whole
            // rule, the others only births from the edge bits beside them.
            // The edge rows go in whole fours, the rows added beyond lo..hi
            // empty: above the own rows they end where those start.
            int own_lo = hi + 1, own_hi = hi;
            uint64_t own = 0, above = 0, below = 0;
            if (b->first[w] <= b->last[w]) {
                own_lo = b->first[w] - 1;
                own_hi = last_row_stepped(*b, own_lo, b->last[w] + 1);
                // A neighbour none of whose edge bits touches this column
                // is not read.
                if ((b->bits[w + 1] & 1) == 0) {
                    own = step_column_left(left, mid, out, own_lo, own_hi, b->rows);
                } else if ((b->bits[w - 1] >> 63) == 0) {
                    own = step_column_right(mid, right, out, own_lo, own_hi, b->rows);
                } else {
                    own = step_column(left, mid, right, out, own_lo, own_hi, b->rows);
                }
            }
            if (lo < own_lo) {
                above = step_column_edges(left, right, out, own_lo - ((own_lo - lo + 3) & ~3), own_lo - 1);
            }
            if (own_hi < hi) {
                below = step_column_edges(left, right, out, own_hi + 1, last_row_stepped(*b, own_hi + 1, hi));
            }
            bits = own | above | below;
            // The edge rows are mostly empty, and trim_rows walks them row by
            // row: it starts in the first and the last part that has a cell.
            if (bits != 0) {
                if (above == 0) lo = own != 0 ? own_lo : own_hi + 1;
                if (below == 0) hi = own != 0 ? std::min(own_hi, hi) : own_lo - 1;
            }
        }
    } else {
        for (int r = old_first; r <= old_last; ++r) out[r] = 0;
    }
    b->spare_bits[w] = bits;
    if (bits == 0) {
        b->spare_first[w] = 1, b->spare_last[w] = 0;
        return false;
    }
    trim_rows(out, &lo, &hi);
    b->spare_first[w] = lo, b->spare_last[w] = hi;
    *lo_out = lo, *hi_out = hi;
    return true;
}

}  // namespace

void board_step(BitBoard* b) {
    if (board_empty(*b)) return;
    make_margin(b);
    if (one_column_alone(*b)) {
        step_one_column(b);
        return;
    }

    // Cells can be born in the column beside the live ones only next to
    // their edge bits.
    const int w0 = b->live_w0 - ((b->bits[b->live_w0] & 1) != 0 ? 1 : 0);
    const int w1 = b->live_w1 + ((b->bits[b->live_w1] >> 63) != 0 ? 1 : 0);
    clear_spare_outside(b, w0, w1);
    LiveBounds next = live_bounds_none(*b, w0, w1);
    for (int w = w0; w <= w1; ++w) {
        int lo, hi;
        if (step_board_column(b, w, &lo, &hi)) next.take(w, lo, hi);
    }
    // The spare buffer now holds this generation, live in its columns.
    b->spare_w0 = b->live_w0, b->spare_w1 = b->live_w1;
    swap_buffers(b);
    set_live(b, next);
}
