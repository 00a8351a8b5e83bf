// Censuses per second of glider and block collisions: from the collision,
// which the census runs until it settles, and from its debris once settled,
// which the census has only to separate and name. Items are censuses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "cell_table.h"
#include "census.h"
#include "tiles_evolve.h"

namespace {

using Pattern = std::vector<CensusPoint>;

// A block at the origin and a glider heading for it down and to the right,
// in lanes from well left of the block to well right of it and in two phases
// of approach: hits, near misses and clean misses (as engine_bench).
std::vector<Pattern> block_glider_collisions() {
    const Pattern block = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Pattern glider = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    std::vector<Pattern> collisions;
    for (int32_t lane = -8; lane <= 8; ++lane) {
        for (int32_t distance : {10, 11}) {
            Pattern p = block;
            for (CensusPoint g : glider) p.push_back({g.x + lane - distance, g.y - distance});
            collisions.push_back(p);
        }
    }
    return collisions;
}

// The pattern `generations` on, by the tile engine.
Pattern evolved(const Pattern& p, int32_t generations) {
    CellTable* table = new CellTable{};
    for (CensusPoint c : p) cell_put(c.x, c.y, 1, 1, table->bucket, CELL_BUCKETS);
    tiles_evolve(1, generations, table->bucket, CELL_BUCKETS);
    Pattern out;
    cells_each(table->bucket, CELL_BUCKETS, [&](const Cell& c) {
        if (c.layer == 1 + generations && c.value != 0) out.push_back({c.x, c.y});
        return true;
    });
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return out;
}

void run_censuses(benchmark::State& state, const std::vector<Pattern>& patterns) {
    const CensusSettings settings;
    for (auto _ : state) {
        for (const Pattern& p : patterns) benchmark::DoNotOptimize(census_text(p, settings));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(patterns.size()));
}

void BM_CensusCollision(benchmark::State& state) {
    run_censuses(state, block_glider_collisions());
}
BENCHMARK(BM_CensusCollision)->Unit(benchmark::kMillisecond);

void BM_CensusSettledDebris(benchmark::State& state) {
    std::vector<Pattern> debris;
    for (const Pattern& p : block_glider_collisions()) debris.push_back(evolved(p, 500));
    run_censuses(state, debris);
}
BENCHMARK(BM_CensusSettledDebris)->Unit(benchmark::kMillisecond);

}  // namespace
