#include "search_run.h"

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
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
#include "work_estimate.h"

namespace {

constexpr int N = CELL_BUCKETS;

using Clock = std::chrono::steady_clock;

// A unit handed to a worker, with the patterns it reads kept alive.
struct Job {
    SearchUnit unit;
    std::shared_ptr<const PatternCells> a, b, test1, test2;
};

// A piece's lines wait in a buffer until every earlier piece's are out; a
// piece whose turn has come passes its lines on once they pass this size, so
// that one long piece does not hold the whole output.
constexpr size_t UNIT_SPILL_BYTES = size_t{1} << 20;

// Where the pieces' lines go, and whose turn it is.
struct Output {
    OutputSink* sink = nullptr;
    std::mutex lock;                    // held while writing to sink
    std::atomic<int64_t> turn{0};       // the ticket of the piece whose lines may go out now; 0: none
    DistinctStage* distinct = nullptr;  // -distinct: the lines go through it; null without
};

// A unit's plan, freed by whoever lets go of it last.
using Plan = std::shared_ptr<const UnitPlan>;

// What a worker takes: a unit to prepare, or a piece of a prepared one.
struct Task {
    Job job;            // the unit to prepare, when plan is null
    Plan plan;          // else the plan...
    int64_t first = 0;  // ...and its collisions first to first + count - 1
    int64_t count = 0;
    int64_t ticket = 0;  // the piece's turn (Output::turn)
};

// What running a piece gave.
struct PieceDone {
    std::string lines;          // what was not passed on early
    std::vector<LineKey> keys;  // with -distinct, the key of each of those lines
    int64_t lines_out = 0;      // lines already passed on
    int64_t built = 0;
    bool complete = false;  // false: stopped part way; lines not passed on are dropped
    int error = 0;          // the output failed while the piece passed lines on
};

PieceDone run_to_buffer(const SearchSettings& s, const Task& task, UnitTables* tables,
                        const std::atomic<bool>* stop, Output* output, std::atomic<int64_t>* ran) {
    PieceDone done;
    SinkSpill spill{output->sink, &output->lock, &output->turn, task.ticket, UNIT_SPILL_BYTES};
    spill.distinct = output->distinct;
    OutputSink buffer = sink_to_buffer(&done.lines);
    if (output->distinct != nullptr) buffer.keys = &done.keys;
    buffer.spill = &spill;
    done.complete = unit_piece_run(s, *task.plan, task.first, task.count, tables, &buffer, stop, &done.built, ran);
    done.lines_out = spill.lines;
    done.error = buffer.error;
    return done;
}

// The pieces of a unit, as the writer learns them once the unit is prepared.
struct UnitPieces {
    int64_t count = 0;   // pieces of the unit
    int64_t ticket = 0;  // the first piece's; the others follow it
    int64_t size = 0;    // collisions of the unit
    bool cut_short = false;  // not prepared: the run was stopping
};

std::string clock_text(double seconds) {
    const long long t = static_cast<long long>(seconds + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    return text;
}

// What the workers have done, for -progress to read while they run.
struct WorkDone {
    std::atomic<int64_t> prepared{0};  // units prepared
    std::atomic<int64_t> planned{0};   // their collisions
    std::atomic<int64_t> ran{0};       // collisions run of those
};

// The pieces' lines go out here, in order, and the counts follow them.
struct Writer {
    Output* output;
    SearchReport* report;
    bool progress;
    int64_t total;  // units of the run asked for; 0 when not known
    const WorkDone* work = nullptr;
    Clock::time_point start = Clock::now();
    Clock::time_point said = start;
    double shown = 0;  // the largest fraction of the work said so far
    int64_t written = 0;
    int64_t unit_lines = 0;  // lines of report->next_unit written so far
    int64_t unit_built = 0;  // collisions of its pieces written so far

    // Writes a finished piece, the next in turn, counting its lines when a
    // later piece of its unit may need them said; false when it was not
    // complete or the write failed.
    bool write(PieceDone& done, bool count_lines) {
        OutputSink* sink = output->sink;
        if (!done.complete || sink_failed(*sink)) {
            report->next_unit_lines_out = unit_lines + done.lines_out;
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
        unit_lines += done.lines_out;
        if (count_lines) {
            for (const char* at = done.lines.data(), *end = at + done.lines.size();
                 (at = static_cast<const char*>(memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr; ++at) {
                ++unit_lines;
            }
        }
        unit_built += done.built;
        return true;
    }

    // The unit whose pieces are all written is out: the next one's turn.
    void unit_written() {
        report->collisions += unit_built;
        ++report->next_unit;
        ++written;
        unit_lines = 0;
        unit_built = 0;
    }

    void say_progress(bool final) {
        const Clock::time_point now = Clock::now();
        if (!progress || (!final && now - said < std::chrono::seconds(1))) return;
        said = now;
        const double elapsed = std::chrono::duration<double>(now - start).count();
        // While the run goes, the collisions run, those of units not yet
        // written included; at its end, those of the units written.
        const int64_t ran = work->ran.load(std::memory_order_relaxed);
        const int64_t collisions = !final && ran > report->collisions ? ran : report->collisions;
        const double rate = elapsed > 0 ? static_cast<double>(collisions) / elapsed : 0;
        char units[48];
        if (total > 0) {
            snprintf(units, sizeof units, "%lld/%lld", static_cast<long long>(written),
                     static_cast<long long>(total));
        } else {
            snprintf(units, sizeof units, "%lld", static_cast<long long>(written));
        }
        // The share of the work and the time left, from the collisions run
        // rather than the units written; said as it never falls back, when
        // a unit more costly than the mean comes in.
        char share[32] = "";
        char left[64] = "";
        if (!final && total > 0) {
            WorkSoFar so_far;
            so_far.units = total;
            so_far.prepared = work->prepared.load(std::memory_order_relaxed);
            so_far.planned = work->planned.load(std::memory_order_relaxed);
            so_far.ran = work->ran.load(std::memory_order_relaxed);
            so_far.written = written;
            const double fraction = work_done_fraction(so_far);
            if (fraction > shown) shown = fraction;
            snprintf(share, sizeof share, ", %.1f %% of the work", 100 * shown);
            if (shown > 0) {
                snprintf(left, sizeof left, ", about %s left", clock_text(elapsed * (1 - shown) / shown).c_str());
            }
        }
        fprintf(stderr, "quarrix: %sunits %s%s, %lld collisions, %.0f/s, %s elapsed%s\n",
                final ? "done: " : "", units, share, static_cast<long long>(collisions), rate,
                clock_text(elapsed).c_str(), left);
    }
};

// The pieces a unit's collisions are cut into on `threads` workers: one on
// one thread, as the unit was; else about PIECES_PER_THREAD a thread, so
// that one unit alone keeps every worker busy to its end, and none smaller
// than PIECE_MIN collisions, so that a piece costs more than its handing
// over. The collisions of a piece cannot be told apart by cost beforehand:
// pieces of equal counts, taken in order, are the best foreseen. With
// -distinct a unit stays whole: its collisions skip the classes its earlier
// ones wrote, which pieces run at once could not, and would evaluate again.
constexpr int64_t PIECES_PER_THREAD = 8;
constexpr int64_t PIECE_MIN = 8;
constexpr int64_t PIECE_MIN_LISTED = 512;  // without evaluation, where a collision is cheap

int64_t piece_size(const SearchSettings& s, int threads, int64_t collisions) {
    if (threads <= 1 || s.format.distinct) return collisions > 0 ? collisions : 1;
    const int64_t wanted = PIECES_PER_THREAD * threads;
    const int64_t size = (collisions + wanted - 1) / wanted;
    const int64_t least = s.eval_gen != 0 ? PIECE_MIN : PIECE_MIN_LISTED;
    return size > least ? size : least;
}

// Workers that prepare the units handed over in order and run their pieces,
// earlier units first, and a window of at most UNITS_PER_WORKER units a
// worker begun and not yet written, whose lines wait for the earlier ones.
struct Pool {
    const SearchSettings* settings;
    Output* output;
    int threads = 1;  // the threads of the run, which the pieces are sized for
    std::atomic<bool> abort{false};
    std::mutex mutex;
    std::condition_variable work_ready, unit_done;
    // Tasks by when they are to be taken: by unit, then piece; a unit is
    // prepared a little ahead of the pieces of the units before it, so that
    // its pieces are ready as theirs run out.
    std::multimap<std::pair<int64_t, int64_t>, Task> tasks;
    std::map<int64_t, UnitPieces> planned;               // prepared, not yet written, by unit number
    std::map<std::pair<int64_t, int64_t>, PieceDone> done;  // finished, not yet written, by unit and piece
    int64_t next_ticket = 1;
    bool closed = false;
    std::vector<std::thread> workers;  // started as tasks wait and no worker is free
    int most_workers = 1;              // workers that may be started; fewer once one would not start
    int free_workers = 0;              // workers started and not running a task
    WorkDone work_done;

    static constexpr int64_t PREPARE_AHEAD = 2;

    void add(Job job) {
        const int64_t number = job.unit.number;
        Task task;
        task.job = std::move(job);
        tasks.emplace(std::pair{number - PREPARE_AHEAD, int64_t{-1}}, std::move(task));
    }

    // Prepares a unit and hands its pieces over.
    void prepare(Job& job) {
        const int64_t number = job.unit.number;
        UnitPieces pieces;
        Plan plan;
        if (abort.load(std::memory_order_relaxed)) {
            pieces.cut_short = true;
        } else {
            plan = Plan(unit_plan_new(*settings, job.unit), [](const UnitPlan* p) {
                unit_plan_free(const_cast<UnitPlan*>(p));
            });
            pieces.size = unit_plan_size(*plan);
        }
        job = Job{};  // the plan holds what the pieces read
        work_done.planned.fetch_add(pieces.size, std::memory_order_relaxed);
        work_done.prepared.fetch_add(1, std::memory_order_relaxed);
        const int64_t size = piece_size(*settings, threads, pieces.size);
        pieces.count = (pieces.size + size - 1) / size;
        {
            std::lock_guard<std::mutex> lock(mutex);
            pieces.ticket = next_ticket;
            next_ticket += pieces.count;
            for (int64_t i = 0; i < pieces.count; ++i) {
                Task task;
                task.plan = plan;
                task.first = i * size;
                task.count = size;
                task.ticket = pieces.ticket + i;
                tasks.emplace(std::pair{number, i}, std::move(task));
            }
            planned[number] = pieces;
            start_workers(1);  // this worker takes one of them next
        }
        if (pieces.count > 1) work_ready.notify_all();
        if (pieces.count == 1) work_ready.notify_one();
        unit_done.notify_all();
    }

    // Starts workers while tasks wait that no free worker, nor `soon_free`
    // busy ones, will take, up to most_workers, so that a run of little
    // work starts few; none once the run is stopping (mutex held). A
    // worker the machine will not start is not needed: those started do
    // the work, and the output does not depend on their count; this is
    // quiet, as under memory pressure the one message must stay the
    // out-of-memory line. The first is needed: without it the run stops,
    // saying why (a thread's start fails alike at the limit of processes
    // and out of memory).
    void start_workers(int soon_free) {
        while (static_cast<int64_t>(tasks.size()) > free_workers + soon_free &&
               static_cast<int>(workers.size()) < most_workers && !abort.load(std::memory_order_relaxed)) {
            try {
                workers.emplace_back([this] { work(); });
            } catch (const std::system_error& error) {
                if (workers.empty()) {
                    fail(1, "cannot start a thread for the search: %s (at the limit of processes, ulimit -u, "
                            "or out of memory)", strerror(error.code().value()));
                }
                most_workers = static_cast<int>(workers.size());
                return;
            }
            ++free_workers;
        }
    }

    void work() {
        SetThreadPriority(GetCurrentThread(), settings->priority);
        UnitTables* tables = unit_tables_new();
        for (;;) {
            Task task;
            std::pair<int64_t, int64_t> place;
            {
                std::unique_lock<std::mutex> lock(mutex);
                work_ready.wait(lock, [&] { return closed || !tasks.empty(); });
                if (tasks.empty()) break;
                place = tasks.begin()->first;
                task = std::move(tasks.begin()->second);
                tasks.erase(tasks.begin());
                --free_workers;
            }
            if (task.plan == nullptr) {
                prepare(task.job);
                std::lock_guard<std::mutex> lock(mutex);
                ++free_workers;
                continue;
            }
            PieceDone result = run_to_buffer(*settings, task, tables, &abort, output, &work_done.ran);
            task.plan.reset();
            {
                std::lock_guard<std::mutex> lock(mutex);
                done[place] = std::move(result);
                ++free_workers;
            }
            unit_done.notify_all();
        }
        unit_tables_free(tables);
    }
};

// Units begun and not written, for each worker: enough that workers freed
// by a unit of few collisions find the next ones prepared.
constexpr size_t UNITS_PER_WORKER = 16;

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
    int64_t next_to_write = 0;  // the unit whose pieces are written now
    int64_t next_piece = 0;     // its next piece
    int64_t dispatched = 0;
    bool stop_seen = false;
    Clock::time_point stop_time;

    Runner(const SearchSettings& settings, Writer& w, const std::atomic<bool>* st, int n)
        : s(settings), writer(w), stop(st), threads(n > 0 ? n : 1) {
        pool = std::make_unique<Pool>();
        pool->settings = &s;
        pool->output = writer.output;
        // Pieces are sized for the threads asked for, before any starts: a
        // worker reads it while it runs, and fewer started changes no byte.
        pool->threads = threads;
        pool->most_workers = threads;
    }

    // The units that may be begun and not written: UNITS_PER_WORKER for
    // each worker that may start (pool->mutex held).
    size_t window() const {
        return UNITS_PER_WORKER * static_cast<size_t>(pool->most_workers);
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

    // Writes the finished pieces that are next in order, passing the turn
    // on from piece to piece; waits for the next one while the window is
    // full, or with `all` while any unit begun is not written.
    void drain(bool all) {
        std::unique_lock<std::mutex> lock(pool->mutex);
        for (;;) {
            if (stop->load(std::memory_order_relaxed)) pool->abort = true;
            auto unit = pool->planned.find(next_to_write);
            if (unit != pool->planned.end()) {
                // After a failure the pieces are taken in order still, and
                // dropped, till every unit begun is done with.
                const UnitPieces pieces = unit->second;
                if (pieces.cut_short && !failed) {
                    writer.report->next_unit_lines_out = 0;
                    fail();
                }
                if (pieces.cut_short || next_piece == pieces.count) {
                    pool->planned.erase(unit);
                    if (!failed) writer.unit_written();
                    ++next_to_write;
                    next_piece = 0;
                    pass_turn();
                    continue;
                }
                pass_turn();
                auto next = pool->done.find({next_to_write, next_piece});
                if (next != pool->done.end()) {
                    PieceDone piece = std::move(next->second);
                    pool->done.erase(next);
                    ++next_piece;
                    lock.unlock();
                    const bool wrote = !failed && writer.write(piece, next_piece < pieces.count);
                    lock.lock();
                    if (!failed && !wrote) fail();
                    lock.unlock();
                    writer.say_progress(false);
                    lock.lock();
                    continue;
                }
            }
            const size_t open = static_cast<size_t>(dispatched - next_to_write);
            if (all ? open == 0 : open < window()) return;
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

    // Nothing more is written: no piece has the turn, and the workers stop.
    void fail() {
        failed = true;
        pool->abort = true;
        writer.output->turn.store(0, std::memory_order_release);
    }

    // The turn goes to the next piece to write, once its unit is prepared;
    // to none after a failure (pool->mutex held).
    void pass_turn() {
        auto unit = pool->planned.find(next_to_write);
        const int64_t ticket = !failed && unit != pool->planned.end() && next_piece < unit->second.count
                                   ? unit->second.ticket + next_piece
                                   : 0;
        if (writer.output->turn.load(std::memory_order_relaxed) != ticket) {
            writer.output->turn.store(ticket, std::memory_order_release);
        }
    }

    // Runs one unit; false once nothing more should be begun.
    bool run(Job job) {
        if (stopping()) return false;
        if (dispatched == 0) next_to_write = job.unit.number;
        dispatched = job.unit.number + 1;
        {
            std::lock_guard<std::mutex> lock(pool->mutex);
            pool->add(std::move(job));
            pool->start_workers(0);
        }
        pool->work_ready.notify_one();
        drain(false);
        return !stopping();
    }

    // Waits for every unit begun and writes what can be written. After a
    // stop whose grace ran out, the busy workers are left running: what they
    // would give is never written, and the program ends without them.
    void finish() {
        drain(true);
        if (abandoned) {
            // A worker preparing a unit starts none now: the run is stopping.
            std::lock_guard<std::mutex> lock(pool->mutex);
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

int search_threads(int asked) {
    const int processors = search_processors();
    if (asked <= 0) return processors;
    const int most = processors <= INT32_MAX / THREADS_PER_PROCESSOR ? THREADS_PER_PROCESSOR * processors : INT32_MAX;
    return asked < most ? asked : most;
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
        PatternStream* stream = pattern_open(paths[i], error, s.notes, s.held);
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
    report->last_unit = last != INT64_MAX ? last : total;
    const int64_t asked = last != INT64_MAX ? last - first + 1 : (total > 0 ? total - first + 1 : 0);
    Writer writer{&output, report, s.progress, asked > 0 ? asked : 0};
    Runner runner(s, writer, stop, search_threads(s.threads));
    writer.work = &runner.pool->work_done;

    CellTable* table = new CellTable{};
    bool read_failed = false;
    bool go_on = first <= last;
    auto next = [&](PatternStream* stream) {
        const PatternRead read = pattern_next(stream, table->bucket, N, &report->error);
        read_failed = read_failed || read == PATTERN_FAILED;
        return read == PATTERN_GOT;
    };
    int64_t number = 0;  // units met so far
    PatternStream* stream_a = go_on ? pattern_open(s.file_a, &report->error, s.notes, s.held) : nullptr;
    read_failed = go_on && stream_a == nullptr;
    for (int64_t a_index = 1; go_on && !read_failed && next(stream_a); ++a_index) {
        auto a = std::make_shared<const PatternCells>(pattern_cells_take(table->bucket, N));
        PatternStream* stream_b = pattern_open(s.file_b, &report->error, s.notes, s.held);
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
                read_failed = !pattern_read_first(path, table->bucket, N, &report->error, s.notes, s.held);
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
