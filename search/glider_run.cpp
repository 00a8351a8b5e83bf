#include "glider_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "census.h"
#include "census_cache.h"
#include "census_summary.h"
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

// What is left at -gen, as an evaluated collision's outcome.
CollisionOutcome outcome_of(const SearchSettings& s, const GliderClass& c, std::string* text, CensusCache* cache) {
    CollisionOutcome outcome{};
    const std::vector<LivePoint> cells = cells_at(c.set, s.eval_gen);
    outcome.population = static_cast<int32_t>(cells.size());
    if (glider_set_alone_at(c.set, s.eval_gen - 1 - GLIDER_LEAD, cells)) {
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
        outcome.census = census_text(cells, census, cache);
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

// What a piece of a unit's classes gives: its lines, in order, or with
// -summary its classes by outcome.
struct PieceResult {
    std::string lines;
    int64_t classes = 0;
    CensusSummary outcomes;  // with -summary
};

// Classes a piece: at -gen 1000 with a census about a quarter of a second
// of work, so a unit of many classes spreads over every thread while the
// hand-out costs nothing beside the work.
constexpr size_t PIECE_CLASSES = 256;

// One unit as the threads see it: its classes once enumerated, then cut
// into pieces that any thread may take, the results kept until the unit is
// written. Guarded by the run's lock.
struct UnitWork {
    bool ready = false;  // classes enumerated in full (not cut short by a stop)
    std::vector<GliderClass> classes;
    size_t pieces = 0;  // ceil(classes / PIECE_CLASSES), once ready
    size_t taken = 0;   // pieces handed out, in order
    size_t done = 0;    // pieces finished
    std::vector<PieceResult> results;  // one per piece
};

// Lines of classes [begin, end), in order.
void piece_lines(const SearchSettings& s, const std::vector<GliderClass>& classes, size_t begin, size_t end,
                 CensusCache* cache, PieceResult* result) {
    std::string census;
    for (size_t i = begin; i < end; ++i) {
        const std::string line = glider_line(s, classes[i], &census, cache);
        if (line.empty()) continue;
        ++result->classes;
        if (s.summary) {
            summary_add(&result->outcomes, census);
        } else {
            result->lines += line;
        }
    }
}

std::string clock_text(double seconds) {
    const long long t = static_cast<long long>(seconds + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    return text;
}

}  // namespace

std::string glider_line(const SearchSettings& s, const GliderClass& c, std::string* census, CensusCache* cache) {
    std::string line;
    OutputSink sink = sink_to_buffer(&line);
    std::vector<LivePoint> first;
    for (const Glider& g : c.set) glider_cells(g, -GLIDER_LEAD, &first);
    sink_puts(&sink, cells_text(first).c_str());
    if (s.eval_gen != 0) {
        std::string text;
        const CollisionOutcome outcome = outcome_of(s, c, &text, cache);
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
    std::vector<UnitWork> work(count);
    std::mutex lock;
    std::condition_variable changed;
    // Under the lock: the next unit to enumerate, the first not yet written,
    // and how many enumerations are under way.
    int64_t next = first, written = first, enumerating = 0;
    const int threads = static_cast<int>(std::min<int64_t>(s.threads > 0 ? s.threads : search_processors(),
                                                            static_cast<int64_t>(count)));
    // Units enumerated ahead of the writer: enough that no thread waits
    // for work while one unit is written, few enough that memory follows
    // the threads, not the run.
    const int64_t window = 2 * static_cast<int64_t>(threads);
    const auto stopped = [&] { return stop->load(std::memory_order_relaxed); };
    const auto complete = [](const UnitWork& w) { return w.ready && w.done == w.pieces; };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            SetThreadPriority(GetCurrentThread(), s.priority);
            CensusCache cache;  // this worker's censuses, kept while it runs
            std::unique_lock<std::mutex> hold(lock);
            while (!stopped()) {
                // A piece of the earliest unit that has one, so units are
                // finished in the order they are written.
                UnitWork* unit = nullptr;
                size_t piece = 0;
                for (int64_t u = written; u < next && unit == nullptr; ++u) {
                    UnitWork& w = work[static_cast<size_t>(u - first)];
                    if (w.ready && w.taken < w.pieces) unit = &w, piece = w.taken++;
                }
                if (unit != nullptr) {
                    hold.unlock();
                    const size_t begin = piece * PIECE_CLASSES;
                    PieceResult result;
                    piece_lines(s, unit->classes, begin, std::min(begin + PIECE_CLASSES, unit->classes.size()),
                                &cache, &result);
                    hold.lock();
                    unit->results[piece] = std::move(result);
                    ++unit->done;
                    changed.notify_all();
                } else if (next <= last && next - written < window) {
                    const int64_t u = next++;
                    ++enumerating;
                    hold.unlock();
                    std::vector<GliderClass> classes = unit_classes(s, pairs, u, stop);
                    hold.lock();
                    --enumerating;
                    if (!stopped()) {
                        UnitWork& w = work[static_cast<size_t>(u - first)];
                        w.classes = std::move(classes);
                        w.pieces = (w.classes.size() + PIECE_CLASSES - 1) / PIECE_CLASSES;
                        w.results.resize(w.pieces);
                        w.ready = true;
                    }
                    changed.notify_all();
                } else if (next > last && enumerating == 0) {
                    break;  // every piece is handed out
                } else {
                    changed.wait(hold);
                }
            }
            changed.notify_all();
        });
    }
    // Written in unit order as they finish.
    const Clock::time_point start = Clock::now();
    Clock::time_point said = start;
    int64_t classes = 0;
    CensusSummary outcomes;
    bool failed = false;
    for (int64_t unit = first; unit <= last && !failed; ++unit) {
        UnitWork& w = work[static_cast<size_t>(unit - first)];
        std::vector<PieceResult> results;
        {
            std::unique_lock<std::mutex> hold(lock);
            while (!complete(w) && !stopped()) {
                changed.wait_for(hold, std::chrono::milliseconds(200));
                if (s.progress && Clock::now() - said >= std::chrono::seconds(1)) {
                    said = Clock::now();
                    fprintf(stderr, "quarrix: units %lld/%lld, %lld classes, %s elapsed\n",
                            static_cast<long long>(unit - first), static_cast<long long>(count),
                            static_cast<long long>(classes),
                            clock_text(std::chrono::duration<double>(said - start).count()).c_str());
                }
            }
            if (!complete(w)) break;
            results = std::move(w.results);
            w.classes = std::vector<GliderClass>();
            written = unit + 1;
            changed.notify_all();
        }
        int64_t unit_count = 0;
        for (PieceResult& result : results) {
            sink_write(sink, result.lines.data(), result.lines.size());
            unit_count += result.classes;
            summary_merge(&outcomes, result.outcomes);
        }
        sink_flush(sink);
        failed = sink_failed(*sink);
        if (failed) break;
        classes += unit_count;
        report->collisions += unit_count;
        report->next_unit = unit + 1;
    }
    if (failed || report->next_unit <= last) {
        // The workers stop at their next hand-out; nothing more is written.
        std::lock_guard<std::mutex> hold(lock);
        next = last + 1;
        written = last + 1;
        for (UnitWork& w : work) w.taken = w.pieces;
        changed.notify_all();
    }
    for (std::thread& t : workers) t.join();
    if (failed) return SEARCH_WRITE_FAILED;
    if (report->next_unit <= last) return SEARCH_STOPPED;
    if (s.summary) {
        summary_write(sink, outcomes);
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
