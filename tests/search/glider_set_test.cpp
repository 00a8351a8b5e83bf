/*
 * Checks the glider arithmetic against plain cells: gliders are drawn at a generation, stepped or
 * compared as pictures, and the results held against what the set functions answer. Contact is
 * checked first against a generation-by-generation search. The form tests then lean on contact,
 * since a form is taken where a set first touches, and the last test asks whether gliders could
 * have flown in undisturbed. Random cases come from fixed seeds, and the tests share no state.
 */
#include "glider_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "glider_fixtures.h"

namespace {

using namespace glider_fixtures;

// The set under symmetry s, moved by (dx, dy) and seen from generation dt
// on, glider by glider through its cells.
GliderSet transformed(const GliderSet& set, int s, int64_t dx, int64_t dy, int64_t dt) {
    GliderSet out;
    for (const Glider& g : set) {
        Cells cells;
        for (const LivePoint& p : at(g, dt)) {
            const LivePoint q = symmetry_point(p, s);
            cells.push_back({q.x + dx, q.y + dy});
        }
        Glider moved;
        // Reading the glider back from its turned cells keeps this helper free of any rule for how
        // a symmetry changes direction and phase.
        EXPECT_TRUE(glider_of_cells(cells, &moved));
        out.push_back(moved);
    }
    return out;
}

TEST(GliderSet, EveryPhaseStepsToTheNextAndAPeriodMovesOneCell) {
    for (int32_t d = 0; d < GLIDER_DIRECTIONS; ++d) {
        const Glider g{d, 0, 3, -2};
        const LivePoint v = glider_velocity(d);
        // Negative generations are included because phase and place must also carry backwards
        // across the period of 4.
        for (int64_t t = -9; t <= 9; ++t) {
            EXPECT_TRUE(same(stepped(at(g, t)), at(g, t + 1))) << "direction " << d << " t " << t;
            Cells later = at(g, t + 4);
            // Undoes one period's move: for velocity (1, 1), a cell at (5, 5) goes back to (4, 4).
            for (LivePoint& p : later) p = {p.x - v.x, p.y - v.y};
            EXPECT_TRUE(same(later, at(g, t)));
            Glider back;
            ASSERT_TRUE(glider_of_cells(at(g, t), &back));
            EXPECT_TRUE(same(at(back, 0), at(g, t)));
            EXPECT_TRUE(same(at(glider_shifted(g, t), 0), at(g, t)));
        }
    }
    Glider none;
    EXPECT_FALSE(glider_of_cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, &none)) << "a block";
    // Five cells, as many as a glider has, so the count alone cannot decide.
    EXPECT_FALSE(glider_of_cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, &none));
}

TEST(GliderSet, ContactIsTheFirstGenerationTheZonesMeet) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> place(-20, 20), dir(0, 3), phase(0, 3);
    for (int i = 0; i < 400; ++i) {
        const Glider a{dir(rng), phase(rng), place(rng), place(rng)};
        const Glider b{dir(rng), phase(rng), place(rng), place(rng)};
        int64_t brute = CONTACT_NEVER;
        // The range is wide enough: gliders of different directions close 2 cells per 4
        // generations along some axis, so 40 cells apart takes 80 generations.
        for (int64_t t = -120; t <= 120 && brute == CONTACT_NEVER; ++t) {
            if (touch(at(a, t), at(b, t))) brute = t;
        }
        const int64_t contact = glider_contact(a, b);
        if (a.direction == b.direction) {
            // With equal directions the gap repeats each period, so there is no first generation;
            // a hit near -120 merely shows where the search began.
            EXPECT_EQ(contact, brute == CONTACT_NEVER ? CONTACT_NEVER : CONTACT_ALWAYS);
        } else {
            EXPECT_EQ(contact, brute) << i;
        }
    }
}

TEST(GliderSet, FormIsTheSameUnderSymmetriesMovesAndTimeShifts) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> place(-6, 6), dir(0, 3), phase(0, 3), shift(-30, 30), sym(0, 7);
    int tried = 0;
    while (tried < 200) {
        GliderSet set;
        const int k = 2 + static_cast<int>(rng() % 3);
        for (int i = 0; i < k; ++i) set.push_back({dir(rng), phase(rng), place(rng), place(rng)});
        // A set that never touches has no first contact to fix its form at, so it is drawn again
        // without being counted.
        if (glider_set_first_contact(set) == CONTACT_NEVER) continue;
        ++tried;
        const GliderForm form = glider_set_form(set);
        const GliderSet other = transformed(set, sym(rng), shift(rng), shift(rng), shift(rng));
        EXPECT_EQ(glider_form_key(glider_set_form(other)), glider_form_key(form));
        // The form's own set is the collision at its first contact.
        const GliderSet canonical = glider_set_of_form(form);
        ASSERT_EQ(canonical.size(), set.size());
        // The form drops the original time and place, so the rebuilt set must touch at 0 and give
        // the same form again.
        EXPECT_EQ(glider_set_first_contact(canonical), 0);
        EXPECT_EQ(glider_form_key(glider_set_form(canonical)), glider_form_key(form));
    }
}

TEST(GliderSet, DifferentCollisionsHaveDifferentForms) {
    // Head-on, the second glider one lane over: another collision.
    const GliderSet one{{0, 0, 0, 0}, {2, 0, 8, 8}};
    const GliderSet two{{0, 0, 0, 0}, {2, 0, 9, 8}};
    EXPECT_NE(glider_form_key(glider_set_form(one)), glider_form_key(glider_set_form(two)));
    // Both a period further back on their tracks: the same.
    const GliderSet later{{0, 0, -1, -1}, {2, 0, 9, 9}};
    // Four generations on, (-1, -1) and (9, 9) have become (0, 0) and (8, 8), which is the first
    // set.
    EXPECT_EQ(glider_form_key(glider_set_form(later)), glider_form_key(glider_set_form(one)));
}

TEST(GliderSet, FromAfar) {
    // Head-on gliders first touching at generation c are from afar placed
    // at c or before, not after.
    const GliderSet head_on{{0, 0, 0, 0}, {2, 0, 12, 12}};
    const int64_t c = glider_set_first_contact(head_on);
    ASSERT_GT(c, 0);
    EXPECT_TRUE(glider_set_from_afar(head_on, c));
    // One generation past contact, the gliders' straight pasts already include a touch.
    EXPECT_FALSE(glider_set_from_afar(head_on, c + 1));
    // Side by side, a few lanes apart, they never interact: from afar as a
    // pair; too close, they do at once.
    const GliderSet apart{{0, 0, 0, 0}, {0, 0, 4, -3}};
    EXPECT_EQ(glider_contact(apart[0], apart[1]), CONTACT_ALWAYS);
    // Touching zones do not settle it for equal directions: these two touch yet keep flying
    // unchanged, while one cell nearer, at (3, -3), they disturb each other.
    EXPECT_TRUE(gliders_fly_apart(apart));
    EXPECT_TRUE(glider_set_from_afar(apart, 0));
    const GliderSet close{{0, 0, 0, 0}, {0, 0, 3, -3}};
    EXPECT_FALSE(gliders_fly_apart(close));
    EXPECT_FALSE(glider_set_from_afar(close, 0));
    const GliderSet far{{0, 0, 0, 0}, {0, 0, 10, 0}};
    EXPECT_EQ(glider_contact(far[0], far[1]), CONTACT_NEVER);
    EXPECT_TRUE(gliders_fly_apart(far));
    const GliderSet twice{{0, 1, 0, 0}, {0, 1, 0, 0}};
    EXPECT_FALSE(gliders_fly_apart(twice)) << "one glider named twice";
}

}  // namespace
