// Contacts before generation 1: the offsets of a contact window at which A
// and B, run back along their motions (pattern_motion.h), had already met.
//
// The contact run records, for every offset, the first generation from 1 on
// at which the zones of A and B meet there (contacts.h). An offset first met
// at tc >= 1 is a collision two objects coming from a distance can make only
// if its zones met at no generation before 1 either: with -afar the offsets
// that did are taken out of the window. The past is the motions' own: a
// still life or oscillator repeats its cycle, a spaceship at generation
// 1 - kp is itself at 1 moved by -k (dx, dy). Nothing is stepped backwards.
#pragma once

#include <climits>
#include <cstdint>

#include <unordered_map>
#include <vector>

#include "cell_table.h"
#include "pattern_motion.h"
#include "position_index.h"

// The contact generation a dropped offset is left with: no window holds it,
// so collide_contacts builds it for no contact generation.
inline constexpr int32_t CONTACT_BEFORE = INT32_MIN;

// One A and one B, as they move on their own, and what walks back past
// them have learnt: made once for B's orientation, kept for all its phases.
struct PastContacts {
    PatternMotion a, b;
    // The offsets at which cycle generations index_a of A and index_b of B
    // meet, by index_a * b.period + index_b, found when first needed. Emptied
    // whenever a or b changes.
    std::unordered_map<int64_t, std::vector<IndexedPosition>> met;
};

// Gives CONTACT_BEFORE to every offset of `contacts` first met at a
// generation of first..last whose zones meet at some generation 0, -1,
// -2, ..., with A at generation 1 + n as past->a has it at n, and B as
// past->b has it at n + b_lead (b_lead: the generations B was advanced
// before its generation 1, its phase less 1). The walk back ends where the
// two, moving apart, can meet at no offset of the window again; when they
// do not move apart (both at rest, or moving alike) one common cycle back
// holds every past they have. The order of the table's cells does not
// change. A motion without a period drops nothing.
void past_contacts_drop(PastContacts* past, int64_t b_lead, int32_t first, int32_t last, Cell* contacts[],
                        int n);
