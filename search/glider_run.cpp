#include "glider_run.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "census.h"
#include "layer_period.h"
#include "output_sink.h"
#include "pattern_text.h"
#include "report_result.h"
#include "shifted_cells.h"
#include "thread_priority.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const DIRECTION_NAMES[GLIDER_DIRECTIONS] = {"se", "sw", "nw", "ne"};

// The pattern line of the cells, whole. Cells spread too far for a picture
// (gliders flying apart for many generations) are written from a table.
std::string cells_text(std::vector<LivePoint> cells) {
    std::string text;
    std::vector<uint64_t> picture;
    if (points_format(&cells, true, &text, &picture)) return text;
    CellTable* table = new CellTable{};
    for (const LivePoint& p : cells) {
        cell_put(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 1, 1, table->bucket, CELL_BUCKETS);
    }
    pattern_format(1, &text, table->bucket, CELL_BUCKETS);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return text;
}

// The set's cells at generation n of the run, the first contact at
// 1 + GLIDER_LEAD.
std::vector<LivePoint> cells_at(const GliderSet& set, int64_t n) {
    const int64_t t = n - 1 - GLIDER_LEAD;
    return glider_set_state(set, t < 0 ? t : 0, t);
}

// Whether the cells are the gliders flying alone at generation n.
bool flying_alone(const GliderSet& set, int64_t n, const std::vector<LivePoint>& cells) {
    const int64_t t = n - 1 - GLIDER_LEAD;
    const std::vector<LivePoint> alone = glider_set_state(set, t, t);
    return std::equal(cells.begin(), cells.end(), alone.begin(), alone.end(),
                      [](const LivePoint& p, const LivePoint& q) { return p.x == q.x && p.y == q.y; });
}

// What is left at -gen, as an evaluated collision's outcome.
CollisionOutcome outcome_of(const SearchSettings& s, const GliderClass& c, std::string* text) {
    CollisionOutcome outcome{};
    const std::vector<LivePoint> cells = cells_at(c.set, s.eval_gen);
    outcome.population = static_cast<int32_t>(cells.size());
    if (flying_alone(c.set, s.eval_gen, cells)) {
        outcome.period = PERIOD_NONE;
        *text = "not_shown";
    } else {
        LayerPeriod found{0, 0, 0, 0};
        if (!points_period(cells, s.max_period, &found)) found.period = 0;
        outcome.period = found.period != 0 ? found.period : PERIOD_OTHER;
        outcome.dx = found.dx;
        outcome.dy = found.dy;
        *text = outcome.period != PERIOD_OTHER ? cells_text(cells) : "not_shown";
    }
    if (s.format.census || s.summary) {
        CensusSettings census;
        census.settle_limit = s.format.census_limit;
        outcome.census = census_text(cells, census);
    }
    return outcome;
}

// gI=DIR,LANE,TIME for every glider, from the pattern line's corner.
void write_gliders(OutputSink* sink, const GliderSet& set) {
    std::vector<LivePoint> first;
    for (const Glider& g : set) glider_cells(g, -GLIDER_LEAD, &first);
    int64_t left = INT64_MAX, top = INT64_MAX;
    for (const LivePoint& p : first) left = std::min(left, p.x), top = std::min(top, p.y);
    for (size_t i = 0; i < set.size(); ++i) {
        // Its phase-0 cells at generation n0 of the run.
        const Glider at_first = glider_shifted(set[i], -GLIDER_LEAD);
        const int64_t wait = (4 - at_first.phase) % 4;
        const Glider zero = glider_shifted(at_first, wait);
        const int64_t n0 = 1 + wait;
        const LivePoint v = glider_velocity(zero.direction);
        const int64_t x = zero.x - left, y = zero.y - top;
        char field[96];
        snprintf(field, sizeof field, " g%zu=%s,%lld,%lld", i + 1, DIRECTION_NAMES[zero.direction],
                 static_cast<long long>(y * v.x - x * v.y), static_cast<long long>(n0 - 2 * (x * v.x + y * v.y)));
        sink_puts(sink, field);
    }
}

// The classes a unit writes.
std::vector<GliderClass> unit_classes(const SearchSettings& s, const std::vector<GliderClass>& pairs,
                                      int64_t unit, const std::atomic<bool>* stop) {
    const GliderClass& pair = pairs[static_cast<size_t>(unit - 1)];
    if (s.gliders == 2) return {pair};
    return glider_thirds(pair, s.depth, stop);
}

struct UnitResult {
    bool done = false;
    std::string lines;
    int64_t classes = 0;
    std::map<std::string, int64_t> outcomes;  // with -summary: classes by census
};

// One unit's lines, in order, or with -summary its classes by outcome.
void unit_lines(const SearchSettings& s, const std::vector<GliderClass>& classes, UnitResult* result) {
    std::string census;
    for (const GliderClass& c : classes) {
        const std::string line = glider_line(s, c, &census);
        if (line.empty()) continue;
        ++result->classes;
        if (s.summary) {
            ++result->outcomes[census];
        } else {
            result->lines += line;
        }
    }
}

// The summary: classes per outcome, most frequent first, then the total.
void write_summary(OutputSink* sink, const std::map<std::string, int64_t>& outcomes, int64_t total) {
    std::vector<std::pair<int64_t, std::string>> order;
    for (const auto& [census, count] : outcomes) order.push_back({-count, census});
    std::sort(order.begin(), order.end());
    for (const auto& [count, census] : order) {
        sink_int(sink, -count);
        sink_putc(sink, ' ');
        sink_puts(sink, census.c_str());
        sink_putc(sink, '\n');
    }
    sink_int(sink, total);
    sink_puts(sink, " total\n");
}

std::string clock_text(double seconds) {
    const long long t = static_cast<long long>(seconds + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    return text;
}

}  // namespace

std::string glider_line(const SearchSettings& s, const GliderClass& c, std::string* census) {
    std::string line;
    OutputSink sink = sink_to_buffer(&line);
    std::vector<LivePoint> first;
    for (const Glider& g : c.set) glider_cells(g, -GLIDER_LEAD, &first);
    sink_puts(&sink, cells_text(first).c_str());
    if (s.eval_gen != 0) {
        std::string text;
        const CollisionOutcome outcome = outcome_of(s, c, &text);
        if (!report_admits(outcome, s.filter)) return "";
        if (census != nullptr) *census = outcome.census;
        sink_putc(&sink, ' ');
        sink_puts(&sink, text.c_str());
        sink_putc(&sink, ' ');
        sink_int(&sink, outcome.population);
        if (outcome.period == PERIOD_NONE) {
            sink_puts(&sink, " none");
        } else if (outcome.period == PERIOD_OTHER) {
            sink_puts(&sink, " other");
        } else {
            char field[64];
            snprintf(field, sizeof field, " (%d,%d,%d)", outcome.period, outcome.dx, outcome.dy);
            sink_puts(&sink, field);
        }
        if (s.format.census) {
            sink_putc(&sink, ' ');
            sink_puts(&sink, outcome.census.c_str());
        }
    }
    if (s.format.where) write_gliders(&sink, c.set);
    if (s.format.key) {
        sink_puts(&sink, " key=");
        sink_puts(&sink, collision_key_text(c.key).c_str());
    }
    sink_putc(&sink, '\n');
    return line;
}

SearchEnd glider_run(const SearchSettings& s, OutputSink* sink, const std::atomic<bool>* stop,
                     SearchReport* report) {
    const std::vector<GliderClass> pairs = glider_pairs();
    const int64_t units = static_cast<int64_t>(pairs.size());
    int64_t first = s.unit_first, last = s.unit_last != 0 ? s.unit_last : units;
    if (s.shards != 0) search_shard_range(units, s.shard, s.shards, &first, &last);
    last = std::min(last, units);
    report->first_unit = first;
    report->next_unit = first;
    report->last_unit = last;
    if (first > last) return SEARCH_DONE;

    const size_t count = static_cast<size_t>(last - first + 1);
    std::vector<UnitResult> results(count);
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<int64_t> next{first};
    const int threads = static_cast<int>(std::min<int64_t>(s.threads > 0 ? s.threads : search_processors(),
                                                            static_cast<int64_t>(count)));
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            SetThreadPriority(GetCurrentThread(), s.priority);
            for (;;) {
                const int64_t unit = next.fetch_add(1);
                if (unit > last || stop->load(std::memory_order_relaxed)) break;
                const std::vector<GliderClass> classes = unit_classes(s, pairs, unit, stop);
                UnitResult result;
                unit_lines(s, classes, &result);
                result.done = !stop->load(std::memory_order_relaxed);
                std::lock_guard<std::mutex> hold(lock);
                results[static_cast<size_t>(unit - first)] = std::move(result);
                ready.notify_all();
            }
            std::lock_guard<std::mutex> hold(lock);
            ready.notify_all();
        });
    }
    // Written in unit order as they finish.
    const Clock::time_point start = Clock::now();
    Clock::time_point said = start;
    int64_t classes = 0;
    std::map<std::string, int64_t> outcomes;
    bool failed = false;
    for (int64_t unit = first; unit <= last && !failed; ++unit) {
        UnitResult& result = results[static_cast<size_t>(unit - first)];
        {
            std::unique_lock<std::mutex> hold(lock);
            while (!result.done && !stop->load(std::memory_order_relaxed)) {
                ready.wait_for(hold, std::chrono::milliseconds(200));
                if (s.progress && Clock::now() - said >= std::chrono::seconds(1)) {
                    said = Clock::now();
                    fprintf(stderr, "quarrix: units %lld/%lld, %lld classes, %s elapsed\n",
                            static_cast<long long>(unit - first), static_cast<long long>(count),
                            static_cast<long long>(classes),
                            clock_text(std::chrono::duration<double>(said - start).count()).c_str());
                }
            }
            if (!result.done) break;
        }
        sink_write(sink, result.lines.data(), result.lines.size());
        sink_flush(sink);
        failed = sink_failed(*sink);
        if (failed) break;
        classes += result.classes;
        for (const auto& [census, count] : result.outcomes) outcomes[census] += count;
        result.outcomes.clear();
        report->collisions += result.classes;
        report->next_unit = unit + 1;
        result.lines.clear();
    }
    for (std::thread& t : workers) t.join();
    if (failed) return SEARCH_WRITE_FAILED;
    if (report->next_unit <= last) return SEARCH_STOPPED;
    if (s.summary) {
        write_summary(sink, outcomes, classes);
        sink_flush(sink);
        if (sink_failed(*sink)) return SEARCH_WRITE_FAILED;
    }
    if (s.progress) {
        fprintf(stderr, "quarrix: done: units %lld/%lld, %lld classes, %s elapsed\n",
                static_cast<long long>(count), static_cast<long long>(count), static_cast<long long>(classes),
                clock_text(std::chrono::duration<double>(Clock::now() - start).count()).c_str());
    }
    return SEARCH_DONE;
}
