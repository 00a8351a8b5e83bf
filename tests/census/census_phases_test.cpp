// Censuses of the still lifes and oscillators of examples/ in every phase:
// alone, each is named as itself; beside a small still life that does not
// touch it, each is named as itself and the still life, two objects (a
// pseudo object is counted as its parts).
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>

#include "census_fixtures.h"

namespace {

std::vector<std::string> examples_of(const char* folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(EXAMPLES_DIR) + "/" + folder)) {
        files.push_back(std::string(folder) + "/" + entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool same_cells(const Points& a, const Points& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const LivePoint& p, const LivePoint& q) { return p.x == q.x && p.y == q.y; });
}

Points sorted(Points cells) {
    std::sort(cells.begin(), cells.end(),
              [](const LivePoint& a, const LivePoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

CellBox box_of(const Points& cells) {
    CellBox box = EMPTY_BOX;
    for (const LivePoint& c : cells) box = box_union(box, {c.x, c.y, c.x, c.y});
    return box;
}

// The cells one generation on, sorted, by the tile engine.
Points next_generation(Points cells) {
    EXPECT_TRUE(tiles_evolve_points(&cells, 1));
    return sorted(cells);
}

// Whether a and b run together are, every generation of `period`, exactly
// a and b run alone: neither ever touches the other.
bool run_apart(Points a, Points b, int32_t period) {
    Points both = sorted(joined(a, b));
    for (int32_t t = 1; t <= period; ++t) {
        a = next_generation(a);
        b = next_generation(b);
        both = next_generation(both);
        if (!same_cells(both, sorted(joined(a, b)))) return false;
    }
    return true;
}

// The least period of the cells (up to 64), by the tile engine.
int32_t period_of(const Points& cells) {
    const Points start = sorted(cells);
    Points now = start;
    for (int32_t p = 1; p <= 64; ++p) {
        now = next_generation(now);
        if (same_cells(now, start)) return p;
    }
    return 0;
}

// The small still lifes placed beside every phase.
const char* const NEIGHBOURS[] = {"**/**", ".*./*.*/.*.", "**./*.*/.*.", ".**./*..*/.**."};

struct Phased {
    std::string file;
    Points cells;     // the pattern as read
    int32_t period;   // its least period
    std::string name; // its census alone, at the phase read
};

std::vector<Phased> phased_examples() {
    std::vector<Phased> all;
    for (const char* folder : {"still_lifes", "oscillators"}) {
        for (const std::string& file : examples_of(folder)) {
            const Points cells = example(file);
            all.push_back({file, cells, period_of(cells), census_text(cells, CensusSettings{})});
        }
    }
    return all;
}

TEST(CensusPhases, EveryStillLifeAndOscillatorIsItselfInEveryPhase) {
    for (const Phased& p : phased_examples()) {
        ASSERT_GT(p.period, 0) << p.file;
        EXPECT_EQ(p.name.find_first_of("+*"), std::string::npos) << p.file << ": " << p.name;
        EXPECT_EQ(p.name.rfind(p.period == 1 ? "xs" : "xp" + std::to_string(p.period) + "_", 0), 0u)
            << p.file << ": " << p.name;
        Points phase = sorted(p.cells);
        for (int32_t t = 1; t < p.period; ++t) {
            phase = next_generation(phase);
            for (int32_t limit : {0, 5, 64, 120, 1000}) {
                CensusSettings s;
                s.settle_limit = limit;
                EXPECT_EQ(census_text(phase, s), p.name) << p.file << " phase " << t << " limit "
                                                                        << limit;
            }
        }
    }
}

// Each phase beside each small still life, to the right and below, 1 to 4
// cells beyond the phase's box, at three offsets along the side: wherever
// the two run apart, the census names them apart.
TEST(CensusPhases, BesideASmallStillLifeBothAreNamed) {
    int32_t pairs = 0;
    for (const Phased& p : phased_examples()) {
        for (const char* still_picture : NEIGHBOURS) {
            const Points still = picture(still_picture);
            const std::string still_name = census_text(still, CensusSettings{});
            std::vector<std::string> names = {p.name, still_name};
            std::sort(names.begin(), names.end());
            const std::string both =
                names[0] == names[1] ? names[0] + "*2" : names[0] + "+" + names[1];
            Points phase = sorted(p.cells);
            for (int32_t t = 0; t < p.period; ++t, phase = next_generation(phase)) {
                const CellBox box = box_of(phase);
                for (int32_t gap = 1; gap <= 4; ++gap) {
                    for (int32_t along = -2; along <= 2; along += 2) {
                        const Points right =
                            moved(still, static_cast<int32_t>(box.max_x) + 1 + gap,
                                  static_cast<int32_t>(box.min_y) + along);
                        const Points below =
                            moved(still, static_cast<int32_t>(box.min_x) + along,
                                  static_cast<int32_t>(box.max_y) + 1 + gap);
                        for (const Points& beside : {right, below}) {
                            if (!run_apart(phase, beside, p.period)) continue;
                            ++pairs;
                            EXPECT_EQ(census_text(joined(phase, beside), CensusSettings{}), both)
                                << p.file << " phase " << t << " " << picture_text(phase) << " beside "
                                << picture_text(beside);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(pairs, 1000);
}

}  // namespace
