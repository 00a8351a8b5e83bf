#include "run_memo.h"

#include <algorithm>
#include <bit>

#include "tiles_evolve.h"

namespace {

// A hash of a state's rows, cheap to make: the states noted are small, a few
// dozen rows, and most are met only once.
uint64_t rows_hash(const uint64_t* rows, size_t n) {
    uint64_t h = n * 0x9e3779b97f4a7c15ULL;
    for (size_t i = 0; i < n; ++i) h = std::rotl(h ^ rows[i], 23) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 31);
}

size_t slot_of(uint64_t hash, size_t mask) {
    return static_cast<size_t>(hash) & mask;
}

// A slot: the upper half of the entry's hash above its index + 1, so that
// a probe reads an entry only when half its hash matches.
uint64_t slot_value(uint64_t hash, uint32_t index) {
    return (hash & 0xFFFFFFFF00000000ULL) | (uint64_t{index} + 1);
}

// Puts entry `index` into the slots, which have room.
void slot_put(RunMemo* memo, uint32_t index) {
    const size_t mask = memo->slots.size() - 1;
    const uint64_t hash = memo->entries[index].hash;
    for (size_t s = slot_of(hash, mask);; s = (s + 1) & mask) {
        if (memo->slots[s] == 0) {
            memo->slots[s] = slot_value(hash, index);
            return;
        }
    }
}

// Notes the outline of entry e's state in memo->outlines.
void outline_put(RunMemo* memo, const RunMemo::Entry& e) {
    const uint64_t* rows = memo->rows.data() + e.row0;
    uint64_t any = 0;
    for (int64_t r = 0; r < e.height; ++r) any |= rows[r];
    const uint64_t bit = memo_outline_bit(e.height, 64 - std::countl_zero(any), rows[0], rows[e.height - 1]);
    memo->outlines[bit / 64] |= uint64_t{1} << (bit % 64);
}

// Moves the pending entries, their `ahead` and `corner` already those of
// saved run `saved`, into the memo. The slots, a power of two of them, stay
// at most half full.
void pending_commit(RunMemo* memo, size_t saved) {
    for (RunMemo::Entry e : memo->pending) {
        e.saved = saved;
        outline_put(memo, e);
        memo->entries.push_back(e);
        if (2 * memo->entries.size() > memo->slots.size()) {
            memo->slots.assign(std::bit_ceil(std::max<size_t>(64, 4 * memo->entries.size())), 0);
            for (uint32_t i = 0; i < memo->entries.size(); ++i) slot_put(memo, i);
        } else {
            slot_put(memo, static_cast<uint32_t>(memo->entries.size() - 1));
        }
    }
    memo->pending.clear();
    memo->pending_row0 = memo->rows.size();
}

int64_t memo_bytes(const RunMemo& m) {
    int64_t bytes = static_cast<int64_t>(sizeof(RunMemo::Entry) * m.entries.size() + sizeof(uint64_t) * m.rows.size() +
                                         sizeof(uint64_t) * m.slots.size() +
                                         sizeof(SavedRun) * m.saved.size() + sizeof(SavedPart) * m.parts.size() +
                                         sizeof(LivePoint) * m.cells.size() + sizeof(FlyingShip) * m.ships.size());
    for (const SavedRun& s : m.saved) {
        for (const ShipCycle& c : s.kinds) {
            for (const auto& phase : c.cells) bytes += static_cast<int64_t>(sizeof(LivePoint) * phase.size());
        }
    }
    return bytes;
}

// The entry noted for the state of `height` rows, or null.
const RunMemo::Entry* find_hashed(const RunMemo& memo, uint64_t hash, const uint64_t* rows, int64_t height) {
    if (memo.slots.empty()) return nullptr;
    const size_t mask = memo.slots.size() - 1;
    for (size_t s = slot_of(hash, mask); memo.slots[s] != 0; s = (s + 1) & mask) {
        if ((memo.slots[s] ^ hash) >> 32 != 0) continue;
        const RunMemo::Entry& e = memo.entries[(memo.slots[s] & 0xFFFFFFFFu) - 1];
        if (e.hash == hash && e.height == height && std::equal(rows, rows + height, memo.rows.data() + e.row0)) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

void memo_start(RunMemo* memo) {
    memo_drop(memo);
    // Most of a memo is its rows and cells: only then can it be over.
    if (static_cast<int64_t>(sizeof(LivePoint) * memo->cells.size() + sizeof(uint64_t) * memo->rows.size()) >
            MEMO_MAX_BYTES / 2 &&
        memo_bytes(*memo) > MEMO_MAX_BYTES) {
        const int64_t hits = memo->hits;
        memo_clear(memo);
        memo->hits = hits;
    }
}

bool memo_find(const RunMemo& memo, const uint64_t* rows, int64_t height, MemoHit* hit, LivePoint* noted) {
    const RunMemo::Entry* e = find_hashed(memo, rows_hash(rows, static_cast<size_t>(height)), rows, height);
    if (e == nullptr) return false;
    *hit = MemoHit{&memo.saved[e->saved], e->ahead, 0, 0, MemoMirror::none};
    *noted = e->corner;
    return true;
}

bool memo_meet(RunMemo* memo, const uint64_t* rows, int64_t height, LivePoint corner, int64_t t, bool note,
               MemoHit* hit) {
    const uint64_t hash = rows_hash(rows, static_cast<size_t>(height));
    if (const RunMemo::Entry* e = find_hashed(*memo, hash, rows, height)) {
        *hit = MemoHit{&memo->saved[e->saved], e->ahead, corner.x - e->corner.x, corner.y - e->corner.y,
                       MemoMirror::none};
        return true;
    }
    if (note) {
        memo->pending.push_back(RunMemo::Entry{hash, memo->rows.size(), height, corner, t, 0});
        memo->rows.insert(memo->rows.end(), rows, rows + height);
    }
    return false;
}

void memo_keep(RunMemo* memo, SavedRun saved) {
    for (RunMemo::Entry& e : memo->pending) e.ahead = saved.time - e.ahead;
    memo->saved.push_back(std::move(saved));
    pending_commit(memo, memo->saved.size() - 1);
}

void memo_keep_hit(RunMemo* memo, const MemoHit& hit, int64_t t) {
    // The saved run lies hit.ahead generations on from generation t, and its
    // coordinates are this run's less (dx, dy).
    for (RunMemo::Entry& e : memo->pending) {
        e.ahead = t + hit.ahead - e.ahead;
        e.corner = LivePoint{e.corner.x - hit.dx, e.corner.y - hit.dy};
    }
    pending_commit(memo, static_cast<size_t>(hit.saved - memo->saved.data()));
}

void memo_drop(RunMemo* memo) {
    memo->pending.clear();
    memo->rows.resize(memo->pending_row0);
}

void memo_clear(RunMemo* memo) {
    memo->entries.clear();
    memo->rows.clear();
    memo->slots.clear();
    memo->saved.clear();
    memo->parts.clear();
    memo->cells.clear();
    memo->ships.clear();
    memo->pending.clear();
    memo->pending_row0 = 0;
    memo->hits = 0;
    std::fill(std::begin(memo->outlines), std::end(memo->outlines), uint64_t{0});
}

RunMemo* run_memo_new() {
    return new RunMemo{};
}

void run_memo_free(RunMemo* memo) {
    delete memo;
}

void run_memo_clear(RunMemo* memo) {
    memo_clear(memo);
}

int64_t run_memo_hits(const RunMemo& memo) {
    return memo.hits;
}
