#include "glider_collisions.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "life_grid.h"
#include "tiles_evolve.h"

namespace {

constexpr auto before = [](const LivePoint& a, const LivePoint& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
};

bool same_points(const LivePoint& a, const LivePoint& b) {
    return a.x == b.x && a.y == b.y;
}

void sorted_unique(std::vector<LivePoint>* cells) {
    std::sort(cells->begin(), cells->end(), before);
    cells->erase(std::unique(cells->begin(), cells->end(), same_points), cells->end());
}

bool same_cells(const std::vector<LivePoint>& a, const std::vector<LivePoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_points);
}

// The cells `generations` on, by the fast engine or, where it declines,
// by stepping a board; distinct and sorted.
void evolve_cells(std::vector<LivePoint>* cells, int64_t generations) {
    std::vector<LivePoint> start = *cells;
    if (generations <= 0 || cells->empty()) {
        sorted_unique(cells);
        return;
    }
    if (generations > INT32_MAX || !tiles_evolve_points(cells, static_cast<int32_t>(generations))) {
        LifeGrid grid;
        grid_fill(&grid, start);
        for (int64_t g = 0; g < generations; ++g) grid_step(&grid);
        cells->clear();
        grid_points(grid, cells);
    }
    sorted_unique(cells);
}

void free_cells(const GliderSet& set, int64_t t, std::vector<LivePoint>* out) {
    for (const Glider& g : set) glider_cells(g, t, out);
}

// A glider as a hashable word: direction, phase and place at generation 0.
struct GliderId {
    int32_t direction, phase;
    int64_t x, y;
    friend bool operator==(const GliderId&, const GliderId&) = default;
};

struct GliderIdHash {
    size_t operator()(const GliderId& g) const {
        uint64_t h = static_cast<uint64_t>(g.x) * 0x9e3779b97f4a7c15ULL;
        h ^= static_cast<uint64_t>(g.y) * 0xc2b2ae3d27d4eb4fULL + static_cast<uint64_t>(g.direction * 4 + g.phase);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// A position near the origin as one word: x and y each biased by 2^31.
constexpr int64_t BIAS = int64_t{1} << 31;

uint64_t position_word(int64_t x, int64_t y) {
    return static_cast<uint64_t>(x + BIAS) << 32 | static_cast<uint64_t>(y + BIAS);
}

LivePoint word_position(uint64_t word) {
    return LivePoint{static_cast<int64_t>(word >> 32) - BIAS, static_cast<int64_t>(word & 0xffffffffULL) - BIAS};
}

// The positions within 2 of a cell, in x and in y: where a glider cell
// touches the cells.
std::unordered_set<uint64_t> near_positions(const std::vector<LivePoint>& cells) {
    std::unordered_set<uint64_t> near;
    for (const LivePoint& c : cells) {
        for (int64_t dy = -2; dy <= 2; ++dy) {
            for (int64_t dx = -2; dx <= 2; ++dx) near.insert(position_word(c.x + dx, c.y + dy));
        }
    }
    return near;
}

// Whether the two gliders, if they are of one direction, fly apart; else
// whether they touch no earlier than generation 0. *contact gets their
// first contact.
bool pair_allowed(const Glider& a, const Glider& b, int64_t* contact) {
    *contact = glider_contact(a, b);
    if (a.direction == b.direction) return *contact == CONTACT_NEVER || gliders_fly_apart({a, b});
    return *contact >= 0;
}

}  // namespace

GliderClass glider_class_of(const GliderSet& set) {
    GliderClass c;
    c.form = glider_set_form(set);
    c.set = glider_set_of_form(c.form);
    c.key = glider_form_key(c.form);
    return c;
}

std::vector<GliderClass> glider_pairs() {
    // The first glider stands fixed, south-east, phase 0 at the origin: the
    // symmetries turn any pair so, and a time shift of 4 moves it along its
    // own track, so first contacts at 0..3 meet every class. Those come with
    // the second glider within reach of the first there.
    const Glider first{0, 0, 0, 0};
    const int64_t reach = 14;
    std::map<GliderForm, GliderClass, decltype(&glider_form_less)> classes(&glider_form_less);
    for (int32_t d = 1; d < GLIDER_DIRECTIONS; ++d) {
        for (int32_t r = 0; r < 4; ++r) {
            for (int64_t y = -reach; y <= reach; ++y) {
                for (int64_t x = -reach; x <= reach; ++x) {
                    const Glider second{d, r, x, y};
                    const int64_t contact = glider_contact(first, second);
                    if (contact < 0 || contact > 3) continue;
                    GliderClass c = glider_class_of({first, second});
                    classes.emplace(c.form, std::move(c));
                }
            }
        }
    }
    std::vector<GliderClass> out;
    for (auto& entry : classes) out.push_back(std::move(entry.second));
    return out;
}

std::vector<LivePoint> glider_set_state(const GliderSet& set, int64_t from, int64_t to) {
    std::vector<LivePoint> cells;
    free_cells(set, from, &cells);
    sorted_unique(&cells);
    evolve_cells(&cells, to - from);
    return cells;
}

bool glider_set_alone_at(const GliderSet& set, int64_t t, const std::vector<LivePoint>& cells) {
    return same_cells(cells, glider_set_state(set, t, t));
}

bool glider_set_all_take_part(const GliderSet& set, int64_t horizon) {
    const std::vector<LivePoint> all = glider_set_state(set, 0, horizon);
    for (size_t i = 0; i < set.size(); ++i) {
        GliderSet others = set;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        // The others start no earlier than the whole set: from 0 too.
        std::vector<LivePoint> apart = glider_set_state(others, 0, horizon);
        glider_cells(set[i], horizon, &apart);
        sorted_unique(&apart);
        if (same_cells(all, apart)) return false;
    }
    return true;
}

std::vector<GliderClass> glider_thirds(const GliderClass& pair, int32_t depth, const std::atomic<bool>* stop) {
    const GliderSet& two = pair.set;
    const int64_t horizon = glider_take_part_horizon(depth);
    // The first two's evolution from their first contact, generation 0, on.
    std::vector<std::vector<LivePoint>> evolution(static_cast<size_t>(horizon) + 1);
    evolution[0].clear();
    free_cells(two, 0, &evolution[0]);
    sorted_unique(&evolution[0]);
    {
        LifeGrid grid;
        grid_fill(&grid, evolution[0]);
        for (int64_t t = 1; t <= horizon; ++t) {
            grid_step(&grid);
            grid_points(grid, &evolution[static_cast<size_t>(t)]);
            sorted_unique(&evolution[static_cast<size_t>(t)]);
        }
    }
    // Every third glider touching the evolution at 0..depth, with the first
    // generation it touches at.
    std::unordered_map<GliderId, int64_t, GliderIdHash> thirds;
    std::vector<LivePoint> cells;
    for (int64_t t = 0; t <= depth; ++t) {
        if (stop->load(std::memory_order_relaxed)) break;
        const std::unordered_set<uint64_t> near = near_positions(evolution[static_cast<size_t>(t)]);
        for (int32_t d = 0; d < GLIDER_DIRECTIONS; ++d) {
            for (int32_t r = 0; r < 4; ++r) {
                cells.clear();
                glider_cells(Glider{d, r, 0, 0}, 0, &cells);
                for (const uint64_t word : near) {
                    const LivePoint p = word_position(word);
                    for (const LivePoint& c : cells) {
                        const Glider at_t{d, r, p.x - c.x, p.y - c.y};
                        const Glider g = glider_shifted(at_t, -t);
                        thirds.emplace(GliderId{g.direction, g.phase, g.x, g.y}, t);
                    }
                }
            }
        }
    }
    std::vector<GliderClass> found;
    std::vector<LivePoint> all, apart;
    for (const auto& [id, touch] : thirds) {
        if (stop->load(std::memory_order_relaxed)) break;
        const Glider third{id.direction, id.phase, id.x, id.y};
        int64_t contact[2];
        if (!pair_allowed(two[0], third, &contact[0]) || !pair_allowed(two[1], third, &contact[1])) continue;
        // The owner: the least form of the pairs touching first.
        bool owned = true;
        for (int j = 0; j < 2 && owned; ++j) {
            if (contact[j] != 0 || two[j].direction == third.direction) continue;
            owned = !glider_form_less(glider_set_form({two[j], third}), pair.form);
        }
        if (!owned) continue;
        // The third glider flies alone until it touches the first two.
        all = evolution[static_cast<size_t>(touch)];
        glider_cells(third, touch, &all);
        sorted_unique(&all);
        evolve_cells(&all, horizon - touch);
        apart = evolution[static_cast<size_t>(horizon)];
        glider_cells(third, horizon, &apart);
        sorted_unique(&apart);
        if (same_cells(all, apart)) continue;
        bool every = true;
        for (int j = 0; j < 2 && every; ++j) {
            // Without glider j: the other with the third.
            const GliderSet others{two[1 - j], third};
            apart.clear();
            if (contact[1 - j] <= horizon) {
                apart = glider_set_state(others, 0, horizon);
            } else {
                free_cells(others, horizon, &apart);
            }
            glider_cells(two[j], horizon, &apart);
            sorted_unique(&apart);
            every = !same_cells(all, apart);
        }
        if (!every) continue;
        found.push_back(glider_class_of({two[0], two[1], third}));
    }
    // A pair that is its own mirror image meets one class from two sides.
    const auto form_less = [](const GliderClass& a, const GliderClass& b) { return glider_form_less(a.form, b.form); };
    std::sort(found.begin(), found.end(), form_less);
    found.erase(std::unique(found.begin(), found.end(),
                            [&](const GliderClass& a, const GliderClass& b) { return !form_less(a, b); }),
                found.end());
    return found;
}
