#include "report_result.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fatal.h"

char filter[FILTER_SIZE] = "apnf";
int32_t population_min = -1;
int32_t population_max = 8192;

namespace {

bool filter_has(char letter) {
    return strchr(filter, letter) != nullptr;
}

// The wider type keeps |INT32_MIN| defined.
int64_t magnitude(int32_t v) {
    return v < 0 ? -static_cast<int64_t>(v) : v;
}

}  // namespace

bool report_admits(const CollisionOutcome& outcome) {
    if (outcome.population < population_min || outcome.population > population_max) return false;
    if (outcome.remove_failed && !filter_has('f')) return false;
    if (outcome.period == PERIOD_NONE) return filter_has('n');
    if (outcome.period == PERIOD_OTHER) return filter_has('a');
    if (filter_has('p') || filter_has(static_cast<char>('0' + outcome.period))) return true;
    int64_t d = magnitude(outcome.dx) > magnitude(outcome.dy) ? magnitude(outcome.dx)
                                                              : magnitude(outcome.dy);
    if (d == 1) return filter_has('g');
    if (d == 2) return filter_has('s');
    return false;
}

void report_result(const CollisionOutcome& outcome, const char* collision_text) {
    if (!report_admits(outcome)) return;
    printf("%s %s %d", collision_text, outcome.result_text, outcome.population);
    if (outcome.remove_failed) {
        fputs(" remove_failed", stdout);
    } else if (outcome.period == PERIOD_NONE) {
        fputs(" none", stdout);
    } else if (outcome.period == PERIOD_OTHER) {
        fputs(" other", stdout);
    } else {
        printf(" (%d,%d,%d)", outcome.period, outcome.dx, outcome.dy);
    }
    fputc('\n', stdout);
    // Each line is flushed as it is written, so that a long search shows its
    // results as they are found.
    output_finish();
}
