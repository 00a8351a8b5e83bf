#include "glider_cycle.h"

#include <array>
#include <cstdlib>

namespace {

using Picture = std::array<std::array<int, 5>, 5>;  // cells in a 5 x 5 window

// One generation of B3/S23 inside the window (the glider never reaches its border).
Picture step(const Picture& p) {
    Picture q{};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && y + dy >= 0 && y + dy < 5 && x + dx >= 0 &&
                        x + dx < 5)
                        count += p[y + dy][x + dx];
            q[y][x] = count == 3 || (count == 2 && p[y][x] == 1) ? 1 : 0;
        }
    }
    return q;
}

struct Boxed {
    uint16_t picture;
    int x, y;  // top-left corner of the box in the window
};

Boxed box_of(const Picture& p) {
    int x0 = 5, y0 = 5, x1 = -1, y1 = -1;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (p[y][x] != 0) {
                x0 = x < x0 ? x : x0, y0 = y < y0 ? y : y0;
                x1 = x > x1 ? x : x1, y1 = y > y1 ? y : y1;
            }
    // Every phase of a glider fills a 3 x 3 box; the table is wrong otherwise.
    if (x1 - x0 != 2 || y1 - y0 != 2) abort();
    uint16_t picture = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (p[y0 + y][x0 + x] != 0) picture |= static_cast<uint16_t>(1u << (3 * y + x));
    return Boxed{picture, x0, y0};
}

struct Table {
    GliderPhase phase[GLIDER_PHASES];
};

// Runs the glider ".*!..*!***!" (flying down and right) and its mirror images
// through one cycle each, so the table cannot disagree with the rule.
Table build() {
    Table t{};
    const int base[5][2] = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    const int directions[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int d = 0; d < 4; ++d) {
        const int sx = directions[d][0], sy = directions[d][1];
        Picture p{};
        for (const auto& c : base) p[1 + (sy > 0 ? c[1] : 2 - c[1])][1 + (sx > 0 ? c[0] : 2 - c[0])] = 1;
        for (int i = 0; i < 4; ++i) {
            const Boxed now = box_of(p);
            Picture later = step(p);
            const Boxed then = box_of(later);
            const int dx = then.x - now.x, dy = then.y - now.y;
            if ((dx != 0 && dx != sx) || (dy != 0 && dy != sy)) abort();
            // Re-centre the window so the glider never nears its border.
            Picture centred{};
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) centred[1 + y][1 + x] = later[then.y + y][then.x + x];
            t.phase[4 * d + i] = GliderPhase{now.picture, static_cast<int8_t>(sx),
                                             static_cast<int8_t>(sy),
                                             static_cast<uint8_t>(4 * d + (i + 1) % 4),
                                             static_cast<int8_t>(dx), static_cast<int8_t>(dy)};
            p = centred;
        }
        // Four generations bring the glider back to its first picture.
        if (box_of(p).picture != t.phase[4 * d].picture) abort();
    }
    return t;
}

}  // namespace

const GliderPhase* glider_phases() {
    static const Table table = build();
    return table.phase;
}

int glider_phase_of(uint16_t picture) {
    const GliderPhase* phases = glider_phases();
    for (int i = 0; i < GLIDER_PHASES; ++i) {
        if (phases[i].picture == picture) return i;
    }
    return -1;
}
