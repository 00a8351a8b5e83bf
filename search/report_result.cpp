#include "report_result.h"

#include <cstring>

namespace {

// strchr also matches the terminating NUL, so a letter of 0 would count as present.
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
    // "f" lifts this refusal but admits nothing by itself: a failed removal with PERIOD_NONE needs
    // both "f" and "n".
    if (outcome.remove_failed && !filter_has(filter, 'f')) return false;
    if (outcome.period == PERIOD_NONE) return filter_has(filter, 'n');
    if (outcome.period == PERIOD_OTHER) return filter_has(filter, 'a');
    // The digits name the periods 1 to 4 only: a longer period is admitted
    // by "p", or by its displacement.
    const bool digit = outcome.period <= 4 && filter_has(filter, static_cast<char>('0' + outcome.period));
    if (filter_has(filter, 'p') || digit) return true;
    // The larger axis decides: (2,1) gives 2 and needs "s", (1,1) gives 1 and needs "g". A
    // displacement of 0, or of 3 and more, passes by "p" or a digit only.
    int64_t d = magnitude(outcome.dx) > magnitude(outcome.dy) ? magnitude(outcome.dx)
                                                              : magnitude(outcome.dy);
    if (d == 1) return filter_has(filter, 'g');
    if (d == 2) return filter_has(filter, 's');
    return false;
}

bool report_shows(const Collision& collision, const ReportFilter& filter) {
    // Tested first, so that the population bounds and letters cannot hide a collision that has no
    // outcome yet.
    return !collision.evaluated || report_admits(collision.outcome, filter);
}

namespace {

void write_field(OutputSink* sink, const char* name, int64_t value) {
    sink_putc(sink, ' ');
    sink_puts(sink, name);
    sink_putc(sink, '=');
    sink_int(sink, value);
}

void write_where(OutputSink* sink, const Collision& c) {
    write_field(sink, "a", c.a_index);
    write_field(sink, "b", c.b_index);
    write_field(sink, "phase", c.phase);
    write_field(sink, "tc", c.contact_gen);
    // Negated in 64 bits: the offset may be INT32_MIN in a table's corner.
    write_field(sink, "bx", -static_cast<int64_t>(c.ox));
    write_field(sink, "by", -static_cast<int64_t>(c.oy));
    if (c.evaluated && c.outcome.population == 0) {
        sink_puts(sink, " lx=- ly=-");
    } else if (c.evaluated) {
        write_field(sink, "lx", static_cast<int64_t>(c.outcome.left_x) - c.corner_x);
        write_field(sink, "ly", static_cast<int64_t>(c.outcome.left_y) - c.corner_y);
    }
    if (c.orientation != 0) write_field(sink, "o", c.orientation);
}

// The key field when -key asks for it, and the line's end, which carries the
// key for a stage that keeps one line of each.
void end_line(OutputSink* sink, const Collision& c, const ReportFormat& format) {
    if (!c.keyed) {
        sink_putc(sink, '\n');
        return;
    }
    if (format.key) {
        sink_puts(sink, " key=");
        sink_puts(sink, collision_key_text(c.key).c_str());
    }
    sink_end_line(sink, LineKey{c.key.high, c.key.low});
}

}  // namespace

void report_write(OutputSink* sink, const Collision& collision, const ReportFormat& format) {
    sink_puts(sink, collision.collision_text);
    if (!collision.evaluated) {
        if (format.where) write_where(sink, collision);
        // Bare listings can be long; they are not handed on line by line.
        end_line(sink, collision, format);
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
    if (format.census) {
        sink_putc(sink, ' ');
        sink_puts(sink, outcome.census.c_str());
    }
    if (format.where) write_where(sink, collision);
    end_line(sink, collision, format);
    sink_flush(sink);
}
