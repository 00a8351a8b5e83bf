#include "objects.h"

#include <algorithm>
#include <tuple>
#include <cstddef>
#include <unordered_map>
#include <numeric>
#include <utility>

#include "box_pairs.h"

namespace {

enum class PairFate {
    apart,    // they can never affect each other
    merge,    // they may: one object
    pending,  // not proved apart, and they do not meet within the horizon
};

int root_of(std::vector<int>* parent, int i) {
    while ((*parent)[i] != i) {
        (*parent)[i] = (*parent)[(*parent)[i]];
        i = (*parent)[i];
    }
    return i;
}

void join(std::vector<int>* parent, int a, int b) {
    a = root_of(parent, a);
    b = root_of(parent, b);
    if (a != b) (*parent)[std::max(a, b)] = std::min(a, b);
}

bool point_before(const LivePoint& a, const LivePoint& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// The members of each set of the union-find, every set in the order of its
// first member.
std::vector<std::vector<int>> sets_of(std::vector<int>* parent) {
    const int n = static_cast<int>(parent->size());
    std::vector<int> slot(n, -1);
    std::vector<std::vector<int>> sets;
    for (int i = 0; i < n; ++i) {
        const int r = root_of(parent, i);
        if (slot[r] < 0) {
            slot[r] = static_cast<int>(sets.size());
            sets.emplace_back();
        }
        sets[slot[r]].push_back(i);
    }
    return sets;
}

// Groups of the points linked by chains of points at most `reach` apart
// (Chebyshev distance). Cost: points * reach binary searches.
std::vector<std::vector<LivePoint>> clusters_of(std::vector<LivePoint> points, int64_t reach) {
    std::sort(points.begin(), points.end(), point_before);
    points.erase(std::unique(points.begin(), points.end(),
                             [](const LivePoint& a, const LivePoint& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    const int n = static_cast<int>(points.size());
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    for (int i = 0; i < n; ++i) {
        // Half the square around each point: the other half links from the
        // far side. The points of one row of it follow one another.
        const LivePoint& p = points[i];
        for (int64_t dy = 0; dy <= reach; ++dy) {
            auto at = dy == 0 ? points.begin() + i + 1
                              : std::lower_bound(points.begin(), points.end(), LivePoint{p.x - reach, p.y + dy},
                                                 point_before);
            for (; at != points.end() && at->y == p.y + dy && at->x <= p.x + reach; ++at) {
                join(&parent, i, static_cast<int>(at - points.begin()));
            }
        }
    }
    std::vector<std::vector<LivePoint>> clusters;
    for (const std::vector<int>& set : sets_of(&parent)) {
        clusters.emplace_back();
        for (int i : set) clusters.back().push_back(points[i]);
    }
    return clusters;
}

// A periodic object stands, at generation t, inside its reach box moved by
// (t / period) * (dx, dy) in whole periods. Widened by one period's
// displacement, the box holds it when moved steadily instead, by t * (dx, dy)
// / period: that is the box that boxes_part follows.
CellBox drift_box(const ObjectTrack& track) {
    CellBox b = track.reach;
    const int64_t wx = track.dx < 0 ? -track.dx : track.dx;
    const int64_t wy = track.dy < 0 ? -track.dy : track.dy;
    return {b.min_x - wx, b.min_y - wy, b.max_x + wx, b.max_y + wy};
}

// Whether box a moving steadily by (adx, ady) every ap generations and box b
// by (bdx, bdy) every bp generations stay at least three cells apart for
// good: they are so now along an axis on which they do not come closer.
bool boxes_part(const CellBox& a, int64_t adx, int64_t ady, int64_t ap, const CellBox& b, int64_t bdx, int64_t bdy,
                int64_t bp) {
    if (box_empty(a) || box_empty(b)) return true;
    // Velocity of a relative to b, times ap * bp.
    const int64_t rx = adx * bp - bdx * ap;
    const int64_t ry = ady * bp - bdy * ap;
    return (a.min_x - b.max_x >= 3 && rx >= 0) || (b.min_x - a.max_x >= 3 && rx <= 0) ||
           (a.min_y - b.max_y >= 3 && ry >= 0) || (b.min_y - a.max_y >= 3 && ry <= 0);
}

bool tracks_part(const ObjectTrack& a, const ObjectTrack& b) {
    return boxes_part(drift_box(a), a.dx, a.dy, a.period, drift_box(b), b.dx, b.dy, b.period);
}

// The generation from which the track repeats in place, every *lap
// generations: 0 for a periodic object that does not move, cycle_from for
// one that settled into a cycle; INT64_MAX when it does not.
int64_t in_place_from(const ObjectTrack& track, int64_t* lap) {
    *lap = 1;
    if (track_periodic(track)) {
        if (track_moves(track)) return INT64_MAX;
        *lap = track.period;
        return 0;
    }
    if (track.cycle == 0) return INT64_MAX;
    *lap = track.cycle;
    return track.cycle_from;
}

// The first generation 0..last at which a and b, each alone, come within
// two cells of each other; -1 when they do not.
int64_t tracks_first_meet(const ObjectTrack& a, const ObjectTrack& b, int64_t last) {
    // Boxes that hold each of them throughout, apart: they never meet.
    if (boxes_apart(track_cover(a, last), track_cover(b, last), 2)) return -1;
    // A live cell has a live cell within one cell of it a generation before:
    // an object spreads by at most a cell a generation, and a periodic one
    // that stays in place never beyond its reach. So where a and b (the
    // reach of one in place) are d cells apart, closing in by at most `rate`
    // cells a generation, they stay out of reach for the next
    // ceil((d - 2) / rate) - 1 generations, which need no look.
    const bool a_still = track_periodic(a) && !track_moves(a);
    const bool b_still = track_periodic(b) && !track_moves(b);
    const int64_t rate = (a_still ? 0 : 1) + (b_still ? 0 : 1);
    // Once both repeat in place, the pair stands the same way every common
    // lap: a meeting, if any, comes within the first.
    int64_t a_lap, b_lap;
    const int64_t a_from = in_place_from(a, &a_lap), b_from = in_place_from(b, &b_lap);
    if (a_from <= last && b_from <= last) {
        last = std::min(last, std::max(a_from, b_from) + std::lcm(a_lap, b_lap) - 1);
    }
    for (int64_t t = 0; t <= last;) {
        int64_t adx, ady, bdx, bdy;
        const CellShape& sa = track_at(a, t, &adx, &ady);
        const CellShape& sb = track_at(b, t, &bdx, &bdy);
        const CellBox abox = a_still ? a.reach : shape_box(sa, adx, ady);
        const CellBox bbox = b_still ? b.reach : shape_box(sb, bdx, bdy);
        // Nothing comes of no cells.
        if (box_empty(abox) || box_empty(bbox)) return -1;
        if (!boxes_apart(abox, bbox, 2) && shapes_within_reach(sa, adx, ady, sb, bdx, bdy)) return t;
        if (rate == 0) {
            // Both in place: their reaches apart, they never meet.
            if (boxes_apart(abox, bbox, 2)) return -1;
            ++t;
            continue;
        }
        // Out of reach now, so at least 3 apart, unless a reach stands in
        // for the one in place; the boxes, and the tiles of a large shape
        // that moves or changes, may tell more.
        const int64_t most = 2 + rate * (last - t + 1);
        int64_t d = a_still || b_still ? box_gap(abox, bbox) : 3;
        if (!a_still) d = std::max(d, shape_clearance(sa, adx, ady, bbox, most));
        if (!b_still) d = std::max(d, shape_clearance(sb, bdx, bdy, abox, most));
        t += std::max<int64_t>(1, (d - 2 + rate - 1) / rate);
    }
    return -1;
}

// Whether a and b, each alone, come within two cells of each other at some
// generation 0..last.
bool tracks_meet(const ObjectTrack& a, const ObjectTrack& b, int64_t last) {
    return tracks_first_meet(a, b, last) >= 0;
}

PairFate pair_fate(const ObjectTrack& a, const ObjectTrack& b, int32_t horizon) {
    const int64_t last = std::min<int64_t>({track_last(a), track_last(b), horizon});
    if (!track_periodic(a) || !track_periodic(b)) {
        return tracks_meet(a, b, last) ? PairFate::merge : PairFate::pending;
    }
    if (!track_moves(a) && !track_moves(b)) {
        return shapes_within_reach(a.envelope, 0, 0, b.envelope, 0, 0) ? PairFate::merge : PairFate::apart;
    }
    if (tracks_part(a, b)) return PairFate::apart;
    if (a.dx * b.period == b.dx * a.period && a.dy * b.period == b.dy * a.period) {
        // Same velocity: they stand the same way to each other every common
        // period, so one common period tells their whole future.
        const int64_t common = std::lcm(int64_t{a.period}, int64_t{b.period});
        if (common > horizon) return PairFate::merge;
        return tracks_meet(a, b, common - 1) ? PairFate::merge : PairFate::apart;
    }
    return tracks_meet(a, b, last) ? PairFate::merge : PairFate::pending;
}

struct Group {
    int id;  // unique within one separation: pair fates are kept by id
    std::vector<LivePoint> cells;
    ObjectTrack track;
};

// Groups run on together, one generation at a time, for what looks at
// several of them at the same generation: each at the generation reached,
// from its track where it keeps its phases, else (surveyed) from a board of
// its own. Memory: one phase of each surveyed group at once.
struct Lockstep {
    const std::vector<Group>* groups;
    int64_t t = 0;                // the generation reached
    std::vector<int> slot;        // by group: its board, or -1 to read its track
    std::vector<LifeGrid> boards;
    std::vector<CellShape> now;   // by board: its phase at generation t
};

// Starts at generation 0 with boards for the surveyed groups of `members`.
void lockstep_start(const std::vector<Group>& groups, const std::vector<int>& members, Lockstep* run) {
    run->groups = &groups;
    run->t = 0;
    run->slot.assign(groups.size(), -1);
    run->boards.clear();
    for (int k : members) {
        if (!groups[k].track.surveyed || run->slot[k] >= 0) continue;
        run->slot[k] = static_cast<int>(run->boards.size());
        grid_fill(&run->boards.emplace_back(), groups[k].cells);
    }
    run->now.resize(run->boards.size());
    for (size_t b = 0; b < run->boards.size(); ++b) shape_of_grid(run->boards[b], &run->now[b]);
}

// One generation on, for the boards marked in `wanted` (all when null); a
// board left behind is not to be read again.
void lockstep_step(Lockstep* run, const std::vector<bool>* wanted) {
    ++run->t;
    for (size_t b = 0; b < run->boards.size(); ++b) {
        if (wanted != nullptr && !(*wanted)[b]) continue;
        grid_step(&run->boards[b]);
        shape_of_grid(run->boards[b], &run->now[b]);
    }
}

// Group k at the generation reached, to be moved by (*dx, *dy).
const CellShape& lockstep_at(const Lockstep& run, int k, int64_t* dx, int64_t* dy) {
    if (run.slot[k] < 0) return track_at((*run.groups)[k].track, run.t, dx, dy);
    *dx = *dy = 0;
    return run.now[static_cast<size_t>(run.slot[k])];
}

// For each pair (i, j) of `pairs`, groups whose covers within the horizon
// come within two cells, one at least surveyed (not periodic): the first
// generation 0..horizon at which the two come within two cells, or -1, as
// tracks_first_meet(i, j, horizon) would find it if their phases were kept.
std::vector<int64_t> surveyed_first_meets(const std::vector<Group>& groups,
                                          const std::vector<std::pair<int, int>>& pairs, int32_t horizon) {
    std::vector<int64_t> meets(pairs.size(), -1);
    std::vector<int> members;
    for (const auto& [i, j] : pairs) members.push_back(i), members.push_back(j);
    Lockstep run;
    lockstep_start(groups, members, &run);
    std::vector<size_t> open(pairs.size());  // pairs not met yet
    std::iota(open.begin(), open.end(), 0);
    std::vector<bool> wanted(run.boards.size());
    for (;;) {
        size_t kept = 0;
        for (size_t p : open) {
            int64_t adx, ady, bdx, bdy;
            const CellShape& sa = lockstep_at(run, pairs[p].first, &adx, &ady);
            const CellShape& sb = lockstep_at(run, pairs[p].second, &bdx, &bdy);
            if (!boxes_apart(shape_box(sa, adx, ady), shape_box(sb, bdx, bdy), 2) &&
                shapes_within_reach(sa, adx, ady, sb, bdx, bdy)) {
                meets[p] = run.t;
            } else {
                open[kept++] = p;
            }
        }
        open.resize(kept);
        if (open.empty() || run.t == horizon) break;
        // Only the boards of pairs still open run on.
        std::fill(wanted.begin(), wanted.end(), false);
        for (size_t p : open) {
            for (int k : {pairs[p].first, pairs[p].second}) {
                if (run.slot[k] >= 0) wanted[static_cast<size_t>(run.slot[k])] = true;
            }
        }
        lockstep_step(&run, &wanted);
    }
    return meets;
}

// Where each live cell of one generation of an object belongs: the part that
// has it, over the box of that generation.
struct OwnerMap {
    CellBox box = EMPTY_BOX;
    std::vector<int32_t> owner;  // row after row over box; -1: no part has the cell

    int32_t* at(int64_t x, int64_t y) {
        if (box_empty(box) || x < box.min_x || x > box.max_x || y < box.min_y || y > box.max_y) return nullptr;
        return &owner[static_cast<size_t>(y - box.min_y) * static_cast<size_t>(box.max_x - box.min_x + 1) +
                      static_cast<size_t>(x - box.min_x)];
    }
    void reset(const CellBox& b) {
        box = b;
        const size_t width = box_empty(b) ? 0 : static_cast<size_t>(b.max_x - b.min_x + 1);
        const size_t height = box_empty(b) ? 0 : static_cast<size_t>(b.max_y - b.min_y + 1);
        owner.assign(width * height, -1);
    }
};

// Runs the parts alone beside the whole object for one period. Returns true
// when at every generation each live cell of the object is live in exactly
// one part and the parts have no other live cell. Otherwise sets *joined to
// the parts whose cells stand next to the first cell where that fails, one
// generation before: the parts that met there.
bool parts_agree(const ObjectTrack& whole, const std::vector<std::vector<LivePoint>>& parts,
                 std::vector<int>* joined) {
    const int n = static_cast<int>(parts.size());
    std::vector<LifeGrid> grids(n);
    OwnerMap previous, current;
    previous.reset(shape_box(whole.phases[0], 0, 0));
    for (int k = 0; k < n; ++k) {
        grid_fill(&grids[k], parts[k]);
        for (const LivePoint& p : parts[k]) *previous.at(p.x, p.y) = k;
    }
    std::vector<LivePoint> points;
    for (int64_t t = 1; t <= whole.period; ++t) {
        int64_t dx, dy;
        const CellShape& shape = track_at(whole, t, &dx, &dy);
        current.reset(shape_box(shape, dx, dy));
        bool wrong = false;
        LivePoint where{0, 0};
        int64_t owned = 0;
        for (int k = 0; k < n && !wrong; ++k) {
            grid_step(&grids[k]);
            points.clear();
            grid_points(grids[k], &points);
            for (const LivePoint& p : points) {
                int32_t* slot = current.at(p.x, p.y);
                if (slot == nullptr || *slot >= 0 || !shape_live(shape, p.x - dx, p.y - dy)) {
                    wrong = true;
                    where = p;
                    break;
                }
                *slot = k;
                ++owned;
            }
        }
        if (!wrong && owned != shape.population) {
            points.clear();
            shape_points(shape, dx, dy, &points);
            for (const LivePoint& p : points) {
                if (*current.at(p.x, p.y) < 0) {
                    wrong = true;
                    where = p;
                    break;
                }
            }
        }
        if (wrong) {
            joined->clear();
            for (int64_t y = where.y - 1; y <= where.y + 1; ++y) {
                for (int64_t x = where.x - 1; x <= where.x + 1; ++x) {
                    const int32_t* slot = previous.at(x, y);
                    if (slot != nullptr && *slot >= 0) joined->push_back(*slot);
                }
            }
            std::sort(joined->begin(), joined->end());
            joined->erase(std::unique(joined->begin(), joined->end()), joined->end());
            return false;
        }
        std::swap(previous, current);
    }
    return true;
}

// A box that holds the group at every generation within the horizon: two
// groups whose such boxes are more than two cells apart never meet within
// it, so pair_fate needs no generation of theirs, and only the pairs of
// boxes_near are compared (and their fates kept).
CellBox group_cover(const Group& g, int32_t horizon) {
    return track_cover(g.track, horizon);
}

// Pairs of periodic objects of one velocity whose common period is above the
// horizon merge wherever they stand (pair_fate), near or not: joins those in
// `parent`. Returns whether there is any. Cost: pairs of such objects of one
// velocity and different periods, none in most patterns.
bool link_far_merges(const std::vector<Group>& groups, int32_t horizon, std::vector<int>* parent) {
    struct Mover {
        int64_t vx, vy, vp;  // velocity (dx, dy) / period in lowest terms
        int32_t period;
        int index;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        const ObjectTrack& t = groups[i].track;
        if (!track_periodic(t) || !track_moves(t)) continue;
        const int64_t g = std::gcd(std::gcd(t.dx, t.dy), int64_t{t.period});
        movers.push_back({t.dx / g, t.dy / g, t.period / g, t.period, i});
    }
    auto key = [](const Mover& m) { return std::tie(m.vx, m.vy, m.vp, m.period, m.index); };
    std::sort(movers.begin(), movers.end(), [&](const Mover& a, const Mover& b) { return key(a) < key(b); });
    bool any = false;
    for (size_t p = 0; p < movers.size(); ++p) {
        const Mover& a = movers[p];
        size_t q = p + 1;
        while (q < movers.size() && movers[q].period == a.period && movers[q].vx == a.vx && movers[q].vy == a.vy &&
               movers[q].vp == a.vp) {
            ++q;
        }
        for (; q < movers.size() && movers[q].vx == a.vx && movers[q].vy == a.vy && movers[q].vp == a.vp; ++q) {
            const Mover& b = movers[q];
            if (std::lcm(int64_t{a.period}, int64_t{b.period}) <= horizon) continue;
            const int i = std::min(a.index, b.index), j = std::max(a.index, b.index);
            if (pair_fate(groups[i].track, groups[j].track, horizon) == PairFate::merge) {
                join(parent, i, j), any = true;
            }
        }
    }
    return any;
}

// Sets `parent` to the union-find of the groups in which the pairs that
// merge are joined, `near` being the pairs of boxes_near of their covers.
// Returns whether there is any such pair.
template <typename FateOf>
bool link_merges(const std::vector<Group>& groups, const std::vector<std::pair<int, int>>& near, int32_t horizon,
                 FateOf& fate_of, std::vector<int>* parent) {
    const int n = static_cast<int>(groups.size());
    parent->resize(n);
    std::iota(parent->begin(), parent->end(), 0);
    bool any = false;
    for (const auto& [i, j] : near) {
        if (fate_of(groups[i], groups[j]) == PairFate::merge) join(parent, i, j), any = true;
    }
    if (link_far_merges(groups, horizon, parent)) any = true;
    return any;
}

// Whether the groups `members`, which never come within two cells of one
// another within the horizon, are periodic together: their union then
// evolves as each of them alone, so its phases are theirs laid together.
bool union_periodic(const std::vector<Group>& groups, const std::vector<int>& members, int32_t horizon) {
    Lockstep run;
    lockstep_start(groups, members, &run);
    auto union_now = [&](CellBox* box, int64_t* population) {
        *box = EMPTY_BOX;
        *population = 0;
        for (int i : members) {
            int64_t dx, dy;
            const CellShape& shape = lockstep_at(run, i, &dx, &dy);
            *box = box_union(*box, shape_box(shape, dx, dy));
            *population += shape.population;
        }
    };
    // Generation 0 of every group is kept, surveyed or not.
    auto picture = [&](bool first, const CellBox& box, CellShape* shape) {
        shape_blank(box, shape);
        for (int i : members) {
            int64_t dx, dy;
            const CellShape& part = first ? track_at(groups[i].track, 0, &dx, &dy) : lockstep_at(run, i, &dx, &dy);
            shape_or(shape, part, dx, dy);
        }
    };
    CellBox first_box;
    int64_t first_population;
    union_now(&first_box, &first_population);
    if (first_population == 0) return false;
    CellShape first, now;
    bool pictured = false;
    for (int64_t t = 1; t <= horizon; ++t) {
        lockstep_step(&run, nullptr);
        CellBox box;
        int64_t population;
        union_now(&box, &population);
        if (population != first_population || box.max_x - box.min_x != first_box.max_x - first_box.min_x ||
            box.max_y - box.min_y != first_box.max_y - first_box.min_y) {
            continue;
        }
        if (!pictured) picture(true, first_box, &first), pictured = true;
        picture(false, box, &now);
        if (shapes_same_form(now, first)) return true;
    }
    return false;
}

// Joins in `parent` the groups of each set linked by pending pairs, one of
// them not periodic, that is periodic as a whole: an oscillator whose
// pieces stand apart in this phase, some dying alone while the rest makes
// them again (Kok's galaxy, the queen bee shuttle in some phases). Each piece
// alone never repeats, and no pair of them meets; together they are one
// object. Called when no pair merges: then a group that is not periodic is
// pending with every other (pair_fate), so the one such set is all the
// groups, and there is none when every group is periodic. Returns whether
// the set was joined.
bool join_periodic_unions(const std::vector<Group>& groups, int32_t horizon, std::vector<int>* parent) {
    if (groups.size() < 2) return false;
    if (std::all_of(groups.begin(), groups.end(), [](const Group& g) { return track_periodic(g.track); })) {
        return false;
    }
    std::vector<int> all(groups.size());
    std::iota(all.begin(), all.end(), 0);
    if (!union_periodic(groups, all, horizon)) return false;
    for (int i : all) join(parent, 0, i);
    return true;
}

}  // namespace

void objects_separate(const std::vector<LivePoint>& cells, int32_t horizon, Separation* out, int64_t keep_words) {
    // Past keep_words, what is not periodic is surveyed. Most groups of a
    // large pattern that are not periodic merge with another at once, and
    // then nothing but their cells is needed; surveyed_first_meets compares
    // them by running them again.
    int64_t keep = keep_words;
    std::vector<Group> groups;
    for (std::vector<LivePoint>& cluster : clusters_of(cells, 2)) {
        groups.push_back({static_cast<int>(groups.size()), std::move(cluster), {}});
        track_survey(groups.back().cells, horizon, &keep, &groups.back().track);
    }
    int next_id = static_cast<int>(groups.size());
    // Fates of pairs already compared, by ids (lower first): a round after a
    // merge compares only the pairs with a new group.
    std::unordered_map<uint64_t, PairFate> fates;
    fates.reserve(std::min<size_t>(groups.size() * groups.size() / 2 + 1, 4096));
    auto key_of = [](const Group& a, const Group& b) {
        return static_cast<uint64_t>(std::min(a.id, b.id)) << 32 | static_cast<uint32_t>(std::max(a.id, b.id));
    };
    auto fate_of = [&](const Group& a, const Group& b) {
        const uint64_t key = key_of(a, b);
        auto it = fates.find(key);
        if (it == fates.end()) it = fates.emplace(key, pair_fate(a.track, b.track, horizon)).first;
        return it->second;
    };
    // The covers of the groups and the pairs of them that are near: only
    // those pairs can merge, or meet at all.
    std::vector<CellBox> covers;
    std::vector<std::pair<int, int>> near;
    // Every round merges at least two groups or ends the loop.
    for (;;) {
        covers.clear();
        for (const Group& g : groups) covers.push_back(group_cover(g, horizon));
        near = boxes_near(covers, 2);
        // The fates of the near pairs with a surveyed group, not periodic:
        // pair_fate's merge when they meet within the horizon, else pending.
        std::vector<std::pair<int, int>> scan;
        for (const auto& [i, j] : near) {
            if ((groups[i].track.surveyed || groups[j].track.surveyed) && !fates.count(key_of(groups[i], groups[j]))) {
                scan.emplace_back(i, j);
            }
        }
        const std::vector<int64_t> meets = surveyed_first_meets(groups, scan, horizon);
        for (size_t k = 0; k < scan.size(); ++k) {
            fates.emplace(key_of(groups[scan[k].first], groups[scan[k].second]),
                          meets[k] >= 0 ? PairFate::merge : PairFate::pending);
        }
        std::vector<int> parent;
        bool merged = link_merges(groups, near, horizon, fate_of, &parent);
        if (!merged) merged = join_periodic_unions(groups, horizon, &parent);
        if (!merged) break;
        // Until two of a set first come within reach, the union evolves as
        // they do alone: only what follows is stepped. By the root of each set.
        std::vector<int64_t> apart_until(groups.size(), horizon);
        for (const auto& [i, j] : near) {
            const int r = root_of(&parent, i);
            if (r != root_of(&parent, j) || groups[i].track.surveyed || groups[j].track.surveyed) continue;
            const int64_t meet = tracks_first_meet(groups[i].track, groups[j].track, apart_until[r]);
            if (meet >= 0) apart_until[r] = meet;
        }
        std::vector<Group> next;
        for (const std::vector<int>& set : sets_of(&parent)) {
            if (set.size() == 1) {
                next.push_back(std::move(groups[set[0]]));
                continue;
            }
            Group g{next_id++, {}, {}};
            std::vector<const ObjectTrack*> parts;
            bool whole = true;  // every part keeps its phases
            for (int i : set) {
                g.cells.insert(g.cells.end(), groups[i].cells.begin(), groups[i].cells.end());
                parts.push_back(&groups[i].track);
                if (groups[i].track.surveyed) whole = false;
            }
            // Laying the parts together gives the phases that following the
            // union gives; only faster, where each part's phases are there.
            if (whole) {
                track_follow_joined(parts, static_cast<int32_t>(apart_until[root_of(&parent, set[0])]), horizon,
                                    &g.track);
            } else {
                track_survey(g.cells, horizon, &keep, &g.track);
            }
            next.push_back(std::move(g));
        }
        groups = std::move(next);
    }

    const int n = static_cast<int>(groups.size());
    out->objects.clear();
    out->settled =
        std::all_of(groups.begin(), groups.end(), [](const Group& g) { return track_periodic(g.track); });
    for (const auto& [i, j] : near) {
        if (fate_of(groups[i], groups[j]) == PairFate::pending) out->settled = false;
    }
    // Past the near pairs, a pair of periodic objects is pending only when
    // one of them moves (pair_fate): the movers are compared with every
    // other object, the far ones at the cost of a few boxes each.
    std::vector<bool> escaped(groups.size(), false);
    for (int i = 0; i < n; ++i) {
        const ObjectTrack& a = groups[i].track;
        if (!track_periodic(a) || !track_moves(a)) continue;
        escaped[i] = true;
        for (int j = 0; j < n && (escaped[i] || out->settled); ++j) {
            if (j == i) continue;
            const PairFate fate = boxes_apart(covers[i], covers[j], 2) ? pair_fate(a, groups[j].track, horizon)
                                                                        : fate_of(groups[i], groups[j]);
            if (fate == PairFate::pending) out->settled = false;
            if (fate == PairFate::apart) continue;
            const ObjectTrack& b = groups[j].track;
            // A pending pair with an object that is not periodic: what that
            // object covers within the horizon stands in for its future.
            if (!(fate == PairFate::pending && !track_periodic(b) &&
                  boxes_part(drift_box(a), a.dx, a.dy, a.period, b.reach, 0, 0, 1))) {
                escaped[i] = false;
            }
        }
    }
    for (int i = 0; i < n; ++i) out->objects.push_back({std::move(groups[i].track), escaped[i]});
}

void object_parts(const ObjectTrack& object, int32_t horizon, std::vector<ObjectTrack>* parts) {
    parts->clear();
    std::vector<LivePoint> cells;
    shape_points(object.phases[0], 0, 0, &cells);
    std::vector<std::vector<LivePoint>> islands = clusters_of(cells, 1);
    if (!track_periodic(object) || islands.size() <= 1) {
        parts->push_back(object);
        return;
    }
    const int n = static_cast<int>(islands.size());
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    // Every round that does not end the loop joins at least two parts, so at
    // most n rounds.
    std::vector<std::vector<LivePoint>> groups;
    std::vector<int> joined;
    for (;;) {
        const std::vector<std::vector<int>> sets = sets_of(&parent);
        if (sets.size() == 1) break;
        groups.clear();
        for (const std::vector<int>& set : sets) {
            groups.emplace_back();
            for (int i : set) groups.back().insert(groups.back().end(), islands[i].begin(), islands[i].end());
        }
        if (!parts_agree(object, groups, &joined)) {
            // Only parts next to the cell can have made it wrong, and one
            // part alone there does what the whole does; fewer than two is
            // not expected, and then the object stays whole.
            if (joined.size() < 2) break;
            // joined names parts; join the first island of each.
            for (size_t k = 1; k < joined.size(); ++k) join(&parent, sets[joined[0]][0], sets[joined[k]][0]);
            continue;
        }
        // Agreeing for one period makes the parts periodic together; each
        // must also repeat within the object's period and move with it. A
        // part that does not is a piece of an oscillator that dies alone
        // while the rest of it makes it again (an end of the pentadecathlon
        // in some phases): such pieces are joined and tried again.
        parts->clear();
        joined.clear();
        for (size_t k = 0; k < groups.size(); ++k) {
            ObjectTrack part;
            track_follow(groups[k], horizon, &part);
            if (!track_periodic(part) || object.period % part.period != 0 ||
                part.dx * (object.period / part.period) != object.dx ||
                part.dy * (object.period / part.period) != object.dy) {
                joined.push_back(static_cast<int>(k));
            } else {
                parts->push_back(std::move(part));
            }
        }
        if (joined.empty()) return;
        if (joined.size() < 2) break;
        for (size_t k = 1; k < joined.size(); ++k) join(&parent, sets[joined[0]][0], sets[joined[k]][0]);
    }
    parts->clear();
    parts->push_back(object);
}
