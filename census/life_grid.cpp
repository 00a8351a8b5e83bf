#include "life_grid.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <bit>

#include "life_words.h"

namespace {

// Empty cells kept around the live part when the board is laid out again: a
// glider then runs 64 generations before the board must follow it.
constexpr int64_t GRID_MARGIN = 16;

// Re-lays the board over `box` plus the margin and sets the cells of points.
void grid_layout(LifeGrid* grid, const CellBox& box, const std::vector<LivePoint>& points) {
    grid->x0 = box.min_x - GRID_MARGIN;
    grid->y0 = box.min_y - GRID_MARGIN;
    const int64_t width = box.max_x - box.min_x + 1 + 2 * GRID_MARGIN;
    grid->words = static_cast<int32_t>((width + 63) / 64);
    grid->rows = static_cast<int32_t>(box.max_y - box.min_y + 1 + 2 * GRID_MARGIN);
    const size_t size = static_cast<size_t>(grid->words) * static_cast<size_t>(grid->rows);
    grid->cells.assign(size, 0);
    grid->spare.assign(size, 0);
    const size_t rows = grid->words > 1 ? static_cast<size_t>(grid->rows) : 0;
    grid->first_word.assign(rows, INT32_MAX);
    grid->last_word.assign(rows, -1);
    grid->next_first.assign(rows, INT32_MAX);
    grid->next_last.assign(rows, -1);
    for (const LivePoint& p : points) {
        const int64_t cx = p.x - grid->x0;
        const size_t r = static_cast<size_t>(p.y - grid->y0);
        const int32_t w = static_cast<int32_t>(cx / 64);
        grid->cells[r * static_cast<size_t>(grid->words) + static_cast<size_t>(w)] |= uint64_t{1} << (cx % 64);
        if (rows != 0) {
            grid->first_word[r] = std::min(grid->first_word[r], w);
            grid->last_word[r] = std::max(grid->last_word[r], w);
        }
    }
}

// The clones are chosen by an ifunc resolver that runs before the thread
// sanitizer's runtime is up, which crashes such a build at start; it counts
// with the portable popcount instead.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define GRID_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define GRID_CLONES
#endif

// Exact live box and population over rows r0..r1 and words w0..w1, outside
// of which the board holds no live cell. A popcount instruction where the
// processor has one: the census measures the board after every step.
GRID_CLONES void grid_measure(LifeGrid* grid, int32_t r0, int32_t r1, int32_t w0, int32_t w1) {
    int64_t population = 0;
    int32_t first_r = r1 + 1, last_r = r0 - 1, first_w = w1 + 1, last_w = w0 - 1;
    uint64_t first_bits = 0, last_bits = 0;  // OR of the words of columns first_w, last_w
    for (int32_t r = r0; r <= r1; ++r) {
        const uint64_t* row = &grid->cells[static_cast<size_t>(r) * static_cast<size_t>(grid->words)];
        for (int32_t w = w0; w <= w1; ++w) {
            if (row[w] == 0) continue;
            population += __builtin_popcountll(row[w]);
            first_r = std::min(first_r, r);
            last_r = r;
            if (w < first_w) first_w = w, first_bits = 0;
            if (w == first_w) first_bits |= row[w];
            if (w > last_w) last_w = w, last_bits = 0;
            if (w == last_w) last_bits |= row[w];
        }
    }
    grid->population = population;
    if (population == 0) {
        grid->live = EMPTY_BOX;
        return;
    }
    grid->live = {grid->x0 + 64 * int64_t{first_w} + std::countr_zero(first_bits), grid->y0 + first_r,
                  grid->x0 + 64 * int64_t{last_w} + 63 - std::countl_zero(last_bits), grid->y0 + last_r};
}

}  // namespace

void grid_fill(LifeGrid* grid, const std::vector<LivePoint>& points) {
    CellBox box = EMPTY_BOX;
    for (const LivePoint& p : points) box = box_union(box, {p.x, p.y, p.x, p.y});
    if (box_empty(box)) box = {0, 0, 0, 0};
    grid_layout(grid, box, points);
    grid_measure(grid, 0, grid->rows - 1, 0, grid->words - 1);
}

void grid_points(const LifeGrid& grid, std::vector<LivePoint>* out) {
    if (grid.population == 0) return;
    const int32_t r0 = static_cast<int32_t>(grid.live.min_y - grid.y0);
    const int32_t r1 = static_cast<int32_t>(grid.live.max_y - grid.y0);
    const int32_t w0 = static_cast<int32_t>((grid.live.min_x - grid.x0) / 64);
    const int32_t w1 = static_cast<int32_t>((grid.live.max_x - grid.x0) / 64);
    for (int32_t r = r0; r <= r1; ++r) {
        const uint64_t* row = &grid.cells[static_cast<size_t>(r) * static_cast<size_t>(grid.words)];
        for (int32_t w = w0; w <= w1; ++w) {
            for (uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
                out->push_back({grid.x0 + 64 * int64_t{w} + std::countr_zero(bits), grid.y0 + r});
            }
        }
    }
}

namespace {

// The live box and population of the next generation as grid_step_wide
// builds it, word by word.
struct Measure {
    int64_t population = 0;
    int32_t first_r = INT32_MAX, last_r = -1, first_w = INT32_MAX, last_w = -1;
    uint64_t first_bits = 0, last_bits = 0;  // OR of the words of columns first_w, last_w
};

// Rows r0..r1, words w0..w1 of the next generation of a board more than one
// word wide into `next`, measured on the way. The rule is the board
// engine's word kernel. The cell of word w at bit i has its left neighbour
// at bit i of the row shifted left by one (bit 63 of word w - 1 coming in at
// bit 0): the west word life_next takes; the east word likewise. Every cell
// outside the live box is dead: words outside the board read as 0, and a
// word whose nine words around are all 0 stays 0 (next is all zero), so the
// empty stretches of a sparse board are skipped. Rows r0 - 1 and r1 + 1 are
// on the board.
GRID_CLONES void grid_step_wide(const LifeGrid& grid, int32_t r0, int32_t r1, int32_t w0, int32_t w1,
                                uint64_t* next, int32_t* next_first, int32_t* next_last, Measure* m) {
    // The window holds every cell that can be live next, and the words
    // beside it are dead: one or two words across, it is a strip alone,
    // stepped as one 64- or 128-bit word a row.
    if (w1 - w0 <= 1) {
        const size_t words = static_cast<size_t>(grid.words);
        const uint64_t* cells = grid.cells.data();
        const bool two = w1 > w0;
        typedef unsigned __int128 Strip;
        auto strip = [&](int32_t r) -> Strip {
            const uint64_t* row = cells + static_cast<size_t>(r) * words + static_cast<size_t>(w0);
            return two ? static_cast<Strip>(row[1]) << 64 | row[0] : row[0];
        };
        Strip a = strip(r0 - 1), b = strip(r0), c;
        for (int32_t r = r0; r <= r1; ++r, a = b, b = c) {
            c = strip(r + 1);
            if ((a | b | c) == 0) continue;
            Strip v;
            life_next_alone(&v, a, b, c);
            if (v == 0) continue;
            uint64_t* out = next + static_cast<size_t>(r) * words + static_cast<size_t>(w0);
            const uint64_t lo = static_cast<uint64_t>(v), hi = static_cast<uint64_t>(v >> 64);
            out[0] = lo;
            if (two) out[1] = hi;
            m->population += __builtin_popcountll(lo) + __builtin_popcountll(hi);
            m->first_r = std::min(m->first_r, r);
            m->last_r = r;
            const int32_t first = lo != 0 ? w0 : w0 + 1, last = hi != 0 ? w0 + 1 : w0;
            next_first[r] = first;
            next_last[r] = last;
            if (first < m->first_w) m->first_w = first, m->first_bits = 0;
            if (first == m->first_w) m->first_bits |= first == w0 ? lo : hi;
            if (last > m->last_w) m->last_w = last, m->last_bits = 0;
            if (last == m->last_w) m->last_bits |= last == w0 ? lo : hi;
        }
        return;
    }
    const size_t words = static_cast<size_t>(grid.words);
    const uint64_t* cells = grid.cells.data();
    const int32_t last_word = grid.words - 1;
    const int32_t* first_word = grid.first_word.data();
    const int32_t* last_word_of = grid.last_word.data();
    for (int32_t r = r0; r <= r1; ++r) {
        // Only the words next to a live word of the three rows can be live.
        const int32_t lo = std::max(w0, std::min({first_word[r - 1], first_word[r], first_word[r + 1]}) - 1);
        const int32_t hi = std::min(w1, std::max({last_word_of[r - 1], last_word_of[r], last_word_of[r + 1]}) + 1);
        if (lo > hi) continue;
        const uint64_t* a = cells + static_cast<size_t>(r - 1) * words;
        const uint64_t* b = cells + static_cast<size_t>(r) * words;
        const uint64_t* c = cells + static_cast<size_t>(r + 1) * words;
        uint64_t* out = next + static_cast<size_t>(r) * words;
        // Words w - 1, w and w + 1 of the three rows.
        uint64_t al = lo > 0 ? a[lo - 1] : 0, bl = lo > 0 ? b[lo - 1] : 0, cl = lo > 0 ? c[lo - 1] : 0;
        uint64_t am = a[lo], bm = b[lo], cm = c[lo];
        int64_t population = 0;
        int32_t row_first = INT32_MAX, row_last = -1;
        for (int32_t w = lo; w <= hi; ++w) {
            const bool edge = w == last_word;
            const uint64_t ae = edge ? 0 : a[w + 1], be = edge ? 0 : b[w + 1], ce = edge ? 0 : c[w + 1];
            if ((al | bl | cl | am | bm | cm | ae | be | ce) != 0) {
                uint64_t v;
                life_next(&v, (am << 1) | (al >> 63), am, (am >> 1) | (ae << 63), (bm << 1) | (bl >> 63), bm,
                          (bm >> 1) | (be << 63), (cm << 1) | (cl >> 63), cm, (cm >> 1) | (ce << 63));
                if (v != 0) {
                    out[w] = v;
                    population += __builtin_popcountll(v);
                    row_first = std::min(row_first, w);
                    row_last = w;
                    if (w < m->first_w) m->first_w = w, m->first_bits = 0;
                    if (w == m->first_w) m->first_bits |= v;
                    if (w > m->last_w) m->last_w = w, m->last_bits = 0;
                    if (w == m->last_w) m->last_bits |= v;
                }
            }
            al = am, bl = bm, cl = cm;
            am = ae, bm = be, cm = ce;
        }
        next_first[r] = row_first;
        next_last[r] = row_last;
        if (population != 0) {
            m->population += population;
            m->first_r = std::min(m->first_r, r);
            m->last_r = r;
        }
    }
}

}  // namespace

void grid_step(LifeGrid* grid) {
    if (grid->population == 0) return;
    // Births reach one cell beyond the live box; the board must hold that
    // ring, and a dead row beyond it above and below, read as neighbours.
    const CellBox& live = grid->live;
    if (live.min_x - 1 < grid->x0 || live.min_y - 2 < grid->y0 ||
        live.max_x + 1 >= grid->x0 + 64 * int64_t{grid->words} || live.max_y + 2 >= grid->y0 + grid->rows) {
        std::vector<LivePoint> points;
        grid_points(*grid, &points);
        grid_layout(grid, live, points);
    }
    const int32_t r0 = static_cast<int32_t>(live.min_y - 1 - grid->y0);
    const int32_t r1 = static_cast<int32_t>(live.max_y + 1 - grid->y0);
    const int32_t w0 = static_cast<int32_t>((live.min_x - 1 - grid->x0) / 64);
    const int32_t w1 = static_cast<int32_t>((live.max_x + 1 - grid->x0) / 64);
    const size_t words = static_cast<size_t>(grid->words);
    // The old generation lies in rows r0 + 1 .. r1 - 1 of words w0..w1:
    // clearing them after the step leaves the buffer all zero for the next.
    const int32_t live_r0 = r0 + 1, live_r1 = r1 - 1;
    if (words == 1) {
        // One word a row: a column of words alone, stepped four rows at a
        // time.
        life_column_alone(grid->cells.data(), grid->spare.data(), r0, r1);
        std::fill_n(&grid->cells[static_cast<size_t>(live_r0)], live_r1 - live_r0 + 1, 0);
        grid->cells.swap(grid->spare);
        grid_measure(grid, r0, r1, w0, w1);
        return;
    }
    Measure m;
    // Rows skipped, or stepped to nothing, have no live word next.
    std::fill(grid->next_first.begin() + r0, grid->next_first.begin() + r1 + 1, INT32_MAX);
    std::fill(grid->next_last.begin() + r0, grid->next_last.begin() + r1 + 1, -1);
    grid_step_wide(*grid, r0, r1, w0, w1, grid->spare.data(), grid->next_first.data(), grid->next_last.data(), &m);
    for (int32_t r = live_r0; r <= live_r1; ++r) {
        const int32_t first = grid->first_word[static_cast<size_t>(r)], last = grid->last_word[static_cast<size_t>(r)];
        if (first <= last) std::fill_n(&grid->cells[static_cast<size_t>(r) * words + static_cast<size_t>(first)], last - first + 1, 0);
    }
    // Rows r0..r1 hold the new generation; the rest are empty in both.
    std::copy(grid->next_first.begin() + r0, grid->next_first.begin() + r1 + 1, grid->first_word.begin() + r0);
    std::copy(grid->next_last.begin() + r0, grid->next_last.begin() + r1 + 1, grid->last_word.begin() + r0);
    grid->cells.swap(grid->spare);
    grid->population = m.population;
    if (m.population == 0) {
        grid->live = EMPTY_BOX;
        return;
    }
    grid->live = {grid->x0 + 64 * int64_t{m.first_w} + std::countr_zero(m.first_bits), grid->y0 + m.first_r,
                  grid->x0 + 64 * int64_t{m.last_w} + 63 - std::countl_zero(m.last_bits), grid->y0 + m.last_r};
}
