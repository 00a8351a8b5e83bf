/*
 * Stores live cells as bits in columns 64 cells wide, each column's rows lying one after another
 * in memory, and keeps for each column its first and last live row and the OR of its words, so
 * that work can skip dead parts. Adding cells makes room through board_reserve, sets bits and
 * column records, then lets rebound derive the live bounds; removing cells rescans the columns
 * before the same last step. Queries turn plane positions into rows and columns from x0 and y0 and
 * trust those records, so a change to a word must reach them before the next query.
 */
#include "bit_board.h"

#include <algorithm>
#include <cstring>

#include "bit_board_columns.h"

namespace {

// Gives the board empty buffers of its rows and words.
void allocate(BitBoard* b) {
    // One store holds both buffers and both OR arrays: 19 rows of 5 words make an area of 95,
    // hence 2 * 95 + 2 * 5 = 200 words. The pointers set below point into the stores, so resizing
    // a store without setting them again leaves them dangling.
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

// Recomputes column w's first and last live row and the OR of its words,
// knowing that its live cells lie within rows r0..r1.
void rescan_column(BitBoard* b, int w, int r0, int r1) {
    const uint64_t* column = column_of(b->cells, *b, w);
    // If no word is live, first runs to r1 + 1 and the second loop stops at once, which leaves
    // first > last and the empty record 1, 0, 0. The OR has to be made anew, since the bit of a
    // removed cell may still be set in another row.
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

}  // namespace

void board_reserve(BitBoard* b, PlaneRegion need) {
    const int64_t column_x0 = column0(*b);
    if (!board_empty(*b)) {
        // The region asked for is widened by the live cells, so that a regrown board holds both.
        need.r0 = std::min(need.r0, b->y0 + b->live_r0);
        need.r1 = std::max(need.r1, b->y0 + b->live_r1);
        need.w0 = std::min(need.w0, column_x0 + b->live_w0);
        need.w1 = std::max(need.w1, column_x0 + b->live_w1);
    }
    // Enough room means ROW_MARGIN rows and two whole columns free at each side: with 5 words only
    // column 2 passes. Returning here leaves the buffers and the origin as they are.
    if (b->rows > 0 && need.r0 - b->y0 >= ROW_MARGIN && need.r1 - b->y0 <= b->rows - 1 - ROW_MARGIN &&
        need.w0 - column_x0 >= 2 && need.w1 - column_x0 <= b->words - 3) {
        return;
    }
    // Room to grow in every direction, so that a pattern that keeps growing
    // regrows a logarithmic number of times.
    const int64_t height = need.r1 - need.r0 + 1;
    const int64_t width = need.w1 - need.w0 + 1;
    // A region of 3 rows and 1 column gets 8 rows and 2 columns at each side, so 19 rows of 5
    // words; one of 100 rows gets 33 at each side, so 166.
    const int64_t pad_rows = 8 + height / 4;
    const int64_t pad_columns = 2 + width / 4;
    BitBoard grown;
    grown.xphase = b->xphase;
    // The phase is kept, so old and new columns have the same borders and cells move as whole
    // words, without shifting bits.
    grown.x0 = (need.w0 - pad_columns) * 64 + b->xphase;
    grown.y0 = need.r0 - pad_rows;
    grown.rows = static_cast<int>(height + 2 * pad_rows);
    grown.words = static_cast<int>(width + 2 * pad_columns);
    allocate(&grown);
    if (!board_empty(*b)) {
        // Either offset may be negative when the live cells lay deep inside the old board. The
        // sums r + dr and w + dw are still at least the padding, because the new region covers the
        // live cells.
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
    // The box is in plane coordinates, so it needs no offset, unlike the row and column bounds
    // above.
    grown.box = b->box;
    *b = std::move(grown);
}

void rebound(BitBoard* b, int w0, int w1) {
    // Reads the column records only, not the cells. The range w0..w1 must take in every column
    // that may be live, for one outside it is not looked at.
    LiveBounds live = live_bounds_none(*b, w0, w1);
    for (int w = w0; w <= w1; ++w) {
        if (b->first[w] <= b->last[w]) live.take(w, b->first[w], b->last[w]);
    }
    set_live(b, live);
}

bool board_row_empty(const BitBoard& b, int64_t y) {
    // The row stays 64 bits wide until it has passed the bounds test, so a y far from the board is
    // not used as an index.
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
    // The OR of the column's words answers for all its rows at once. The test above has made
    // column non-negative, so / and % give the right word and bit.
    return (b.bits[column / 64] >> (column % 64) & 1) == 0;
}

// Cells come out column by column, and within a column from the top, not row by row over the whole
// board. A result of limit + 1 means that there are more than limit cells, of which out holds the
// first limit.
int board_points_in(const BitBoard& b, const CellBox& box, LivePoint* out, int limit) {
    if (board_empty(b) || box.min_x > box.max_x || box.min_y > box.max_y) return 0;
    const int64_t r0 = std::max<int64_t>(box.min_y - b.y0, b.live_r0);
    const int64_t r1 = std::min<int64_t>(box.max_y - b.y0, b.live_r1);
    // Rounding down matters left of x0: a box that ends at x0 - 1 gives column -1 and no pass of
    // the loop, where plain division would give column 0.
    const int64_t w0 = std::max<int64_t>(floor_div(box.min_x - b.x0, 64), b.live_w0);
    const int64_t w1 = std::min<int64_t>(floor_div(box.max_x - b.x0, 64), b.live_w1);
    int found = 0;
    for (int64_t w = w0; w <= w1; ++w) {
        // The bits of this column inside the box's columns.
        const int64_t left = box.min_x - b.x0 - 64 * w, right = box.max_x - b.x0 - 64 * w;
        uint64_t mask = ~uint64_t{0};
        // For a box over columns 5 to 70 from x0, word 0 keeps bits 5 to 63 and word 1, where
        // right is 6, keeps bits 0 to 6. The two conditions also keep the shift counts within 0 to
        // 63.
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
        // A single cell at x = 100 gives phase 68 - 64 = 4, and its column runs from 68 to 131
        // with the cell at bit 32. Rounding down keeps the phase within 0 to 63 for negative x
        // too.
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
            // With 19 rows and a height of 3, row 0 goes 8 rows above the first cell. The 4 spare
            // columns asked for leave at least two at each side, as board_reserve wants.
            b->y0 = need.r0 - (b->rows - height) / 2;
            b->x0 = (need.w0 - (b->words - width) / 2) * 64 + phase;
        }
    }
    // This may replace the buffers and move x0 and y0, so rows, columns and pointers are worked
    // out only after it.
    board_reserve(b, need);
    for (const LivePoint& p : points) {
        const int r = static_cast<int>(p.y - b->y0);
        // Every cell lies right of x0 now.
        const uint64_t column = static_cast<uint64_t>(p.x - b->x0);
        const int w = static_cast<int>(column / 64);
        const uint64_t bit = uint64_t{1} << (column % 64);
        column_of(b->cells, *b, w)[r] |= bit;
        // The 1 and 0 of an empty column are a mark, not rows: taking the minimum with them would
        // give first row 1 for a lone cell at row 9.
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
    // The live bounds are still those from before the new cells, moved along if the board regrew,
    // so the range joins the old live columns to the new ones.
    rebound(b, board_empty(*b) ? w0 : std::min(w0, b->live_w0), board_empty(*b) ? w1 : std::max(w1, b->live_w1));
}

void board_remove(BitBoard* b, const std::vector<LivePoint>& points) {
    if (board_empty(*b)) return;
    const int64_t column_x0 = column0(*b);
    for (const LivePoint& p : points) {
        const int64_t r = p.y - b->y0;
        const int64_t w = floor_div(p.x - b->xphase, 64) - column_x0;
        // Points outside the live bounds hold no live cell, and some would index outside the
        // buffer.
        if (r < b->live_r0 || r > b->live_r1 || w < b->live_w0 || w > b->live_w1) continue;
        const int64_t column = p.x - b->x0;
        column_of(b->cells, *b, static_cast<int>(w))[r] &= ~(uint64_t{1} << (column % 64));
    }
    // Columns are rescanned once, after all points are cleared. Removal can only narrow a column,
    // so its old first and last rows still enclose what is left.
    for (int w = b->live_w0; w <= b->live_w1; ++w) {
        if (b->first[w] <= b->last[w]) rescan_column(b, w, b->first[w], b->last[w]);
    }
    rebound(b, b->live_w0, b->live_w1);
}

void board_points(const BitBoard& b, std::vector<LivePoint>* out) {
    // Rows are the outer loop, though columns lie together in memory, because the cells are to
    // come out row by row and from left to right.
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
    // Row i of the result is the box's row i, with the box's left edge at bit 0. A box of exactly
    // 64 columns or max_rows rows still fits.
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
        // With left = 100, w is 1 and shift is 36: bits 36 to 63 of this column become 0 to 27,
        // and the next column's low bits start at 28. A shift of 0 has no next column, which also
        // avoids a shift by 64.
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
    // The spare buffer is wiped by its own records, and its bounds are emptied below, so that
    // board_add finds the board blank and may place the kept buffers anew.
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
        // The old s->bits stay as they are here; board_matches returns for an empty board before
        // it reads them.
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
    // Equal ORs do not settle it: rows 01, 10 and rows 10, 01 both give 11, so the words
    // themselves are compared.
    for (int i = 0; i < s.width; ++i) {
        if (std::memcmp(s.words.data() + static_cast<size_t>(i) * s.height,
                        column_of(b.cells, b, b.live_w0 + i) + b.live_r0,
                        sizeof(uint64_t) * s.height) != 0) {
            return false;
        }
    }
    return true;
}
