#include "glider_collisions.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <vector>

#include "glider_fixtures.h"

namespace {

using namespace glider_fixtures;

constexpr int32_t DEPTH = 6;

bool same_form(const GliderForm& a, const GliderForm& b) {
    return !glider_form_less(a, b) && !glider_form_less(b, a);
}

bool head_on(const GliderSet& pair) {
    return (pair[0].direction + 2) % GLIDER_DIRECTIONS == pair[1].direction;
}

// The classes of three at DEPTH, under every pair, counted by form.
const std::map<GliderForm, int, decltype(&glider_form_less)>& thirds_found() {
    static const auto found = [] {
        std::map<GliderForm, int, decltype(&glider_form_less)> count(&glider_form_less);
        std::atomic<bool> stop{false};
        for (const GliderClass& pair : glider_pairs()) {
            for (const GliderClass& c : glider_thirds(pair, DEPTH, &stop)) ++count[c.form];
        }
        return count;
    }();
    return found;
}

// The state `horizon` on from generation 0 by the plain step, the gliders
// as they stand at 0.
Cells plain_state(const GliderSet& set, int64_t horizon) {
    return stepped(at(set, 0), static_cast<int>(horizon));
}

// Whether every glider takes part by `horizon`, by the plain step.
bool plain_all_take_part(const GliderSet& set, int64_t horizon) {
    const Cells all = plain_state(set, horizon);
    for (size_t i = 0; i < set.size(); ++i) {
        GliderSet others = set;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        Cells apart = plain_state(others, horizon);
        for (const LivePoint& p : at(set[i], horizon)) apart.push_back(p);
        if (same(all, apart)) return false;
    }
    return true;
}

// The form found the long way: the first contact by walking every glider's
// past back generation by generation, then the least of the 8 images.
GliderForm brute_form(const GliderSet& set) {
    int64_t first = 0;
    bool touched = false;
    for (int64_t t = 40; t >= -200; --t) {
        for (size_t i = 0; i < set.size(); ++i) {
            for (size_t j = i + 1; j < set.size(); ++j) {
                if (set[i].direction != set[j].direction && touch(at(set[i], t), at(set[j], t))) {
                    first = t;
                    touched = true;
                }
            }
        }
    }
    EXPECT_TRUE(touched);
    GliderForm best;
    for (int s = 0; s < 8; ++s) {
        std::vector<Cells> gliders;
        int64_t left = INT64_MAX, top = INT64_MAX;
        for (const Glider& g : set) {
            Cells cells;
            for (const LivePoint& p : at(g, first)) cells.push_back(symmetry_point(p, s));
            for (const LivePoint& p : cells) left = std::min(left, p.x), top = std::min(top, p.y);
            gliders.push_back(cells);
        }
        for (Cells& cells : gliders) {
            for (LivePoint& p : cells) p = {p.x - left, p.y - top};
            cells = sorted(cells);
        }
        std::sort(gliders.begin(), gliders.end(), [](const Cells& a, const Cells& b) {
            return glider_form_less(a, b);
        });
        GliderForm form;
        for (const Cells& cells : gliders) form.insert(form.end(), cells.begin(), cells.end());
        if (s == 0 || glider_form_less(form, best)) best = form;
    }
    return best;
}

TEST(GliderCollisions, TwoGlidersMake71CollisionsAndThePassBys) {
    const std::vector<GliderClass> pairs = glider_pairs();
    for (const int64_t horizon : {40, 100, 619}) {
        int right = 0, head = 0, passing = 0;
        for (const GliderClass& c : pairs) {
            ASSERT_EQ(c.set.size(), 2u);
            EXPECT_EQ(glider_set_first_contact(c.set), 0);
            if (!glider_set_all_take_part(c.set, horizon)) {
                ++passing;
            } else if (head_on(c.set)) {
                ++head;
            } else {
                ++right;
            }
        }
        EXPECT_EQ(right, 38) << "horizon " << horizon;
        EXPECT_EQ(head, 33) << "horizon " << horizon;
        EXPECT_EQ(passing, static_cast<int>(pairs.size()) - 71);
    }
    EXPECT_EQ(pairs.size(), 78u);
    // Each class once, sorted.
    for (size_t i = 1; i < pairs.size(); ++i) EXPECT_TRUE(glider_form_less(pairs[i - 1].form, pairs[i].form));
}

TEST(GliderCollisions, OracleOnRandomClassesOfThree) {
    const auto& found = thirds_found();
    ASSERT_GT(found.size(), 1000u);
    std::vector<GliderForm> forms;
    for (const auto& [form, n] : found) {
        EXPECT_EQ(n, 1) << "found under two pairs";
        forms.push_back(form);
    }
    std::mt19937 rng(5);
    for (int i = 0; i < 40; ++i) {
        const GliderForm& form = forms[rng() % forms.size()];
        const GliderSet set = glider_set_of_form(form);
        ASSERT_EQ(set.size(), 3u);
        EXPECT_TRUE(same_form(brute_form(set), form)) << "form " << i;
        // Every glider's past is a glider's, and no two of different
        // directions touch there.
        for (int64_t t = 0; t > -60; --t) {
            for (const Glider& g : set) EXPECT_TRUE(same(stepped(at(g, t - 1)), at(g, t)));
        }
        EXPECT_TRUE(glider_set_from_afar(set, 0));
        const Cells state = glider_set_state(set, 0, glider_take_part_horizon(DEPTH));
        EXPECT_TRUE(same(state, plain_state(set, glider_take_part_horizon(DEPTH))));
        EXPECT_TRUE(plain_all_take_part(set, glider_take_part_horizon(DEPTH)));
    }
}

// Random third gliders beside random pairs: every set that is a collision
// of three at DEPTH by the plain step is found, once.
TEST(GliderCollisions, EveryCollisionOfThreeIsFoundOnce) {
    const std::vector<GliderClass> pairs = glider_pairs();
    const auto& found = thirds_found();
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> place(-9, 9), dir(0, 3), phase(0, 3);
    int valid = 0;
    for (int i = 0; i < 3000; ++i) {
        GliderSet set = pairs[rng() % pairs.size()].set;
        set.push_back(Glider{dir(rng), phase(rng), place(rng), place(rng)});
        const int64_t first = glider_set_first_contact(set);
        if (first == CONTACT_NEVER || !glider_set_from_afar(set, first - 1)) continue;
        GliderSet from_first;
        for (const Glider& g : set) from_first.push_back(glider_shifted(g, first));
        // A pair touching first, and the third touching what it became.
        size_t a = 0, b = 1, c = 2;
        for (const auto& [i1, i2, i3] : {std::array<size_t, 3>{0, 1, 2}, {0, 2, 1}, {1, 2, 0}}) {
            if (from_first[i1].direction != from_first[i2].direction &&
                glider_contact(from_first[i1], from_first[i2]) == 0) {
                a = i1, b = i2, c = i3;
            }
        }
        Cells pair = at(GliderSet{from_first[a], from_first[b]}, 0);
        bool touches = false;
        for (int t = 0; t <= DEPTH && !touches; ++t) {
            touches = touch(pair, at(from_first[c], t));
            pair = stepped(pair);
        }
        if (!touches || !plain_all_take_part(from_first, glider_take_part_horizon(DEPTH))) {
            EXPECT_EQ(found.count(glider_set_form(set)), 0u) << i;
            continue;
        }
        ++valid;
        EXPECT_EQ(found.count(glider_set_form(set)), 1u) << i;
    }
    EXPECT_GT(valid, 100);
}

TEST(GliderCollisions, NamedCases) {
    const std::vector<GliderClass> pairs = glider_pairs();
    std::atomic<bool> stop{false};
    int pass_by_units = 0, three_at_once = 0, before_the_pair = 0, late_strikes = 0;
    for (const GliderClass& pair : pairs) {
        const std::vector<GliderClass> thirds = glider_thirds(pair, DEPTH, &stop);
        // A third glider hitting two that would pass each other by.
        if (!glider_set_all_take_part(pair.set, 619) && !thirds.empty()) ++pass_by_units;
        for (const GliderClass& c : thirds) {
            int first_pairs = 0;
            for (size_t i = 0; i < 3; ++i) {
                for (size_t j = i + 1; j < 3; ++j) {
                    first_pairs += c.set[i].direction != c.set[j].direction &&
                                   glider_contact(c.set[i], c.set[j]) == 0;
                }
            }
            three_at_once += first_pairs == 3;
            // Touching at the depth, striking only some generations later.
            late_strikes += !glider_set_all_take_part(c.set, DEPTH + 1);
        }
    }
    EXPECT_GT(pass_by_units, 0);
    EXPECT_GT(three_at_once, 0);
    EXPECT_GT(late_strikes, 0);
    // A third glider hitting the first before the pair meets: found under
    // the pair it makes with the first, not under the pair.
    const GliderClass& pair = pairs[40];
    const int32_t depth = 24;
    const std::vector<GliderClass> own = glider_thirds(pair, depth, &stop);
    for (int64_t x = -12; x <= 12 && before_the_pair < 3; ++x) {
        for (int64_t y = -12; y <= 12 && before_the_pair < 3; ++y) {
            GliderSet set = pair.set;
            set.push_back(Glider{(pair.set[0].direction + 1) % 4, 0, x, y});
            const int64_t c = glider_contact(set[0], set[2]);
            if (c >= -2 || c < -8 || glider_contact(set[1], set[2]) <= c) continue;
            if (!glider_set_from_afar(set, c)) continue;
            GliderSet from_first;
            for (const Glider& g : set) from_first.push_back(glider_shifted(g, c));
            if (!glider_set_all_take_part(from_first, glider_take_part_horizon(depth))) continue;
            const GliderForm form = glider_set_form(set);
            for (const GliderClass& k : own) EXPECT_FALSE(same_form(k.form, form));
            const GliderClass first = glider_class_of({set[0], set[2]});
            bool under_first = false;
            for (const GliderClass& k : glider_thirds(first, depth, &stop)) under_first |= same_form(k.form, form);
            EXPECT_TRUE(under_first) << x << " " << y;
            ++before_the_pair;
        }
    }
    EXPECT_GT(before_the_pair, 0);
}

// Kickbacks: two gliders at right angles that leave one glider flying
// back. A third glider meeting that glider far from the reaction, late, is
// a collision of three: the pair made the glider it hits.
TEST(GliderCollisions, AThirdGliderMeetsTheGliderAKickbackSendsOut) {
    std::atomic<bool> stop{false};
    int kickbacks = 0, late = 0;
    const int32_t depth = 40;
    for (const GliderClass& pair : glider_pairs()) {
        Glider out;
        if (!glider_of_cells(glider_set_state(pair.set, 0, 30), &out)) continue;
        ++kickbacks;
        for (const GliderClass& c : glider_thirds(pair, depth, &stop)) {
            // Which glider is the third: the one the pair's reaction is not.
            for (size_t k = 0; k < 3; ++k) {
                GliderSet two;
                for (size_t i = 0; i < 3; ++i) {
                    if (i != k) two.push_back(c.set[i]);
                }
                if (!same_form(glider_set_form(two), pair.form)) continue;
                Cells state = at(two, 0);
                int t = 0;
                while (t <= depth && !touch(state, at(c.set[k], t))) state = stepped(state), ++t;
                late += t >= 30 && t <= depth;
                break;
            }
        }
    }
    EXPECT_GT(kickbacks, 0);
    EXPECT_GT(late, 0);
}

}  // namespace
