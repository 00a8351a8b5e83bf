#include "census.h"

#include <algorithm>
#include <utility>

#include "apgcode.h"
#include "census_cache.h"
#include "life_grid.h"
#include "object_track.h"
#include "objects.h"
#include "tiles_evolve.h"

namespace {

// The first generation after 0 at which the pattern is judged, and the
// shortest time objects are followed alone. Judgements come at generations
// that double: a pattern that settles at generation s is found settled by
// generation 2 s or so, at a cost of a few times s generations.
constexpr int64_t FIRST_JUDGEMENT = 64;

std::string unsettled_name(const ObjectTrack& track) {
    // Appended, not added: g++ 12 warns falsely (-Wrestrict) on a literal + to_string.
    std::string name = CENSUS_UNSETTLED;
    name += std::to_string(track.phases[0].population);
    return name;
}

// Appends the names of the object, one per part.
void name_object(const ObjectTrack& object, int32_t horizon, std::vector<std::string>* names) {
    if (!track_periodic(object)) {
        names->push_back(unsettled_name(object));
        return;
    }
    std::vector<ObjectTrack> parts;
    object_parts(object, horizon, &parts);
    for (const ObjectTrack& part : parts) names->push_back(apgcode_of_track(part));
}

// Runs the boards `generations` on, a board holding what may affect one
// another: boards that come within two cells of each other are merged
// before the next generation.
void boards_run(std::vector<LifeGrid>* boards, int64_t generations) {
    std::vector<LivePoint> points;
    for (int64_t g = 0; g < generations; ++g) {
        for (size_t i = 0; i < boards->size(); ++i) {
            for (size_t j = i + 1; j < boards->size();) {
                if (boxes_apart((*boards)[i].live, (*boards)[j].live, 2)) {
                    ++j;
                    continue;
                }
                points.clear();
                grid_points((*boards)[i], &points);
                grid_points((*boards)[j], &points);
                grid_fill(&(*boards)[i], points);
                boards->erase(boards->begin() + static_cast<std::ptrdiff_t>(j));
                j = i + 1;  // the merged board is larger: look at the rest again
            }
        }
        for (LifeGrid& board : *boards) grid_step(&board);
    }
    std::erase_if(*boards, [](const LifeGrid& b) { return b.population == 0; });
}

std::vector<CensusCount> census_run(const std::vector<LivePoint>& cells, int64_t limit, int32_t horizon);

}  // namespace

std::vector<CensusCount> census_take(const std::vector<LivePoint>& cells, const CensusSettings& settings,
                                     CensusCache* cache) {
    const int64_t limit = std::clamp(settings.settle_limit, 0, CENSUS_MAX_LIMIT);
    const int32_t horizon = std::clamp(settings.max_period, 1, CENSUS_MAX_PERIOD);
    const bool keyed = cache != nullptr && census_key(cells, limit, horizon, &cache->key);
    if (keyed) {
        if (const std::vector<CensusCount>* known = census_cache_find(*cache, cache->key)) return *known;
    }
    std::vector<CensusCount> counts = census_run(cells, limit, horizon);
    if (keyed) census_cache_store(cache, cache->key, counts);
    return counts;
}

namespace {

// The census of the cells, run in full.
std::vector<CensusCount> census_run(const std::vector<LivePoint>& cells, int64_t limit, int32_t horizon) {
    std::vector<std::string> names;
    std::vector<LivePoint> points = cells;
    std::vector<LivePoint> cells_of_object;
    std::vector<LifeGrid> boards;
    Separation separation;
    // At most log2(limit / FIRST_JUDGEMENT) + 2 judgements.
    for (int64_t t = 0;;) {
        // Objects are followed for as long as the pattern has run, up to
        // max_period: a pattern is judged often while young, and a judgement
        // then costs what running it cost. Following for less can only leave
        // the pattern unsettled (a long period unseen, a meeting pending),
        // never settle it wrongly; at the limit they are followed in full.
        const int32_t follow =
            t >= limit ? horizon : static_cast<int32_t>(std::min<int64_t>(horizon, std::max(FIRST_JUDGEMENT, t)));
        objects_separate(points, follow, &separation);
        const bool last = separation.settled || t >= limit;
        // A spaceship is taken off only when the others were followed in
        // full: what they cover in that time stands in for their future.
        const bool take_off = follow == horizon;
        points.clear();
        for (const PatternObject& object : separation.objects) {
            if (last || (take_off && object.escaped)) {
                name_object(object.track, follow, &names);
                continue;
            }
            shape_points(object.track.phases[0], 0, 0, &points);
        }
        if (last) break;
        const int64_t next = std::min(limit, std::max(FIRST_JUDGEMENT, 2 * t));
        // The objects are disjoint, so the points are distinct. The board
        // engine runs them all at once; where it declines (cells near the
        // ends of the range, or spread too wide), boards of our own do.
        if (!tiles_evolve_points(&points, static_cast<int32_t>(next - t))) {
            boards.clear();
            for (const PatternObject& object : separation.objects) {
                if (take_off && object.escaped) continue;
                cells_of_object.clear();
                shape_points(object.track.phases[0], 0, 0, &cells_of_object);
                boards.emplace_back();
                grid_fill(&boards.back(), cells_of_object);
            }
            boards_run(&boards, next - t);
            points.clear();
            for (const LifeGrid& board : boards) grid_points(board, &points);
        }
        t = next;
    }
    std::sort(names.begin(), names.end());
    std::vector<CensusCount> counts;
    for (const std::string& name : names) {
        if (!counts.empty() && counts.back().name == name) {
            ++counts.back().count;
        } else {
            counts.push_back({name, 1});
        }
    }
    return counts;
}

}  // namespace

std::string census_format(const std::vector<CensusCount>& counts) {
    if (counts.empty()) return "empty";
    std::string text;
    for (const CensusCount& c : counts) {
        if (!text.empty()) text += '+';
        text += c.name;
        if (c.count > 1) {
            text += '*';
            text += std::to_string(c.count);
        }
    }
    return text;
}

std::string census_text(const std::vector<LivePoint>& cells, const CensusSettings& settings, CensusCache* cache) {
    return census_format(census_take(cells, settings, cache));
}

std::string apgcode_of(const std::vector<LivePoint>& cells, int32_t max_period) {
    CellBox box = EMPTY_BOX;
    for (const LivePoint& p : cells) box = box_union(box, {p.x, p.y, p.x, p.y});
    if (!box_empty(box) &&
        (box.max_x - box.min_x >= CENSUS_MAX_SPREAD || box.max_y - box.min_y >= CENSUS_MAX_SPREAD)) {
        // Not one object, and too wide for a board: named without running.
        std::vector<std::pair<int64_t, int64_t>> distinct;
        for (const LivePoint& p : cells) distinct.emplace_back(p.x, p.y);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::string name = CENSUS_UNSETTLED;
        name += std::to_string(distinct.size());
        return name;
    }
    ObjectTrack track;
    track_follow(cells, std::clamp(max_period, 1, CENSUS_MAX_PERIOD), &track);
    return track_periodic(track) ? apgcode_of_track(track) : unsettled_name(track);
}
