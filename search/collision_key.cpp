#include "collision_key.h"

#include <algorithm>
#include <climits>

namespace {

// Order by x, then y. A closure, not a function: sort and compare then
// inline it.
constexpr auto before = [](const LivePoint& a, const LivePoint& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
};

// Moves the cells to their top left corner and sorts them.
void normalise(std::vector<LivePoint>* cells) {
    int64_t min_x = INT64_MAX, min_y = INT64_MAX;
    for (const LivePoint& c : *cells) min_x = std::min(min_x, c.x), min_y = std::min(min_y, c.y);
    for (LivePoint& c : *cells) c = LivePoint{c.x - min_x, c.y - min_y};
    std::sort(cells->begin(), cells->end(), before);
}

// SplitMix64's finaliser: every bit of the input reaches every bit.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

LivePoint symmetry_point(const LivePoint& p, int t) {
    int64_t x = p.x, y = p.y;
    if (t & 4) std::swap(x, y);
    if (t & 1) x = -x;
    if (t & 2) y = -y;
    return LivePoint{x, y};
}

CollisionKey points_key(const std::vector<LivePoint>& best) {
    // Two independent chains over the count and every coordinate.
    uint64_t high = mix(0x243f6a8885a308d3ULL ^ best.size());
    uint64_t low = mix(0x13198a2e03707344ULL + best.size());
    for (const LivePoint& c : best) {
        const uint64_t word = static_cast<uint64_t>(c.x) << 32 ^ static_cast<uint64_t>(c.y);
        high = mix(high ^ word) + 0x9e3779b97f4a7c15ULL;
        low = mix(low + word * 0xd6e8feb86659fd93ULL) ^ (low >> 17);
    }
    return CollisionKey{high, low};
}

CollisionKey collision_key(const std::vector<LivePoint>& a, const std::vector<LivePoint>& b,
                           int32_t bx, int32_t by, std::vector<LivePoint>* scratch) {
    std::vector<LivePoint>& cells = *scratch;
    cells.assign(a.begin(), a.end());
    for (const LivePoint& p : b) {
        // Wrapped to 32 bits, as a table would place the moved cell.
        cells.push_back(LivePoint{static_cast<int32_t>(p.x + bx), static_cast<int32_t>(p.y + by)});
    }
    std::sort(cells.begin(), cells.end(), before);
    cells.erase(std::unique(cells.begin(), cells.end(),
                            [](const LivePoint& p, const LivePoint& q) { return p.x == q.x && p.y == q.y; }),
                cells.end());
    std::vector<LivePoint> best, candidate;
    for (int t = 0; t < 8; ++t) {
        candidate.clear();
        for (const LivePoint& p : cells) candidate.push_back(symmetry_point(p, t));
        normalise(&candidate);
        if (t == 0 || std::lexicographical_compare(candidate.begin(), candidate.end(), best.begin(),
                                                   best.end(), before)) {
            best.swap(candidate);
        }
    }
    return points_key(best);
}

std::string collision_key_text(const CollisionKey& key) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        // Nibble 0 is the lowest, so filling from the right puts the highest digit first and keeps
        // leading zeros.
        text[15 - i] = DIGITS[(key.high >> (4 * i)) & 15];
        text[31 - i] = DIGITS[(key.low >> (4 * i)) & 15];
    }
    return text;
}
