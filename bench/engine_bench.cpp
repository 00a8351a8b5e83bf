// The two evolution engines on the same workloads: repeated life_step calls
// (each followed by clearing the old layer, as the run loop does) against one
// tiles_evolve call. Throughput is reported as cell-generations per second:
// the live cells of every generation that was stepped, summed, so that the
// figures compare across workloads and engines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "block_glider.h"
#include "cell_table.h"
#include "life_step.h"
#include "tiles_evolve.h"

namespace {

using Pattern = std::vector<LivePoint>;


std::vector<Pattern> random_soup_64() {
    std::mt19937 rng(64);
    Pattern soup;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            if (rng() % 100 < 37) soup.push_back({x, y});
        }
    }
    return {soup};
}

void put_layer_1(const Pattern& p, Cell* table[]) {
    for (LivePoint c : p) cell_put(c.x, c.y, 1, 1, table, CELL_BUCKETS);
}

// Live cells summed over generations 0 to n - 1 of every pattern: the work
// that n generations step. Measured once with the cell step, outside timing.
int64_t cell_generations(const std::vector<Pattern>& patterns, int32_t n) {
    CellTable* t = new CellTable{};
    int64_t total = 0;
    for (const Pattern& p : patterns) {
        put_layer_1(p, t->bucket);
        for (int32_t g = 1; g <= n; ++g) {
            total += cells_count(t->bucket, CELL_BUCKETS, g);
            life_step(g, t->bucket, CELL_BUCKETS);
            cells_clear(g, t->bucket, CELL_BUCKETS);
        }
        cells_clear(LAYER_ALL, t->bucket, CELL_BUCKETS);
    }
    delete t;
    return total;
}

// Layer 1 of the table advanced to layer 1 + n, one way or the other.
using Engine = void (*)(int32_t n, Cell* table[]);

void by_life_step(int32_t n, Cell* table[]) {
    for (int32_t g = 1; g <= n; ++g) {
        life_step(g, table, CELL_BUCKETS);
        cells_clear(g, table, CELL_BUCKETS);
    }
}

void by_tiles_evolve(int32_t n, Cell* table[]) {
    tiles_evolve(1, n, table, CELL_BUCKETS);
}

void run_engine(benchmark::State& state, const std::vector<Pattern>& patterns, Engine engine) {
    int32_t n = static_cast<int32_t>(state.range(0));
    int64_t items = cell_generations(patterns, n);
    CellTable* t = new CellTable{};
    for (auto _ : state) {
        for (const Pattern& p : patterns) {
            put_layer_1(p, t->bucket);
            engine(n, t->bucket);
            benchmark::DoNotOptimize(t->bucket[0]);
            cells_clear(LAYER_ALL, t->bucket, CELL_BUCKETS);
        }
    }
    delete t;
    state.SetItemsProcessed(state.iterations() * items);
}

void BM_LifeStep_BlockGlider(benchmark::State& state) {
    run_engine(state, block_glider_collisions(), by_life_step);
}
void BM_TilesEvolve_BlockGlider(benchmark::State& state) {
    run_engine(state, block_glider_collisions(), by_tiles_evolve);
}
void BM_LifeStep_Soup64(benchmark::State& state) {
    run_engine(state, random_soup_64(), by_life_step);
}
void BM_TilesEvolve_Soup64(benchmark::State& state) {
    run_engine(state, random_soup_64(), by_tiles_evolve);
}

}  // namespace

BENCHMARK(BM_LifeStep_BlockGlider)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TilesEvolve_BlockGlider)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LifeStep_Soup64)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TilesEvolve_Soup64)->Arg(1000)->Unit(benchmark::kMillisecond);
