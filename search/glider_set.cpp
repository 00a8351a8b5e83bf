/*
 * Turns gliders between two descriptions, direction with phase and place on one side and live
 * cells on the other, and answers questions of touching, independence and sameness on top of that.
 * A table of the glider's cells by direction and phase, built once by stepping Life, serves both
 * ways. Contact times come from the gliders flying alone, so they hold up to the first contact and
 * say nothing of what follows it. The canonical form takes the cells at that contact and keeps the
 * least of their eight turned pictures; reading such a form back gives gliders whose generation 0
 * is the contact.
 */
#include "glider_set.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "life_grid.h"

namespace {

using Shape = std::array<LivePoint, GLIDER_CELLS>;

constexpr auto before = [](const LivePoint& a, const LivePoint& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
};

bool same_points(const LivePoint& a, const LivePoint& b) {
    return a.x == b.x && a.y == b.y;
}

// Floor division and its remainder by 4, for negative generations too.
int64_t period_of(int64_t n) {
    // Plain division rounds towards zero, which would give negative generations a wrong phase.
    // Here n = -1 gives -(4 / 4) = -1 and so phase 3, while n = -4 gives -(7 / 4) = -1 and phase
    // 0.
    return n >= 0 ? n / 4 : -((-n + 3) / 4);
}

int32_t phase_of(int64_t n) {
    return static_cast<int32_t>(n - 4 * period_of(n));
}

// The south-east glider's cells in phases 0..3, stepped from phase 0 with
// the census's board, in place (not moved back); the other directions are
// its mirror images.
struct Shapes {
    // Indexed by direction, then phase. Phases 1 to 3 keep the drift since phase 0, so a whole
    // move of one cell each way is added only when the phase wraps round to 0.
    Shape phase[GLIDER_DIRECTIONS][4];
    Shapes() {
        std::vector<LivePoint> cells = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
        LifeGrid grid;
        for (int r = 0; r < 4; ++r) {
            std::sort(cells.begin(), cells.end(), before);
            for (int d = 0; d < GLIDER_DIRECTIONS; ++d) {
                for (int i = 0; i < GLIDER_CELLS; ++i) {
                    const LivePoint& c = cells[static_cast<size_t>(i)];
                    // The signs must agree with glider_velocity, or a mirrored glider would fly
                    // against its own shape.
                    phase[d][r][static_cast<size_t>(i)] =
                        LivePoint{d == 1 || d == 2 ? -c.x : c.x, d >= 2 ? -c.y : c.y};
                }
                Shape& shape = phase[d][r];
                // Negating a coordinate reverses its order, so each mirrored shape is sorted
                // again; glider_of_cells compares shapes cell by cell and relies on it.
                std::sort(shape.begin(), shape.end(), before);
            }
            grid_fill(&grid, cells);
            grid_step(&grid);
            cells.clear();
            grid_points(grid, &cells);
        }
    }
};

const Shapes& shapes() {
    static const Shapes table;
    return table;
}

// Whether two cells sets have cells at most 2 apart in x and in y.
bool cells_touch(const std::vector<LivePoint>& a, const std::vector<LivePoint>& b) {
    for (const LivePoint& p : a) {
        for (const LivePoint& q : b) {
            // At 2 apart two live cells share a neighbour, so the next generation can already
            // depend on both; farther apart no cell sees both.
            if (std::llabs(p.x - q.x) <= 2 && std::llabs(p.y - q.y) <= 2) return true;
        }
    }
    return false;
}

bool gliders_touch_at(const Glider& a, const Glider& b, int64_t t, std::vector<LivePoint>* ca,
                      std::vector<LivePoint>* cb) {
    ca->clear();
    cb->clear();
    glider_cells(a, t, ca);
    glider_cells(b, t, cb);
    return cells_touch(*ca, *cb);
}

// The generations t at which one coordinate of b less a, r + w t / 4, is
// within `reach`, as [*lo, *hi]; w is -2, 0 or 2.
bool window_of(int64_t r, int64_t w, int64_t reach, int64_t* lo, int64_t* hi) {
    // The offset never changes here, so it allows either every generation or none, and the bounds
    // stay as they are.
    if (w == 0) {
        if (std::llabs(r) > reach) return false;
        return true;
    }
    // |r + w t / 4| <= reach, w = +-2: t between 2 (-reach - r) / w' and 2 (reach - r) / w'.
    const int64_t s = w > 0 ? 1 : -1;
    // With r = 20, w = -2 and reach = 12, a is 64 and b is 16: the offset is 12 at generation 16
    // and -12 at 64. The ends swap with the sign of w, hence the min and max below, which also
    // intersect with the window already found.
    const int64_t a = 2 * s * (-reach - r), b = 2 * s * (reach - r);
    *lo = std::max(*lo, std::min(a, b));
    *hi = std::min(*hi, std::max(a, b));
    return *lo <= *hi;
}

void sorted_unique(std::vector<LivePoint>* cells) {
    std::sort(cells->begin(), cells->end(), before);
    cells->erase(std::unique(cells->begin(), cells->end(), same_points), cells->end());
}

}  // namespace

LivePoint glider_velocity(int32_t direction) {
    return LivePoint{direction == 1 || direction == 2 ? -1 : 1, direction >= 2 ? -1 : 1};
}

void glider_cells(const Glider& glider, int64_t t, std::vector<LivePoint>* out) {
    // Phase 3 at t = 2 gives n = 5: one whole period, so one cell each way, and shape phase 1. The
    // cells are appended, so a caller wanting this glider alone clears the vector first.
    const int64_t n = t + glider.phase;
    const int64_t m = period_of(n);
    const LivePoint v = glider_velocity(glider.direction);
    for (const LivePoint& c : shapes().phase[glider.direction][phase_of(n)]) {
        out->push_back(LivePoint{c.x + m * v.x + glider.x, c.y + m * v.y + glider.y});
    }
}

Glider glider_shifted(const Glider& glider, int64_t t) {
    const int64_t n = t + glider.phase;
    const int64_t m = period_of(n);
    const LivePoint v = glider_velocity(glider.direction);
    // Generation 0 of the result is generation t of the given glider, with the phase brought back
    // into 0..3.
    return Glider{glider.direction, phase_of(n), glider.x + m * v.x, glider.y + m * v.y};
}

int64_t glider_contact(const Glider& a, const Glider& b) {
    std::vector<LivePoint> ca, cb;
    if (a.direction == b.direction) {
        // Gliders of one direction keep their offset and repeat together every 4 generations, so
        // four generations settle all of time.
        for (int t = 0; t < 4; ++t) {
            if (gliders_touch_at(a, b, t, &ca, &cb)) return CONTACT_ALWAYS;
        }
        return CONTACT_NEVER;
    }
    // A glider's cells lie within 3 of its place moved by its periods so far,
    // so two gliders touch only where their places come within 2 + 3 + 3 + 2.
    const LivePoint va = glider_velocity(a.direction), vb = glider_velocity(b.direction);
    // The sum is 10; the spare 2 more than cover the fraction of a cell that the division by 4
    // below drops from the phases.
    const int64_t reach = 12;
    // Different directions differ in at least one coordinate, so at least one call of window_of
    // replaces these far bounds. A window spans 4 * reach = 48 generations at most, which keeps
    // the scan below short.
    int64_t lo = INT64_MIN / 4, hi = INT64_MAX / 4;
    const int64_t rx = b.x - a.x + (vb.x * b.phase - va.x * a.phase) / 4;
    const int64_t ry = b.y - a.y + (vb.y * b.phase - va.y * a.phase) / 4;
    if (!window_of(rx, vb.x - va.x, reach, &lo, &hi) || !window_of(ry, vb.y - va.y, reach, &lo, &hi)) {
        return CONTACT_NEVER;
    }
    for (int64_t t = lo; t <= hi; ++t) {
        // Scanning upwards makes the first hit the earliest contact; it may well be negative.
        if (gliders_touch_at(a, b, t, &ca, &cb)) return t;
    }
    return CONTACT_NEVER;
}

bool gliders_fly_apart(const GliderSet& same_direction) {
    bool touch = false;
    for (size_t i = 0; i < same_direction.size() && !touch; ++i) {
        for (size_t j = i + 1; j < same_direction.size() && !touch; ++j) {
            touch = glider_contact(same_direction[i], same_direction[j]) != CONTACT_NEVER;
        }
    }
    // Touching alone does not rule a group out: neighbours within 2 cells may still leave each
    // other unchanged, which the steps below test.
    if (!touch) return true;
    // Flying together, they come back to their cells of generation 0 moved
    // every 4 generations: one period decides every generation.
    std::vector<LivePoint> now, next, stepped;
    LifeGrid grid;
    for (int64_t t = 0; t < 4; ++t) {
        now.clear();
        next.clear();
        for (const Glider& g : same_direction) {
            glider_cells(g, t, &now);
            glider_cells(g, t + 1, &next);
        }
        const size_t cells = now.size();
        sorted_unique(&now);
        // Gliders sharing a cell are not so many gliders.
        if (now.size() != cells) return false;
        sorted_unique(&next);
        // Each step starts from the cells of gliders flying alone, not from the last result; as
        // every earlier step had to match, the two are the same.
        grid_fill(&grid, now);
        grid_step(&grid);
        stepped.clear();
        grid_points(grid, &stepped);
        sorted_unique(&stepped);
        if (!std::equal(stepped.begin(), stepped.end(), next.begin(), next.end(), same_points)) return false;
    }
    return true;
}

int64_t glider_set_first_contact(const GliderSet& set) {
    int64_t first = CONTACT_NEVER;
    for (size_t i = 0; i < set.size(); ++i) {
        for (size_t j = i + 1; j < set.size(); ++j) {
            // Gliders of one direction are left to gliders_fly_apart; their CONTACT_ALWAYS is no
            // generation and must not enter the minimum.
            if (set[i].direction == set[j].direction) continue;
            first = std::min(first, glider_contact(set[i], set[j]));
        }
    }
    return first;
}

bool glider_set_from_afar(const GliderSet& set, int64_t from) {
    // A contact exactly at `from` is still allowed.
    if (glider_set_first_contact(set) < from) return false;
    for (int32_t d = 0; d < GLIDER_DIRECTIONS; ++d) {
        GliderSet group;
        for (const Glider& g : set) {
            if (g.direction == d) group.push_back(g);
        }
        if (group.size() >= 2 && !gliders_fly_apart(group)) return false;
    }
    return true;
}

GliderForm glider_set_form(const GliderSet& set) {
    int64_t contact = glider_set_first_contact(set);
    // Without a contact nothing fixes the time, so the form is taken at generation 0 and may
    // differ for the same set shifted in time.
    if (contact == CONTACT_NEVER) contact = 0;
    std::vector<std::vector<LivePoint>> cells(set.size());
    for (size_t i = 0; i < set.size(); ++i) glider_cells(set[i], contact, &cells[i]);
    GliderForm best, candidate;
    std::vector<std::vector<LivePoint>> turned(set.size());
    for (int t = 0; t < 8; ++t) {
        int64_t min_x = INT64_MAX, min_y = INT64_MAX;
        for (size_t i = 0; i < set.size(); ++i) {
            // The sort of the gliders below loses which index was whose, so every turn refills
            // from `cells`, which stays untouched.
            turned[i].clear();
            for (const LivePoint& p : cells[i]) {
                const LivePoint q = symmetry_point(p, t);
                min_x = std::min(min_x, q.x);
                min_y = std::min(min_y, q.y);
                turned[i].push_back(q);
            }
        }
        for (std::vector<LivePoint>& glider : turned) {
            // One corner is taken over all gliders, so their places relative to each other survive
            // the move to 0, 0.
            for (LivePoint& p : glider) p = LivePoint{p.x - min_x, p.y - min_y};
            std::sort(glider.begin(), glider.end(), before);
        }
        // Sorting whole gliders makes the form independent of their order in the set while keeping
        // each glider's cells together, as glider_set_of_form needs.
        std::sort(turned.begin(), turned.end(), [](const auto& a, const auto& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), before);
        });
        candidate.clear();
        for (const std::vector<LivePoint>& glider : turned) candidate.insert(candidate.end(), glider.begin(), glider.end());
        // The first turn is taken unconditionally: `best` starts empty, and an empty form is less
        // than any other.
        if (t == 0 || glider_form_less(candidate, best)) best.swap(candidate);
    }
    return best;
}

bool glider_form_less(const GliderForm& a, const GliderForm& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), before);
}

GliderSet glider_set_of_form(const GliderForm& form) {
    GliderSet set;
    for (size_t i = 0; i + GLIDER_CELLS <= form.size(); i += GLIDER_CELLS) {
        Glider g;
        const std::vector<LivePoint> cells(form.begin() + static_cast<std::ptrdiff_t>(i),
                                           form.begin() + static_cast<std::ptrdiff_t>(i + GLIDER_CELLS));
        // A run of cells that is no glider is skipped, so the set can come out smaller than the
        // form suggests.
        if (glider_of_cells(cells, &g)) set.push_back(g);
    }
    return set;
}

CollisionKey glider_form_key(const GliderForm& form) {
    return points_key(form);
}

bool glider_of_cells(const std::vector<LivePoint>& cells, Glider* out) {
    if (cells.size() != GLIDER_CELLS) return false;
    std::vector<LivePoint> given = cells;
    std::sort(given.begin(), given.end(), before);
    for (int32_t d = 0; d < GLIDER_DIRECTIONS; ++d) {
        for (int32_t r = 0; r < 4; ++r) {
            // For sorted cells starting (10, 7), (11, 5) and phase 0 south-east starting (0, 2),
            // (1, 0), the move is (10, 5) at both; one cell that disagrees rejects the shape.
            const Shape& shape = shapes().phase[d][r];
            // Both sorted alike: the same shape differs by one move throughout.
            const int64_t dx = given[0].x - shape[0].x, dy = given[0].y - shape[0].y;
            bool same = true;
            for (size_t i = 1; i < GLIDER_CELLS && same; ++i) {
                same = given[i].x - shape[i].x == dx && given[i].y - shape[i].y == dy;
            }
            if (same) {
                *out = Glider{d, r, dx, dy};
                return true;
            }
        }
    }
    // *out is left as it was when no shape fits.
    return false;
}
