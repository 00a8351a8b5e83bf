// One measurement per run, for cost_bench.sh: the time of one reading or one
// long evolution, and the peak memory of the process that did it.
//
//   cost_probe read N          read a pattern file of a column of N cells
//   cost_probe pair G          tiles_evolve a block and two gliders flying
//                              side by side for G generations
//   cost_probe gun G           tiles_evolve a Gosper glider gun for G generations
//   cost_probe pair-points G   the same runs through tiles_evolve_points, as
//   cost_probe gun-points G    the searcher evaluates a collision
//
// Prints "<seconds> <peak KB> <population>" on one line. Peak memory is the
// process's whole high-water mark (getrusage), so each figure wants a fresh
// process: the script runs one probe per figure.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cell_table.h"
#include "pattern_read.h"
#include "tiles_evolve.h"

namespace {

// Two gliders flying up and to the left within two cells of each other, and
// a block they leave behind.
const LivePoint PAIR_AND_BLOCK[] = {{2, 0},  {3, 5},  {0, 1},  {0, 0},   {4, 6},   {4, 5},  {1, 2},
                              {1, 1},  {5, 6},  {5, 4},  {12, -10}, {13, -10}, {12, -9}, {13, -9}};

// The Gosper glider gun, one glider every 30 generations.
const char* const GUN[] = {
    "........................*...........",
    "......................*.*...........",
    "............**......**............**",
    "...........*...*....**............**",
    "**........*.....*...**..............",
    "**........*...*.**....*.*...........",
    "..........*.....*.......*...........",
    "...........*...*....................",
    "............**......................",
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int read_column(int64_t cells) {
    char path[] = "/tmp/cost_probe_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 1;
    FILE* f = fdopen(fd, "w");
    for (int64_t i = 0; i < cells; ++i) fprintf(f, "0 %lld\n", static_cast<long long>(i));
    fclose(f);
    CellTable* table = new CellTable{};
    const auto start = std::chrono::steady_clock::now();
    PatternError error;
    const bool ok = pattern_read_first(path, table->bucket, CELL_BUCKETS, &error);
    const double s = seconds_since(start);
    unlink(path);
    const int32_t population = cells_count(table->bucket, CELL_BUCKETS, 1);
    printf("%.3f %ld %d\n", s, peak_kb(), population);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return ok ? 0 : 1;
}

// The same through tiles_evolve_points: no write-back into a table.
int evolve_points(const std::vector<LivePoint>& cells, int32_t generations) {
    std::vector<LivePoint> points = cells;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = tiles_evolve_points(&points, generations);
    const double s = seconds_since(start);
    printf("%.3f %ld %zu\n", s, peak_kb(), ok ? points.size() : 0);
    return ok ? 0 : 1;
}

int evolve(const std::vector<LivePoint>& cells, int32_t generations) {
    CellTable* table = new CellTable{};
    for (LivePoint p : cells) cell_put(p.x, p.y, 1, 1, table->bucket, CELL_BUCKETS);
    const auto start = std::chrono::steady_clock::now();
    tiles_evolve(1, generations, table->bucket, CELL_BUCKETS);
    const double s = seconds_since(start);
    const int32_t population = cells_count(table->bucket, CELL_BUCKETS, 1 + generations);
    printf("%.3f %ld %d\n", s, peak_kb(), population);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: cost_probe read|pair|gun|pair-points|gun-points COUNT\n");
        return 2;
    }
    const long long count = atoll(argv[2]);
    if (strcmp(argv[1], "read") == 0) return read_column(count);
    std::vector<LivePoint> cells;
    const bool points = strstr(argv[1], "-points") != nullptr;
    if (strncmp(argv[1], "pair", 4) == 0) {
        cells.assign(std::begin(PAIR_AND_BLOCK), std::end(PAIR_AND_BLOCK));
    } else if (strncmp(argv[1], "gun", 3) == 0) {
        for (int32_t y = 0; y < 9; ++y) {
            for (int32_t x = 0; GUN[y][x] != '\0'; ++x) {
                if (GUN[y][x] == '*') cells.push_back({x, y});
            }
        }
    } else {
        fprintf(stderr, "cost_probe: unknown probe %s\n", argv[1]);
        return 2;
    }
    return points ? evolve_points(cells, static_cast<int32_t>(count))
                  : evolve(cells, static_cast<int32_t>(count));
}
