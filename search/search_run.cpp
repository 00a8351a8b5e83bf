#include "search_run.h"

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "distinct_stage.h"
#include "fatal.h"
#include "search_unit.h"
#include "thread_priority.h"

namespace {

constexpr int N = CELL_BUCKETS;

using Clock = std::chrono::steady_clock;

// A unit handed to a worker, with the patterns it reads kept alive.
struct Job {
    SearchUnit unit;
    std::shared_ptr<const PatternCells> a, b, test1, test2;
};

// A unit's lines wait in a buffer until every earlier unit's are out; a unit
// whose turn has come passes its lines on once they pass this size, so that
// one long unit does not hold the whole output.
constexpr size_t UNIT_SPILL_BYTES = size_t{1} << 20;

// Where the units' lines go, and whose turn it is.
struct Output {
    OutputSink* sink = nullptr;
    std::mutex lock;                    // held while writing to sink
    std::atomic<int64_t> turn{0};       // the unit whose lines may go out now
    DistinctStage* distinct = nullptr;  // -distinct: the lines go through it; null without
};

// What running a unit gave.
struct UnitDone {
    std::string lines;          // what was not passed on early
    std::vector<LineKey> keys;  // with -distinct, the key of each of those lines
    int64_t lines_out = 0;      // lines already passed on
    int64_t built = 0;
    bool complete = false;  // false: stopped part way; lines not passed on are dropped
    int error = 0;          // the output failed while the unit passed lines on
};

UnitDone run_to_buffer(const SearchSettings& s, const Job& job, UnitTables* tables,
                       const std::atomic<bool>* stop, Output* output) {
    UnitDone done;
    SinkSpill spill{output->sink, &output->lock, &output->turn, job.unit.number, UNIT_SPILL_BYTES};
    spill.distinct = output->distinct;
    OutputSink buffer = sink_to_buffer(&done.lines);
    if (output->distinct != nullptr) buffer.keys = &done.keys;
    buffer.spill = &spill;
    done.complete = unit_run(s, job.unit, tables, &buffer, stop, &done.built);
    done.lines_out = spill.lines;
    done.error = buffer.error;
    return done;
}

std::string clock_text(double seconds) {
    const long long t = static_cast<long long>(seconds + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    return text;
}

// The units' lines go out here, in unit order, and the counts follow them.
struct Writer {
    Output* output;
    SearchReport* report;
    bool progress;
    int64_t total;  // units of the run asked for; 0 when not known
    Clock::time_point start = Clock::now();
    Clock::time_point said = start;
    int64_t written = 0;

    // Writes a finished unit, the next in turn, and passes the turn on;
    // false when it was not complete or the write failed.
    bool write(UnitDone& done) {
        OutputSink* sink = output->sink;
        if (!done.complete || sink_failed(*sink)) {
            report->next_unit_lines_out = done.lines_out;
            return false;
        }
        {
            std::lock_guard<std::mutex> hold(output->lock);
            if (output->distinct != nullptr) {
                distinct_write(output->distinct, sink, done.lines.data(), done.lines.size(),
                               done.keys.data(), done.keys.size());
            } else {
                sink_write(sink, done.lines.data(), done.lines.size());
            }
            sink_flush(sink);
        }
        if (sink_failed(*sink)) return false;
        report->collisions += done.built;
        ++report->next_unit;
        ++written;
        output->turn.store(report->next_unit, std::memory_order_release);
        return true;
    }

    void say_progress(bool final) {
        const Clock::time_point now = Clock::now();
        if (!progress || (!final && now - said < std::chrono::seconds(1))) return;
        said = now;
        const double elapsed = std::chrono::duration<double>(now - start).count();
        const double rate = elapsed > 0 ? report->collisions / elapsed : 0;
        char units[48];
        if (total > 0) {
            snprintf(units, sizeof units, "%lld/%lld", static_cast<long long>(written),
                     static_cast<long long>(total));
        } else {
            snprintf(units, sizeof units, "%lld", static_cast<long long>(written));
        }
        char left[64] = "";
        if (!final && total > 0 && written > 0) {
            snprintf(left, sizeof left, ", about %s left",
                     clock_text(elapsed * static_cast<double>(total - written) / written).c_str());
        }
        fprintf(stderr, "quarrix: %sunits %s, %lld collisions, %.0f/s, %s elapsed%s\n",
                final ? "done: " : "", units, static_cast<long long>(report->collisions), rate,
                clock_text(elapsed).c_str(), left);
    }
};

// Workers that run units handed over in order, and a window of at most
// `window` units begun and not yet written, whose lines wait for the earlier
// ones.
struct Pool {
    const SearchSettings* settings;
    Output* output;
    std::atomic<bool> abort{false};
    std::mutex mutex;
    std::condition_variable work_ready, unit_done;
    std::deque<Job> jobs;
    std::map<int64_t, UnitDone> done;  // finished, not yet written, by unit number
    bool closed = false;
    std::vector<std::thread> workers;

    void work() {
        SetThreadPriority(GetCurrentThread(), settings->priority);
        UnitTables* tables = unit_tables_new();
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                work_ready.wait(lock, [&] { return closed || !jobs.empty(); });
                if (jobs.empty()) break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            UnitDone result = run_to_buffer(*settings, job, tables, &abort, output);
            {
                std::lock_guard<std::mutex> lock(mutex);
                done[job.unit.number] = std::move(result);
            }
            unit_done.notify_all();
        }
        unit_tables_free(tables);
    }
};

// How long a stop waits for the workers to leave the collisions they are in
// before it gives up on them: a collision run billions of generations deep
// never looks at the stop request.
constexpr auto STOP_GRACE = std::chrono::seconds(1);

// Runs the units the producer hands over on a pool of workers, one thread
// too, so that the thread that writes is always free to stop the run, and
// writes them in order.
struct Runner {
    const SearchSettings& s;
    Writer& writer;
    const std::atomic<bool>* stop;
    int threads;
    bool failed = false;     // a unit was cut short or a write failed: nothing more is written
    bool abandoned = false;  // stopped with workers still busy: they are left to the exit

    std::unique_ptr<Pool> pool;
    int64_t next_to_write = 0;
    int64_t dispatched = 0;
    size_t window = 0;
    bool stop_seen = false;
    Clock::time_point stop_time;

    Runner(const SearchSettings& settings, Writer& w, const std::atomic<bool>* st, int n)
        : s(settings), writer(w), stop(st), threads(n > 0 ? n : 1) {
        pool = std::make_unique<Pool>();
        pool->settings = &s;
        pool->output = writer.output;
        start_workers();
        window = 16 * static_cast<size_t>(threads);
    }

    // Starts the workers asked for, or as many as the machine will start,
    // quietly: the output does not depend on their count, and under memory
    // pressure the one message must stay the out-of-memory line. None at all
    // is running out of memory.
    void start_workers() {
        for (int i = 0; i < threads; ++i) {
            try {
                pool->workers.emplace_back([p = pool.get()] { p->work(); });
            } catch (const std::system_error&) {
                if (i == 0) fatal_out_of_memory();
                threads = i;
            }
        }
    }

    bool stopping() const {
        return failed || stop->load(std::memory_order_relaxed);
    }

    // After a stop request, whether the workers have had their time.
    bool grace_over() {
        if (!stop->load(std::memory_order_relaxed)) return false;
        if (!stop_seen) {
            stop_seen = true;
            stop_time = Clock::now();
        }
        return Clock::now() - stop_time > STOP_GRACE;
    }

    // Writes the finished units that are next in order; waits for the next
    // one while more than `keep` units are begun and not written.
    void drain(size_t keep) {
        std::unique_lock<std::mutex> lock(pool->mutex);
        for (;;) {
            if (stop->load(std::memory_order_relaxed)) pool->abort = true;
            auto next = pool->done.find(next_to_write);
            if (next != pool->done.end()) {
                UnitDone unit = std::move(next->second);
                pool->done.erase(next);
                ++next_to_write;
                lock.unlock();
                if (!failed && !writer.write(unit)) {
                    failed = true;
                    pool->abort = true;
                }
                writer.say_progress(false);
                lock.lock();
                continue;
            }
            const size_t open = static_cast<size_t>(dispatched - next_to_write);
            if (open <= keep) return;
            if (grace_over()) {
                abandoned = true;
                return;
            }
            pool->unit_done.wait_for(lock, std::chrono::milliseconds(100));
            lock.unlock();
            writer.say_progress(false);
            lock.lock();
        }
    }

    // Runs one unit; false once nothing more should be begun.
    bool run(Job job) {
        if (stopping()) return false;
        if (dispatched == 0) next_to_write = job.unit.number;
        dispatched = job.unit.number + 1;
        {
            std::lock_guard<std::mutex> lock(pool->mutex);
            pool->jobs.push_back(std::move(job));
        }
        pool->work_ready.notify_one();
        drain(window - 1);
        return !stopping();
    }

    // Waits for every unit begun and writes what can be written. After a
    // stop whose grace ran out, the busy workers are left running: what they
    // would give is never written, and the program ends without them.
    void finish() {
        drain(0);
        if (abandoned) {
            for (std::thread& t : pool->workers) t.detach();
            pool.release();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(pool->mutex);
            pool->closed = true;
        }
        pool->work_ready.notify_all();
        for (std::thread& t : pool->workers) t.join();
    }
};

}  // namespace

int search_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
}

void search_shard_range(int64_t units, int32_t k, int32_t n, int64_t* first, int64_t* last) {
    // 128-bit products keep k * units exact for any count.
    *first = static_cast<int64_t>(static_cast<__int128>(k - 1) * units / n) + 1;
    *last = static_cast<int64_t>(static_cast<__int128>(k) * units / n);
}

bool search_count_units(const SearchSettings& s, int64_t* units, PatternError* error) {
    int64_t counts[2] = {0, 0};
    const char* paths[2] = {s.file_a, s.file_b};
    CellTable* table = new CellTable{};
    bool ok = true;
    for (int i = 0; i < 2 && ok; ++i) {
        PatternStream* stream = pattern_open(paths[i], error, s.notes);
        ok = stream != nullptr;
        PatternRead read = PATTERN_GOT;
        while (ok && (read = pattern_next(stream, table->bucket, N, error)) == PATTERN_GOT) ++counts[i];
        ok = ok && read != PATTERN_FAILED;
        pattern_close(stream);
    }
    cells_clear(LAYER_ALL, table->bucket, N);
    delete table;
    *units = static_cast<int64_t>(static_cast<__int128>(counts[0]) * counts[1] > INT64_MAX
                                      ? INT64_MAX
                                      : counts[0] * counts[1]);
    return ok;
}

SearchEnd search_run(const SearchSettings& s, OutputSink* sink, const std::atomic<bool>* stop,
                     SearchReport* report) {
    // Which units are asked for: first to last, last INT64_MAX for all.
    int64_t first = s.unit_first, last = s.unit_last != 0 ? s.unit_last : INT64_MAX, total = 0;
    if (s.shards != 0 || s.progress) {
        if (!search_count_units(s, &total, &report->error)) return SEARCH_READ_FAILED;
        if (s.shards != 0) search_shard_range(total, s.shard, s.shards, &first, &last);
    }
    report->first_unit = first;
    report->next_unit = first;
    if (s.shards != 0 && first > last) {
        // An empty slice: more shards than units.
        report->last_unit = last;
        return SEARCH_DONE;
    }
    Output output;
    output.sink = sink;
    DistinctStage distinct;
    if (s.format.distinct) output.distinct = &distinct;
    output.turn = first;
    report->last_unit = last != INT64_MAX ? last : total;
    const int64_t asked = last != INT64_MAX ? last - first + 1 : (total > 0 ? total - first + 1 : 0);
    Writer writer{&output, report, s.progress, asked > 0 ? asked : 0};
    Runner runner(s, writer, stop, s.threads > 0 ? s.threads : search_processors());

    CellTable* table = new CellTable{};
    bool read_failed = false;
    bool go_on = first <= last;
    auto next = [&](PatternStream* stream) {
        const PatternRead read = pattern_next(stream, table->bucket, N, &report->error);
        read_failed = read_failed || read == PATTERN_FAILED;
        return read == PATTERN_GOT;
    };
    int64_t number = 0;  // units met so far
    PatternStream* stream_a = go_on ? pattern_open(s.file_a, &report->error, s.notes) : nullptr;
    read_failed = go_on && stream_a == nullptr;
    for (int64_t a_index = 1; go_on && !read_failed && next(stream_a); ++a_index) {
        auto a = std::make_shared<const PatternCells>(pattern_cells_take(table->bucket, N));
        PatternStream* stream_b = pattern_open(s.file_b, &report->error, s.notes);
        read_failed = stream_b == nullptr;
        for (int64_t b_index = 1; go_on && !read_failed && next(stream_b); ++b_index) {
            ++number;
            if (number < first) continue;
            if (number > last) {
                go_on = false;
                break;
            }
            Job job{SearchUnit{number, a_index, b_index, nullptr, nullptr, nullptr, nullptr}, a,
                    std::make_shared<const PatternCells>(pattern_cells_take(table->bucket, N)),
                    nullptr, nullptr};
            // The test patterns are read afresh for every B, as they are used.
            for (auto [path, kept] : {std::pair{s.test1_file, &job.test1}, std::pair{s.test2_file, &job.test2}}) {
                if (path == nullptr || read_failed) continue;
                read_failed = !pattern_read_first(path, table->bucket, N, &report->error, s.notes);
                *kept = std::make_shared<const PatternCells>(pattern_cells_take(table->bucket, N));
            }
            if (read_failed) break;
            job.unit.a = job.a.get();
            job.unit.b = job.b.get();
            job.unit.test1 = job.test1.get();
            job.unit.test2 = job.test2.get();
            go_on = runner.run(std::move(job));
        }
        pattern_close(stream_b);
        if (number >= last) go_on = false;
    }
    pattern_close(stream_a);
    cells_clear(LAYER_ALL, table->bucket, N);
    delete table;
    runner.finish();
    {
        // Workers left running after a stop may still pass lines on.
        std::lock_guard<std::mutex> hold(output.lock);
        report->distinct_lines = static_cast<int64_t>(distinct.seen.size());
    }
    if (sink_failed(*sink)) return SEARCH_WRITE_FAILED;
    if (stop->load()) return SEARCH_STOPPED;
    if (read_failed) return SEARCH_READ_FAILED;
    writer.say_progress(true);
    return SEARCH_DONE;
}
