#include "report_result.h"

#include <cstring>

namespace {

bool filter_has(const ReportFilter& filter, char letter) {
    return strchr(filter.letters, letter) != nullptr;
}

// The wider type keeps |INT32_MIN| defined.
int64_t magnitude(int32_t v) {
    return v < 0 ? -static_cast<int64_t>(v) : v;
}

}  // namespace

bool report_admits(const CollisionOutcome& outcome, const ReportFilter& filter) {
    if (outcome.population < filter.population_min || outcome.population > filter.population_max) {
        return false;
    }
    if (outcome.remove_failed && !filter_has(filter, 'f')) return false;
    if (outcome.period == PERIOD_NONE) return filter_has(filter, 'n');
    if (outcome.period == PERIOD_OTHER) return filter_has(filter, 'a');
    if (filter_has(filter, 'p') || filter_has(filter, static_cast<char>('0' + outcome.period))) {
        return true;
    }
    int64_t d = magnitude(outcome.dx) > magnitude(outcome.dy) ? magnitude(outcome.dx)
                                                              : magnitude(outcome.dy);
    if (d == 1) return filter_has(filter, 'g');
    if (d == 2) return filter_has(filter, 's');
    return false;
}

bool report_shows(const Collision& collision, const ReportFilter& filter) {
    return !collision.evaluated || report_admits(collision.outcome, filter);
}

void report_write(OutputSink* sink, const Collision& collision) {
    sink_puts(sink, collision.collision_text);
    if (!collision.evaluated) {
        // Bare listings can be long; they are not handed on line by line.
        sink_putc(sink, '\n');
        return;
    }
    const CollisionOutcome& outcome = collision.outcome;
    sink_putc(sink, ' ');
    sink_puts(sink, outcome.result_text);
    sink_putc(sink, ' ');
    sink_int(sink, outcome.population);
    if (outcome.remove_failed) {
        sink_puts(sink, " remove_failed");
    } else if (outcome.period == PERIOD_NONE) {
        sink_puts(sink, " none");
    } else if (outcome.period == PERIOD_OTHER) {
        sink_puts(sink, " other");
    } else {
        sink_puts(sink, " (");
        sink_int(sink, outcome.period);
        sink_putc(sink, ',');
        sink_int(sink, outcome.dx);
        sink_putc(sink, ',');
        sink_int(sink, outcome.dy);
        sink_putc(sink, ')');
    }
    sink_putc(sink, '\n');
    sink_flush(sink);
}
