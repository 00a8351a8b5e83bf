#include <bit>

#include "bit_board.h"
#include "bit_board_columns.h"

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
