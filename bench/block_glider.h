// The collisions both benchmarks run: a block at the origin and a glider
// heading for it down and to the right, in lanes from well left of the block
// to well right of it and in two phases of approach: hits, near misses and
// clean misses.
#pragma once

#include <cstdint>
#include <vector>

#include "plane_geometry.h"

inline std::vector<std::vector<LivePoint>> block_glider_collisions() {
    using Pattern = std::vector<LivePoint>;
    const Pattern block = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Pattern glider = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    std::vector<Pattern> collisions;
    for (int32_t lane = -8; lane <= 8; ++lane) {
        for (int32_t distance : {10, 11}) {
            Pattern p = block;
            for (LivePoint g : glider) p.push_back({g.x + lane - distance, g.y - distance});
            collisions.push_back(p);
        }
    }
    return collisions;
}
