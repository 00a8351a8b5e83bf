#include "work_estimate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EstimateCase {
    const char* name;
    WorkSoFar work;
    double fraction;
};

class WorkEstimate : public testing::TestWithParam<EstimateCase> {};

TEST_P(WorkEstimate, GivesTheFractionOfTheCollisionsRun) {
    const EstimateCase& c = GetParam();
    EXPECT_DOUBLE_EQ(work_done_fraction(c.work), c.fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WorkEstimate,
    testing::Values(
        EstimateCase{"units_unknown", {.units = 0, .prepared = 1, .planned = 10, .ran = 5, .written = 0}, -1},
        EstimateCase{"nothing_prepared", {.units = 4, .prepared = 0, .planned = 0, .ran = 0, .written = 0}, 0},
        // One unit, not written yet: its collisions tell how far it is.
        EstimateCase{"one_long_unit", {.units = 1, .prepared = 1, .planned = 1000, .ran = 250, .written = 0}, 0.25},
        // Two of four units prepared, of 30 collisions each on average:
        // 120 in all, 30 of them run.
        EstimateCase{"rest_at_the_mean", {.units = 4, .prepared = 2, .planned = 60, .ran = 30, .written = 1}, 0.25},
        // The units not prepared stand at the mean, the large one
        // included: 100 of 201 + 100.5 run, not one unit of three.
        EstimateCase{"uneven_units", {.units = 3, .prepared = 2, .planned = 201, .ran = 100, .written = 1},
                     100.0 / (201 + 100.5)},
        EstimateCase{"no_collisions_yet", {.units = 5, .prepared = 2, .planned = 0, .ran = 0, .written = 2}, 0.4},
        EstimateCase{"all_run", {.units = 3, .prepared = 3, .planned = 90, .ran = 90, .written = 2}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// As units are prepared and their collisions run, in any order of costs,
// the fraction never passes 1 and reaches it at the end.
TEST(WorkEstimate, EndsAtOne) {
    const int64_t sizes[] = {5, 500, 0, 50, 5000, 1};
    WorkSoFar work;
    work.units = 6;
    for (int64_t size : sizes) {
        ++work.prepared;
        work.planned += size;
        work.ran += size;
        ++work.written;
        const double fraction = work_done_fraction(work);
        EXPECT_GE(fraction, 0);
        EXPECT_LE(fraction, 1);
    }
    EXPECT_DOUBLE_EQ(work_done_fraction(work), 1);
}

}  // namespace
