#include "past_contacts.h"

#include <numeric>

#include "contacts.h"

namespace {

CellBox box_of(const std::vector<LivePoint>& cells) {
    CellBox box = EMPTY_BOX;
    for (const LivePoint& c : cells) box = box_union(box, point_box(c));
    return box;
}

bool boxes_meet(const CellBox& a, const CellBox& b) {
    return !box_empty(a) && !box_empty(b) && a.min_x <= b.max_x && b.min_x <= a.max_x &&
           a.min_y <= b.max_y && b.min_y <= a.max_y;
}

CellBox box_moved(const CellBox& box, int64_t dx, int64_t dy) {
    return CellBox{box.min_x + dx, box.min_y + dy, box.max_x + dx, box.max_y + dy};
}

// Along one axis: the largest m >= 0 for which [lo, hi] moved by -m d can
// still meet [w_lo, w_hi]; -1 when none can, INT64_MAX when every m can.
int64_t last_meeting_on_axis(int64_t lo, int64_t hi, int64_t w_lo, int64_t w_hi, int64_t d) {
    if (d == 0) return hi < w_lo || lo > w_hi ? -1 : INT64_MAX;
    // Moving down (d > 0) the upper end leaves w below w_lo; up, the lower
    // end leaves it above w_hi.
    const int64_t room = d > 0 ? hi - w_lo : w_hi - lo;
    return room < 0 ? -1 : room / (d > 0 ? d : -d);
}

// The largest m >= 0 for which `box` moved by -m (dx, dy), (dx, dy) not
// (0, 0), can still meet `window`; -1 when it never can.
int64_t last_meeting(const CellBox& box, const CellBox& window, int64_t dx, int64_t dy) {
    return std::min(last_meeting_on_axis(box.min_x, box.max_x, window.min_x, window.max_x, dx),
                    last_meeting_on_axis(box.min_y, box.max_y, window.min_y, window.max_y, dy));
}

std::vector<IndexedPosition> positions_of(const std::vector<LivePoint>& cells) {
    std::vector<IndexedPosition> positions;
    positions.reserve(cells.size());
    for (const LivePoint& c : cells) positions.push_back({static_cast<int32_t>(c.x), static_cast<int32_t>(c.y)});
    return positions;
}

}  // namespace

void past_contacts_drop(PastContacts* past, int64_t b_lead, int32_t first, int32_t last, Cell* contacts[],
                        int n) {
    const PatternMotion& motion_a = past->a;
    const PatternMotion& motion_b = past->b;
    const auto in_window = [&](const Cell& c) { return c.value >= first && c.value <= last; };
    CellBox window = EMPTY_BOX;
    cells_each(contacts, n, [&](const Cell& c) {
        if (in_window(c)) window = box_union(window, point_box(LivePoint{c.x, c.y}));
        return true;
    });
    if (box_empty(window) || motion_a.period < 1 || motion_b.period < 1) return;

    std::vector<CellBox> boxes_a, boxes_b;
    for (const auto& cells : motion_a.cycle) boxes_a.push_back(box_of(cells));
    for (const auto& cells : motion_b.cycle) boxes_b.push_back(box_of(cells));
    // Every `cycle` generations back the pair is as it was, B moved by
    // -drift against A.
    const int64_t cycle = std::lcm(static_cast<int64_t>(motion_a.period), static_cast<int64_t>(motion_b.period));
    const int64_t turns_a = cycle / motion_a.period, turns_b = cycle / motion_b.period;
    const int64_t drift_x = turns_b * motion_b.dx - turns_a * motion_a.dx;
    const int64_t drift_y = turns_b * motion_b.dy - turns_a * motion_a.dy;
    const bool apart = drift_x != 0 || drift_y != 0;

    auto offsets_of = [&](int64_t index_a, int64_t index_b) -> const std::vector<IndexedPosition>& {
        auto [slot, added] = past->met.try_emplace(index_a * motion_b.period + index_b);
        if (added) {
            slot->second = contact_offsets(positions_of(motion_a.cycle[static_cast<size_t>(index_a)]),
                                           positions_of(motion_b.cycle[static_cast<size_t>(index_b)]));
        }
        return slot->second;
    };

    for (int64_t t = 1; t <= cycle; ++t) {
        int64_t index_a = 0, moves_a = 0, index_b = 0, moves_b = 0;
        motion_at(motion_a, -t, &index_a, &moves_a);
        motion_at(motion_b, b_lead - t, &index_b, &moves_b);
        const CellBox& a = boxes_a[static_cast<size_t>(index_a)];
        const CellBox& b = boxes_b[static_cast<size_t>(index_b)];
        if (box_empty(a) || box_empty(b)) continue;
        const int64_t shift_x = moves_b * motion_b.dx - moves_a * motion_a.dx;
        const int64_t shift_y = moves_b * motion_b.dy - moves_a * motion_a.dy;
        // Where the offsets of generation 1 - t can lie: zones reach one
        // cell past each pattern's box.
        const CellBox reach{b.min_x - a.max_x - 2 + shift_x, b.min_y - a.max_y - 2 + shift_y,
                            b.max_x - a.min_x + 2 + shift_x, b.max_y - a.min_y + 2 + shift_y};
        const int64_t last_turn = apart ? last_meeting(reach, window, drift_x, drift_y)
                                        : (boxes_meet(reach, window) ? 0 : -1);
        // Generation 1 - t - m cycle, for every m that can still meet the window.
        for (int64_t m = 0; m <= last_turn; ++m) {
            const int64_t move_x = shift_x - m * drift_x, move_y = shift_y - m * drift_y;
            if (!boxes_meet(box_moved(reach, -m * drift_x, -m * drift_y), window)) continue;
            for (const IndexedPosition& o : offsets_of(index_a, index_b)) {
                const int64_t x = o.x + move_x, y = o.y + move_y;
                if (x < window.min_x || x > window.max_x || y < window.min_y || y > window.max_y) continue;
                Cell* entry = *cell_find(static_cast<int32_t>(x), static_cast<int32_t>(y), LAYER_MARK, contacts, n);
                if (entry != nullptr && in_window(*entry)) entry->value = CONTACT_BEFORE;
            }
        }
    }
}
