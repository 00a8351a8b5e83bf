#include "bit_board.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "life_words.h"

namespace {

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The plane column (x - xphase) / 64 of the board's column 0.
int64_t column0(const BitBoard& b) {
    return floor_div(b.x0 - b.xphase, 64);
}

uint64_t* column_of(uint64_t* buffer, const BitBoard& b, int w) {
    return buffer + static_cast<size_t>(w) * b.rows;
}

// Zero rows kept above and below the live ones: a generation reads one row
// beyond its rim, and the rows beside a column's own are stepped in whole
// fours that may reach three rows further.
constexpr int ROW_MARGIN = 5;

// Gives the board empty buffers of its rows and words.
void allocate(BitBoard* b) {
    const size_t area = static_cast<size_t>(b->rows) * b->words;
    const size_t words = static_cast<size_t>(b->words);
    b->word_store.assign(2 * area + 2 * words, 0);
    b->cells = b->word_store.data();
    b->spare = b->cells + area;
    b->bits = b->spare + area;
    b->spare_bits = b->bits + words;
    // Empty columns: first 1, last 0.
    b->row_store.resize(4 * words);
    b->first = b->row_store.data();
    b->last = b->first + words;
    b->spare_first = b->last + words;
    b->spare_last = b->spare_first + words;
    std::fill(b->first, b->first + words, 1);
    std::fill(b->last, b->last + words, 0);
    std::fill(b->spare_first, b->spare_first + words, 1);
    std::fill(b->spare_last, b->spare_last + words, 0);
}

// A region of the plane in rows and plane columns (x / 64).
struct PlaneRegion {
    int64_t r0, r1, w0, w1;
};

// Makes the board cover `need` with at least ROW_MARGIN zero rows and two
// zero columns around it, so that a generation can read what it needs
// beyond its rim without leaving the buffers. Regrows (keeping the live
// cells) when the current layout does not.
void reserve(BitBoard* b, PlaneRegion need) {
    const int64_t column_x0 = column0(*b);
    if (!board_empty(*b)) {
        need.r0 = std::min(need.r0, b->y0 + b->live_r0);
        need.r1 = std::max(need.r1, b->y0 + b->live_r1);
        need.w0 = std::min(need.w0, column_x0 + b->live_w0);
        need.w1 = std::max(need.w1, column_x0 + b->live_w1);
    }
    if (b->rows > 0 && need.r0 - b->y0 >= ROW_MARGIN && need.r1 - b->y0 <= b->rows - 1 - ROW_MARGIN &&
        need.w0 - column_x0 >= 2 && need.w1 - column_x0 <= b->words - 3) {
        return;
    }
    // Room to grow in every direction, so that a pattern that keeps growing
    // regrows a logarithmic number of times.
    const int64_t height = need.r1 - need.r0 + 1;
    const int64_t width = need.w1 - need.w0 + 1;
    const int64_t pad_rows = 8 + height / 4;
    const int64_t pad_columns = 2 + width / 4;
    BitBoard grown;
    grown.xphase = b->xphase;
    grown.x0 = (need.w0 - pad_columns) * 64 + b->xphase;
    grown.y0 = need.r0 - pad_rows;
    grown.rows = static_cast<int>(height + 2 * pad_rows);
    grown.words = static_cast<int>(width + 2 * pad_columns);
    allocate(&grown);
    if (!board_empty(*b)) {
        const int dr = static_cast<int>(b->y0 - grown.y0);
        const int dw = static_cast<int>(column_x0 - column0(grown));
        for (int w = b->live_w0; w <= b->live_w1; ++w) {
            const int to = w + dw;
            if (b->first[w] > b->last[w]) continue;
            const uint64_t* from = column_of(b->cells, *b, w);
            uint64_t* into = column_of(grown.cells, grown, to);
            for (int r = b->first[w]; r <= b->last[w]; ++r) into[r + dr] = from[r];
            grown.first[to] = b->first[w] + dr;
            grown.last[to] = b->last[w] + dr;
            grown.bits[to] = b->bits[w];
        }
        grown.live_r0 = b->live_r0 + dr;
        grown.live_r1 = b->live_r1 + dr;
        grown.live_w0 = b->live_w0 + dw;
        grown.live_w1 = b->live_w1 + dw;
    }
    grown.box = b->box;
    *b = std::move(grown);
}

// Recomputes column w's first and last live row and the OR of its words,
// knowing that its live cells lie within rows r0..r1.
void rescan_column(BitBoard* b, int w, int r0, int r1) {
    const uint64_t* column = column_of(b->cells, *b, w);
    int first = r0;
    while (first <= r1 && column[first] == 0) ++first;
    int last = r1;
    while (last >= first && column[last] == 0) --last;
    uint64_t bits = 0;
    for (int r = first; r <= last; ++r) bits |= column[r];
    b->first[w] = first <= last ? first : 1;
    b->last[w] = first <= last ? last : 0;
    b->bits[w] = bits;
}

// The box from the live bounds and the edge columns' bits.
void rebox(BitBoard* b) {
    if (board_empty(*b)) {
        b->box = EMPTY_BOX;
        return;
    }
    b->box = CellBox{b->x0 + 64 * static_cast<int64_t>(b->live_w0) + __builtin_ctzll(b->bits[b->live_w0]),
                     b->y0 + b->live_r0,
                     b->x0 + 64 * static_cast<int64_t>(b->live_w1) + 63 - __builtin_clzll(b->bits[b->live_w1]),
                     b->y0 + b->live_r1};
}

// Live rows and columns gathered column by column; empty: r0 > r1.
struct LiveBounds {
    int r0, r1, w0, w1;

    void take(int w, int first, int last) {
        r0 = std::min(r0, first);
        r1 = std::max(r1, last);
        w0 = std::min(w0, w);
        w1 = std::max(w1, w);
    }
};

// Nothing gathered yet, over columns w0..w1 of the board.
inline LiveBounds live_bounds_none(const BitBoard& b, int w0, int w1) {
    return LiveBounds{b.rows, -1, w1 + 1, w0 - 1};
}

// Makes `live` the board's live bounds, and its box follow them.
inline void set_live(BitBoard* b, const LiveBounds& live) {
    if (live.r0 > live.r1) {
        b->live_r0 = 0, b->live_r1 = -1, b->live_w0 = 0, b->live_w1 = -1;
    } else {
        b->live_r0 = live.r0, b->live_r1 = live.r1, b->live_w0 = live.w0, b->live_w1 = live.w1;
    }
    rebox(b);
}

// The live bounds from the columns' records, within columns w0..w1.
void rebound(BitBoard* b, int w0, int w1) {
    LiveBounds live = live_bounds_none(*b, w0, w1);
    for (int w = w0; w <= w1; ++w) {
        if (b->first[w] <= b->last[w]) live.take(w, b->first[w], b->last[w]);
    }
    set_live(b, live);
}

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

}  // namespace

bool board_row_empty(const BitBoard& b, int64_t y) {
    const int64_t r = y - b.y0;
    if (board_empty(b) || r < b.live_r0 || r > b.live_r1) return true;
    for (int w = b.live_w0; w <= b.live_w1; ++w) {
        if (r >= b.first[w] && r <= b.last[w] && column_of(b.cells, b, w)[r] != 0) return false;
    }
    return true;
}

bool board_column_empty(const BitBoard& b, int64_t x) {
    const int64_t column = x - b.x0;
    if (board_empty(b) || column < 64 * static_cast<int64_t>(b.live_w0) ||
        column >= 64 * (static_cast<int64_t>(b.live_w1) + 1)) {
        return true;
    }
    return (b.bits[column / 64] >> (column % 64) & 1) == 0;
}

int board_points_in(const BitBoard& b, const CellBox& box, LivePoint* out, int limit) {
    if (board_empty(b) || box.min_x > box.max_x || box.min_y > box.max_y) return 0;
    const int64_t r0 = std::max<int64_t>(box.min_y - b.y0, b.live_r0);
    const int64_t r1 = std::min<int64_t>(box.max_y - b.y0, b.live_r1);
    const int64_t w0 = std::max<int64_t>(floor_div(box.min_x - b.x0, 64), b.live_w0);
    const int64_t w1 = std::min<int64_t>(floor_div(box.max_x - b.x0, 64), b.live_w1);
    int found = 0;
    for (int64_t w = w0; w <= w1; ++w) {
        // The bits of this column inside the box's columns.
        const int64_t left = box.min_x - b.x0 - 64 * w, right = box.max_x - b.x0 - 64 * w;
        uint64_t mask = ~uint64_t{0};
        if (left > 0) mask &= ~uint64_t{0} << left;
        if (right < 63) mask &= ~uint64_t{0} >> (63 - right);
        if ((b.bits[w] & mask) == 0) continue;
        const uint64_t* column = column_of(b.cells, b, static_cast<int>(w));
        const int64_t top = std::max<int64_t>(r0, b.first[w]), bottom = std::min<int64_t>(r1, b.last[w]);
        for (int64_t r = top; r <= bottom; ++r) {
            for (uint64_t bits = column[r] & mask; bits != 0; bits &= bits - 1) {
                if (found == limit) return limit + 1;
                out[found++] = {b.x0 + 64 * w + __builtin_ctzll(bits), b.y0 + r};
            }
        }
    }
    return found;
}

void board_add(BitBoard* b, const std::vector<LivePoint>& points) {
    if (points.empty()) return;
    int64_t min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
    for (const LivePoint& p : points) {
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    }
    // A board that holds nothing in either buffer, new or cleared, is laid
    // out afresh for these cells.
    const bool blank = board_empty(*b) && b->spare_w0 > b->spare_w1;
    if (blank) {
        // Its columns are placed so that the middle of the first cells falls
        // in the middle of a column, which keeps a small pattern in one
        // column as long as it stays small.
        const int64_t middle = min_x + (max_x - min_x) / 2;
        b->xphase = middle - 32 - 64 * floor_div(middle - 32, 64);
        b->x0 = b->xphase;
    }
    const int64_t phase = b->xphase;
    PlaneRegion need{min_y, max_y, floor_div(min_x - phase, 64), floor_div(max_x - phase, 64)};
    if (blank && b->rows > 0) {
        // The buffers, all zero, are kept where the cells fit in them with
        // room around: centred on them.
        const int64_t height = need.r1 - need.r0 + 1, width = need.w1 - need.w0 + 1;
        if (height + 16 <= b->rows && width + 4 <= b->words) {
            b->y0 = need.r0 - (b->rows - height) / 2;
            b->x0 = (need.w0 - (b->words - width) / 2) * 64 + phase;
        }
    }
    reserve(b, need);
    for (const LivePoint& p : points) {
        const int r = static_cast<int>(p.y - b->y0);
        // Every cell lies right of x0 now.
        const uint64_t column = static_cast<uint64_t>(p.x - b->x0);
        const int w = static_cast<int>(column / 64);
        const uint64_t bit = uint64_t{1} << (column % 64);
        column_of(b->cells, *b, w)[r] |= bit;
        if (b->first[w] > b->last[w]) {
            b->first[w] = r, b->last[w] = r;
        } else {
            b->first[w] = std::min(b->first[w], r);
            b->last[w] = std::max(b->last[w], r);
        }
        b->bits[w] |= bit;
    }
    const int64_t column_x0 = column0(*b);
    const int w0 = static_cast<int>(need.w0 - column_x0), w1 = static_cast<int>(need.w1 - column_x0);
    rebound(b, board_empty(*b) ? w0 : std::min(w0, b->live_w0), board_empty(*b) ? w1 : std::max(w1, b->live_w1));
}

void board_remove(BitBoard* b, const std::vector<LivePoint>& points) {
    if (board_empty(*b)) return;
    const int64_t column_x0 = column0(*b);
    for (const LivePoint& p : points) {
        const int64_t r = p.y - b->y0;
        const int64_t w = floor_div(p.x - b->xphase, 64) - column_x0;
        if (r < b->live_r0 || r > b->live_r1 || w < b->live_w0 || w > b->live_w1) continue;
        const int64_t column = p.x - b->x0;
        column_of(b->cells, *b, static_cast<int>(w))[r] &= ~(uint64_t{1} << (column % 64));
    }
    for (int w = b->live_w0; w <= b->live_w1; ++w) {
        if (b->first[w] <= b->last[w]) rescan_column(b, w, b->first[w], b->last[w]);
    }
    rebound(b, b->live_w0, b->live_w1);
}

namespace {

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
        reserve(b, PlaneRegion{b->y0 + b->live_r0, b->y0 + b->live_r1, column0(*b) + b->live_w0,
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

namespace {

// Moves the cells right of x0 + shift (0 < shift < 64) to the columns that
// x0 moved right by shift gives them, numbered as before (lift 0) or one
// higher (lift 1), in place: new column w (or w + 1) is made of the old w
// and w + 1, so that the cells of the first live column's lowest bits go to
// the column before it, which must be empty and on the board, as must the
// column after the last for lift 1.
void shift_columns(BitBoard* b, int shift, int lift) {
    const int w0 = b->live_w0 - 1, w1 = b->live_w1;
    // Each new column's record as it is made: the OR of its words on the
    // way, its first and last live rows from the ends after.
    auto shift_column = [b, shift, w1, lift](int w) {
        uint64_t* into = column_of(b->cells, *b, w + lift);
        const uint64_t* own = column_of(b->cells, *b, w);
        const uint64_t* next = w < w1 ? column_of(b->cells, *b, w + 1) : nullptr;
        uint64_t bits = 0;
        if (next != nullptr) {
            for (int r = b->live_r0; r <= b->live_r1; ++r) {
                into[r] = (own[r] >> shift) | (next[r] << (64 - shift));
                bits |= into[r];
            }
        } else {
            for (int r = b->live_r0; r <= b->live_r1; ++r) {
                into[r] = own[r] >> shift;
                bits |= into[r];
            }
        }
        int first = 1, last = 0;
        if (bits != 0) {
            first = b->live_r0, last = b->live_r1;
            while (into[first] == 0) ++first;
            while (into[last] == 0) --last;
        }
        b->first[w + lift] = first, b->last[w + lift] = last, b->bits[w + lift] = bits;
    };
    if (lift == 0) {
        for (int w = w0; w <= w1; ++w) shift_column(w);
    } else {
        for (int w = w1; w >= w0; --w) shift_column(w);
    }
    b->x0 += shift - 64 * lift;
    b->xphase = (b->xphase + shift) % 64;
    rebound(b, w0 + lift, w1 + lift);
}

}  // namespace

bool board_recentre(BitBoard* b) {
    // Column live_w0 - 1, empty, may take the lowest bits of the first.
    if (board_empty(*b) || b->live_w0 < 1) return false;
    const int64_t span = b->box.max_x - b->box.min_x;
    // 64 least > span + 4: at least two empty cells at each side.
    const int64_t least = (span + 4) / 64 + 1;
    const int64_t used = b->live_w1 - b->live_w0 + 1 + static_cast<int64_t>(b->bits[b->live_w0] & 1) +
                         static_cast<int64_t>(b->bits[b->live_w1] >> 63);
    if (used <= least) return false;
    // The cells' middle goes to the middle of `least` columns: x0 moves right
    // by `shift` cells to a column border there, new column w made of the
    // old w and w + 1, so that the cells of the first column's lowest bits
    // go to the column before it; or, where the board keeps its two empty
    // columns on the right but would not on the left, by shift - 64, new
    // column w + 1 made of the old w and w + 1. Either runs in place.
    const int64_t middle = b->box.min_x + span / 2;
    const int64_t border = middle - 32 * least;
    const int shift = static_cast<int>(border - b->x0 - 64 * floor_div(border - b->x0, 64));
    if (shift == 0) return false;
    // first..last: the cells' columns once x0 has moved right by `shift`,
    // before `lift`. A board that would have to regrow for them is left as
    // it is.
    const int64_t first = floor_div(b->box.min_x - b->x0 - shift, 64), last = first + least - 1;
    auto fits = [b, first, last](int lift) { return first + lift >= 2 && last + lift <= b->words - 3; };
    if (!fits(0) && !fits(1)) return false;
    shift_columns(b, shift, fits(0) ? 0 : 1);
    return true;
}

bool board_rephase(BitBoard* b) {
    if (board_empty(*b) || b->live_w0 < 1 || b->live_w0 == b->live_w1) return false;
    const int cols = b->live_w1 - b->live_w0 + 1;
    // Bit s of `good`: with x0 moved right by s cells, no column border has
    // a live cell on either side of it, in any row. Bit i of word k of the
    // borders next to a cell is the border left of x = x0 + 64 (live_w0 + k)
    // + i, next to a cell when x or x - 1 holds one; past the last column
    // only the cells of its last bit count.
    uint64_t good = ~uint64_t{0};
    for (int k = 0; k <= cols; ++k) {
        const uint64_t at = k < cols ? b->bits[b->live_w0 + k] : 0;
        const uint64_t before = k > 0 ? b->bits[b->live_w0 + k - 1] >> 63 : 0;
        good &= ~(at | at << 1 | before);
    }
    // Bit 0 is the layout as it is.
    if ((good & 1) != 0 || good == 0) return false;
    // The borders go where the gaps are widest, which the cells take
    // longest to cross: good bits left after the most erosions of their runs
    // (borders s and s + 64 are the same, so the bits run round).
    uint64_t levels[33];
    int top = 0;
    levels[0] = good;
    while (top < 32) {
        const uint64_t g = levels[top];
        const uint64_t inner = g & std::rotl(g, 1) & std::rotr(g, 1);
        if (inner == 0) break;
        levels[++top] = inner;
    }
    // The first move that keeps the cells within as many columns and within
    // the board's two empty columns at each side.
    for (int level = top; level >= 0; --level) {
        for (uint64_t left = levels[level]; left != 0; left &= left - 1) {
            const int shift = __builtin_ctzll(left);
            const int64_t first = floor_div(b->box.min_x - b->x0 - shift, 64),
                          last = floor_div(b->box.max_x - b->x0 - shift, 64);
            if (last - first + 1 > cols) continue;
            for (int lift = 0; lift <= 1; ++lift) {
                if (first + lift >= 2 && last + lift <= b->words - 3) {
                    shift_columns(b, shift, lift);
                    return true;
                }
            }
        }
    }
    return false;
}

void board_points(const BitBoard& b, std::vector<LivePoint>* out) {
    for (int r = b.live_r0; r <= b.live_r1; ++r) {
        for (int w = b.live_w0; w <= b.live_w1; ++w) {
            for (uint64_t bits = column_of(b.cells, b, w)[r]; bits != 0; bits &= bits - 1) {
                out->push_back({b.x0 + 64 * static_cast<int64_t>(w) + __builtin_ctzll(bits),
                                b.y0 + r});
            }
        }
    }
}

int64_t board_population(const BitBoard& b) {
    int64_t n = 0;
    for (int w = b.live_w0; w <= b.live_w1; ++w) {
        const uint64_t* column = column_of(b.cells, b, w);
        for (int r = b.first[w]; r <= b.last[w]; ++r) n += __builtin_popcountll(column[r]);
    }
    return n;
}

int board_corner_rows(const BitBoard& b, uint64_t* rows, int max_rows) {
    if (board_empty(b) || b.box.max_x - b.box.min_x >= 64 || b.live_r1 - b.live_r0 >= max_rows) return -1;
    const int64_t left = b.box.min_x - b.x0;
    const int w = static_cast<int>(left / 64);
    const int shift = static_cast<int>(left % 64);
    const uint64_t* column = column_of(b.cells, b, w);
    // The box reaches into the next column only when it starts past bit 0;
    // that column's words outside its live rows are zero, like every word
    // outside a column's first..last rows.
    const uint64_t* next = shift != 0 && w + 1 <= b.live_w1 ? column_of(b.cells, b, w + 1) : nullptr;
    for (int r = b.live_r0; r <= b.live_r1; ++r) {
        uint64_t row = column[r] >> shift;
        if (next != nullptr) row |= next[r] << (64 - shift);
        rows[r - b.live_r0] = row;
    }
    return b.live_r1 - b.live_r0 + 1;
}

void board_clear(BitBoard* b) {
    for (int w = b->live_w0; w <= b->live_w1; ++w) {
        uint64_t* column = column_of(b->cells, *b, w);
        for (int r = b->first[w]; r <= b->last[w]; ++r) column[r] = 0;
        b->first[w] = 1, b->last[w] = 0, b->bits[w] = 0;
    }
    for (int w = b->spare_w0; w <= b->spare_w1; ++w) {
        uint64_t* column = column_of(b->spare, *b, w);
        for (int r = b->spare_first[w]; r <= b->spare_last[w]; ++r) column[r] = 0;
        b->spare_first[w] = 1, b->spare_last[w] = 0, b->spare_bits[w] = 0;
    }
    b->spare_w0 = 0, b->spare_w1 = -1;
    b->live_r0 = 0, b->live_r1 = -1, b->live_w0 = 0, b->live_w1 = -1;
    b->box = EMPTY_BOX;
}

void board_snapshot(const BitBoard& b, BoardSnapshot* s) {
    s->xphase = b.xphase;
    s->box = b.box;
    if (board_empty(b)) {
        s->height = 0, s->width = 0;
        s->words.clear();
        return;
    }
    s->height = b.live_r1 - b.live_r0 + 1;
    s->width = b.live_w1 - b.live_w0 + 1;
    s->words.resize(static_cast<size_t>(s->height) * s->width);
    s->bits.assign(b.bits + b.live_w0, b.bits + b.live_w1 + 1);
    for (int i = 0; i < s->width; ++i) {
        std::memcpy(s->words.data() + static_cast<size_t>(i) * s->height,
                    column_of(b.cells, b, b.live_w0 + i) + b.live_r0, sizeof(uint64_t) * s->height);
    }
}

bool board_matches(const BitBoard& b, const BoardSnapshot& s) {
    // The same box in the same column phase: the same live rows, and the
    // same plane columns in the snapshot's words as in the board's.
    if (!board_same_box(b, s) || s.xphase != b.xphase) return false;
    if (board_empty(b)) return true;
    // A board still changing mostly changes the OR of some column's words
    // too: telling that costs a word a column, not a comparison of them all.
    for (int i = 0; i < s.width; ++i) {
        if (s.bits[static_cast<size_t>(i)] != b.bits[b.live_w0 + i]) return false;
    }
    for (int i = 0; i < s.width; ++i) {
        if (std::memcmp(s.words.data() + static_cast<size_t>(i) * s.height,
                        column_of(b.cells, b, b.live_w0 + i) + b.live_r0,
                        sizeof(uint64_t) * s.height) != 0) {
            return false;
        }
    }
    return true;
}
