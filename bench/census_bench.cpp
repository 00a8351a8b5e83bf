// Censuses per second of glider and block collisions: from the collision,
// which the census runs until it settles, and from its debris once settled,
// which the census has only to separate and name; and the same collisions
// met again, answered from a cache. Items are censuses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "cell_table.h"
#include "block_glider.h"
#include "census.h"
#include "census_cache.h"
#include "live_cells.h"
#include "tiles_evolve.h"

namespace {

using Pattern = std::vector<LivePoint>;


// The pattern `generations` on, by the tile engine.
Pattern evolved(const Pattern& p, int32_t generations) {
    CellTable* table = new CellTable{};
    for (LivePoint c : p) cell_put(c.x, c.y, 1, 1, table->bucket, CELL_BUCKETS);
    tiles_evolve(1, generations, table->bucket, CELL_BUCKETS);
    Pattern out;
    live_cells_append(1 + generations, table->bucket, CELL_BUCKETS, &out);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return out;
}

// Every census taken in full; with `repeat`, through a cache, so that all
// passes but the first are answered from it.
void run_censuses(benchmark::State& state, const std::vector<Pattern>& patterns, bool repeat = false) {
    CensusSettings settings;
    CensusCache cache;
    for (auto _ : state) {
        for (const Pattern& p : patterns) {
            benchmark::DoNotOptimize(census_text(p, settings, repeat ? &cache : nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(patterns.size()));
}

void BM_CensusCollision(benchmark::State& state) {
    run_censuses(state, block_glider_collisions());
}
BENCHMARK(BM_CensusCollision)->Unit(benchmark::kMillisecond);

void BM_CensusCollisionRepeated(benchmark::State& state) {
    run_censuses(state, block_glider_collisions(), true);
}
BENCHMARK(BM_CensusCollisionRepeated)->Unit(benchmark::kMillisecond);

void BM_CensusSettledDebris(benchmark::State& state) {
    std::vector<Pattern> debris;
    for (const Pattern& p : block_glider_collisions()) debris.push_back(evolved(p, 500));
    run_censuses(state, debris);
}
BENCHMARK(BM_CensusSettledDebris)->Unit(benchmark::kMillisecond);

}  // namespace
