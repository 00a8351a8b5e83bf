#include "tiles_evolve.h"

#include <algorithm>
#include <vector>

#include "life_board.h"
#include "live_cells.h"
#include "position_index.h"
#include "tile_step.h"
#include "tile_table.h"

namespace {

// The block table as a walk visits it, each block with its cells: two
// tables that walk alike hold the same blocks in the same chains, and run
// on alike. Between generations every halo is zero, so the rows are all.
struct BlockWalk {
    std::vector<int32_t> keys;   // bucket, tx, ty of each block in walk order
    std::vector<uint32_t> rows;  // its 32 rows
};

void block_walk(TileEntry* const table[], BlockWalk* walk) {
    walk->keys.clear();
    walk->rows.clear();
    for (int i = 0; i < TILE_BUCKETS; ++i) {
        for (const TileEntry* e = table[i]; e != nullptr; e = e->next) {
            walk->keys.insert(walk->keys.end(), {i, e->x, e->y});
            walk->rows.insert(walk->rows.end(), e->tile->rows, e->tile->rows + 32);
        }
    }
}

// A hash of the walk, cheap enough for every generation.
uint64_t walk_signature(TileEntry* const table[]) {
    uint64_t h = 0;
    for (int i = 0; i < TILE_BUCKETS; ++i) {
        for (const TileEntry* e = table[i]; e != nullptr; e = e->next) {
            uint64_t v = static_cast<uint64_t>(i) << 40 ^ static_cast<uint64_t>(static_cast<uint32_t>(e->x)) << 20 ^
                         static_cast<uint32_t>(e->y);
            for (const uint32_t row : e->tile->rows) v = (v ^ row) * 0x9e3779b97f4a7c15ull;
            h = (h ^ v) * 0xff51afd7ed558ccdull + 1;
        }
    }
    return h;
}

// Runs the block table `generations` generations on. When its whole state
// (blocks, chains and cells) comes back to that of at most jump_period_at(g)
// generations before, it repeats for ever, so the run jumps to its last
// generation at the same phase of that cycle. A match of the cheap hash
// is confirmed on a full copy, run on one cycle, before any jump.
void run_blocks(TileEntry* table[], int64_t generations) {
    constexpr int64_t KEPT = LONG_JUMP_PERIOD + 1;
    uint64_t seen[KEPT] = {};  // seen[g % KEPT]: hash after generation g
    BlockWalk then, now;
    for (int64_t g = 1; g <= generations; ++g) {
        tiles_generation(table, TILE_BUCKETS);
        const uint64_t h = walk_signature(table);
        int period = 0;
        for (int p = 1; p <= jump_period_at(g) && p < g; ++p) {
            if (seen[(g - p) % KEPT] == h) {
                period = p;
                break;
            }
        }
        seen[g % KEPT] = h;
        if (period == 0 || generations - g < period) continue;
        block_walk(table, &then);
        for (int i = 0; i < period; ++i) {
            tiles_generation(table, TILE_BUCKETS);
            seen[(g + 1 + i) % KEPT] = walk_signature(table);
        }
        g += period;
        block_walk(table, &now);
        if (now.keys != then.keys || now.rows != then.rows) continue;
        for (int64_t i = 0; i < (generations - g) % period; ++i) tiles_generation(table, TILE_BUCKETS);
        return;
    }
}

}  // namespace

void tiles_evolve_blocks(int32_t layer, int32_t generations, Cell* table[], int n) {
    TileConversion conv = cells_to_tiles(layer, table, n);
    // Every cell of the source layer goes, dead ones too; the result comes
    // back below, so with no generations the layer is rewritten in place.
    cells_clear(layer, table, n);
    // The cell table is not touched while the blocks run.
    run_blocks(conv.tiles->bucket, generations);
    tiles_to_cells(coord_add(layer, generations), conv.ox, conv.oy, conv.tiles->bucket,
                   TILE_BUCKETS, table, n);
    tiles_free(conv.tiles->bucket, TILE_BUCKETS);
    delete conv.tiles;
}

namespace {

// How far from 0 a coordinate of the block engine's frame (a cell moved by
// the centring offsets) may go while its 32-bit arithmetic stays exact:
// block origins and the blocks that propagation adds at the rim stay inside
// the 32-bit range.
constexpr int64_t FRAME_SAFE = (int64_t{1} << 31) - 256;

// Results whose blocks lie within this many blocks of one rectangle number
// them through a small array on the stack, others through a position index.
constexpr int64_t NEAR_BLOCKS = 64;

// The largest run of the block engine, generations times blocks of the
// result, made only to learn the order of blocks that share a bucket: some
// tenths of a second.
constexpr int64_t BLOCK_RUN_BUDGET = int64_t{1} << 20;

// One block of the result in the block engine's frame.
struct ResultBlock {
    int bucket;      // its bucket in a block table
    int32_t tx, ty;  // the block
};

// The rectangle of blocks that holds the result.
struct BlockSpan {
    int64_t min_tx, min_ty, max_tx, max_ty;  // empty: min > max
};

// Whether a run whose cells went no further than `reach` could make the
// block engine's arithmetic wrap in the frame (ox, oy), or leave the cell
// table's 32-bit coordinates: that engine's result is the definition there.
bool far_reach(const CellBox& reach, int64_t ox, int64_t oy) {
    auto unsafe = [](int64_t v) { return v < -FRAME_SAFE || v > FRAME_SAFE; };
    return unsafe(reach.min_x) || unsafe(reach.max_x) || unsafe(reach.min_y) || unsafe(reach.max_y) ||
           unsafe(reach.min_x + ox) || unsafe(reach.max_x + ox) || unsafe(reach.min_y + oy) ||
           unsafe(reach.max_y + oy);
}

// The blocks that hold `cells` in the frame (ox, oy).
void result_span(const std::vector<LivePoint>& cells, int64_t ox, int64_t oy, BlockSpan* span) {
    *span = BlockSpan{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const LivePoint& p : cells) {
        // Arithmetic shifts and masks: the floor and the non-negative residue.
        const int64_t tx = (p.x + ox) >> 5, ty = (p.y + oy) >> 5;
        span->min_tx = std::min(span->min_tx, tx), span->max_tx = std::max(span->max_tx, tx);
        span->min_ty = std::min(span->min_ty, ty), span->max_ty = std::max(span->max_ty, ty);
    }
}

// The result's blocks as the block engine holds them: `columns` has 32 words
// a block, word c the rows of column c, bit r the row r.
struct ResultPicture {
    ResultBlock* blocks;
    uint32_t* columns;
    int32_t* order;  // scratch of one entry a block
    size_t count;
};

// Writes the picture into `target` in the block engine's order, after clearing
// `layer`; false, with the table untouched, when two blocks share a bucket
// and the block engine's run of `generations` is short enough to be had.
//
// The block engine writes its result back block by block, in the walk order
// of its block table: by bucket, and within a bucket in the order the blocks
// were created. Its blocks are exactly those holding a live cell at the end,
// so when no two of them share a bucket that order follows from the result
// alone. When two do share one, their order depends on the run's history:
// for a short run the block engine is run to learn it; a long one (a glider
// flown for two billion generations, a gun's stream of gliders) would cost
// that engine's every generation, so the blocks of one bucket go in order of
// block row, then block column.
bool write_back(const ResultPicture& picture, int64_t ox, int64_t oy, int32_t layer,
                int32_t target, int32_t generations, Cell* table[], int n) {
    int32_t* order = picture.order;
    for (size_t i = 0; i < picture.count; ++i) order[i] = static_cast<int32_t>(i);
    const ResultBlock* blocks = picture.blocks;
    std::sort(order, order + picture.count, [&](int32_t a, int32_t b) {
        if (blocks[a].bucket != blocks[b].bucket) return blocks[a].bucket < blocks[b].bucket;
        return blocks[a].ty != blocks[b].ty ? blocks[a].ty < blocks[b].ty : blocks[a].tx < blocks[b].tx;
    });
    const bool short_run = static_cast<int64_t>(generations) * static_cast<int64_t>(picture.count) <=
                           BLOCK_RUN_BUDGET;
    for (size_t i = 1; i < picture.count && short_run; ++i) {
        if (blocks[order[i - 1]].bucket == blocks[order[i]].bucket) return false;
    }
    cells_clear(layer, table, n);
    for (size_t i = 0; i < picture.count; ++i) {
        const int32_t k = order[i];
        const uint32_t* columns = &picture.columns[32 * static_cast<size_t>(k)];
        const int64_t left = 32 * static_cast<int64_t>(blocks[k].tx) - ox;
        const int64_t top = 32 * static_cast<int64_t>(blocks[k].ty) - oy;
        // Within a block: column by column from the right, each from the top.
        for (int column = 31; column >= 0; --column) {
            const int32_t x = static_cast<int32_t>(left + column);
            for (uint32_t rows = columns[column]; rows != 0; rows &= rows - 1) {
                cell_put(x, static_cast<int32_t>(top + __builtin_ctz(rows)), target, 1, table, n);
            }
        }
    }
    return true;
}

// write_back for a result within NEAR_BLOCKS blocks of `span`: the blocks are
// numbered by their place in the rectangle, and pictured, on the stack.
bool write_back_near(const std::vector<LivePoint>& cells, const BlockSpan& span, int64_t ox,
                     int64_t oy, int32_t layer, int32_t target, int32_t generations, Cell* table[],
                     int n) {
    const int64_t span_x = span.max_tx - span.min_tx + 1;
    const int64_t area = span_x * (span.max_ty - span.min_ty + 1);
    // Block numbers by place in the rectangle, -1 for none yet.
    int32_t number[NEAR_BLOCKS];
    std::fill(number, number + area, -1);
    ResultBlock blocks[NEAR_BLOCKS];
    uint32_t columns[32 * NEAR_BLOCKS];
    int32_t order[NEAR_BLOCKS];
    size_t count = 0;
    for (const LivePoint& p : cells) {
        const int64_t sx = p.x + ox, sy = p.y + oy;
        const int64_t tx = sx >> 5, ty = sy >> 5;
        int32_t& k = number[(ty - span.min_ty) * span_x + (tx - span.min_tx)];
        if (k < 0) {
            k = static_cast<int32_t>(count++);
            const int32_t bx = static_cast<int32_t>(tx), by = static_cast<int32_t>(ty);
            blocks[k] = ResultBlock{cell_hash(bx, by, LAYER_MARK, TILE_BUCKETS), bx, by};
            std::fill(columns + 32 * k, columns + 32 * (k + 1), 0u);
        }
        columns[32 * k + (sx & 31)] |= uint32_t{1} << (sy & 31);
    }
    return write_back({blocks, columns, order, count}, ox, oy, layer, target, generations, table, n);
}

// write_back for any result: the blocks are numbered through a position index.
bool write_back_indexed(const std::vector<LivePoint>& cells, int64_t ox, int64_t oy, int32_t layer,
                        int32_t target, int32_t generations, Cell* table[], int n) {
    PositionIndex block_index;
    position_index_reset(&block_index, cells.size() / 8 + 4);
    std::vector<ResultBlock> blocks;  // by block number
    std::vector<uint32_t> columns;
    for (const LivePoint& p : cells) {
        const int64_t sx = p.x + ox, sy = p.y + oy;
        const int32_t tx = static_cast<int32_t>(sx >> 5), ty = static_cast<int32_t>(sy >> 5);
        bool added = false;
        const int32_t k = position_index_put(&block_index, tx, ty, &added);
        if (added) {
            blocks.push_back(ResultBlock{cell_hash(tx, ty, LAYER_MARK, TILE_BUCKETS), tx, ty});
            columns.resize(columns.size() + 32, 0);
        }
        columns[32 * static_cast<size_t>(k) + (sx & 31)] |= uint32_t{1} << (sy & 31);
    }
    std::vector<int32_t> order(blocks.size());
    return write_back({blocks.data(), columns.data(), order.data(), blocks.size()}, ox, oy, layer,
                      target, generations, table, n);
}

}  // namespace

// The board engine runs and its result is written back in the block engine's
// order; the block engine runs instead, from the start, wherever that order,
// or its arithmetic far out, cannot be had from the board's result alone.
void tiles_evolve(int32_t layer, int32_t generations, Cell* table[], int n) {
    CellBounds bounds;
    std::vector<LivePoint> cells;
    cells.reserve(256);
    live_cells_bounded(layer, table, n, &bounds, &cells);
    if (bounds.max_x < bounds.min_x) return;
    const int64_t ox = tile_centring_offset(bounds.min_x, bounds.max_x);
    const int64_t oy = tile_centring_offset(bounds.min_y, bounds.max_y);

    // With no generation to run the result is the live cells themselves. A
    // run whose cells went where the block engine's arithmetic could wrap is
    // left to it.
    CellBox reach = EMPTY_BOX;
    const bool ran = board_evolve(&cells, generations, &reach);
    if (!ran || far_reach(reach, ox, oy)) {
        tiles_evolve_blocks(layer, generations, table, n);
        return;
    }
    BlockSpan span;
    result_span(cells, ox, oy, &span);
    if (cells.empty()) {
        cells_clear(layer, table, n);
        return;
    }
    const int32_t target = coord_add(layer, generations);
    const int64_t area = (span.max_tx - span.min_tx + 1) * (span.max_ty - span.min_ty + 1);
    const bool written = area <= NEAR_BLOCKS
                             ? write_back_near(cells, span, ox, oy, layer, target, generations, table, n)
                             : write_back_indexed(cells, ox, oy, layer, target, generations, table, n);
    if (!written) tiles_evolve_blocks(layer, generations, table, n);
}

bool tiles_memo_knows(const std::vector<LivePoint>& cells, const RunMemo& memo) {
    return board_memo_knows(cells, memo);
}

// The board engine's report is passed on as it is.
static_assert(TILES_NEVER_BACK == RESULT_NEVER_BACK && TILES_NOT_WITHIN == RESULT_NOT_WITHIN &&
              TILES_MAX_AHEAD == MAX_LOOK_AHEAD);

bool tiles_evolve_points(std::vector<LivePoint>* cells, int32_t generations, RunMemo* memo, int* period,
                         int ahead) {
    if (period != nullptr) *period = 0;
    if (cells->empty() || generations <= 0) return true;
    int64_t min_x = INT64_MAX, min_y = INT64_MAX, max_x = INT64_MIN, max_y = INT64_MIN;
    for (const LivePoint& p : *cells) {
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    }
    // The frame tiles_evolve would take for a layer of just these cells.
    CellBox reach = EMPTY_BOX;
    if (far_reach(CellBox{min_x, min_y, max_x, max_y}, 0, 0)) return false;
    const int64_t ox = tile_centring_offset(static_cast<int32_t>(min_x), static_cast<int32_t>(max_x));
    const int64_t oy = tile_centring_offset(static_cast<int32_t>(min_y), static_cast<int32_t>(max_y));
    // The generations looked at past the result lie within TILES_MAX_AHEAD
    // of it, well inside the range where the far reach ends.
    return board_evolve(cells, generations, &reach, memo, period, ahead) && !far_reach(reach, ox, oy);
}
