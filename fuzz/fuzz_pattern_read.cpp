// The pattern reader on any file: every pattern read must survive a round
// trip through its pattern line (placed at its box's corner), written whole.
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

#include "cell_table.h"
#include "fuzz_input.h"
#include "pattern_read.h"
#include "pattern_text.h"

namespace {

using Shape = std::set<std::pair<int64_t, int64_t>>;

// The live cells of layer 1, moved so that the box starts at (0, 0).
Shape shape_of(Cell* const table[]) {
    const CellBounds b = cells_bounds(table, CELL_BUCKETS, 1);
    Shape shape;
    cells_each(table, CELL_BUCKETS, [&](const Cell& c) {
        if (c.layer == 1 && c.value != 0) shape.insert({int64_t{c.x} - b.min_x, int64_t{c.y} - b.min_y});
        return true;
    });
    return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    static std::string text;
    PatternError error;
    PatternStream* stream = pattern_open(file.path.c_str(), &error);
    // A file that exists always opens, unless its start is no text.
    if (stream == nullptr) {
        if (error.failure != PATTERN_BAD_INPUT || error.message.find(file.path) != 0) abort();
        return 0;
    }
    CellTable* table = new CellTable{};
    CellTable* again = new CellTable{};
    for (int count = 0; count < 64; ++count) {
        const PatternRead read = pattern_next(stream, table->bucket, CELL_BUCKETS, &error);
        if (read != PATTERN_GOT) break;
        // A line is written whole: one of cells far apart is as long as the
        // distance, which a fuzz run need not spend its memory on.
        const CellBounds b = cells_bounds(table->bucket, CELL_BUCKETS, 1);
        const int64_t height = int64_t{b.max_y} - b.min_y + 1, width = int64_t{b.max_x} - b.min_x + 1;
        if (b.max_x >= b.min_x && height + cells_count(table->bucket, CELL_BUCKETS, 1) * (width + 1) > (1 << 24)) {
            continue;
        }
        pattern_format(1, &text, table->bucket, CELL_BUCKETS);
        if (text.empty() || text.back() != '!' || text.find_first_not_of("*.!") != std::string::npos) abort();
        FuzzFile line(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        if (!pattern_read_first(line.path.c_str(), again->bucket, CELL_BUCKETS, &error)) abort();
        if (shape_of(table->bucket) != shape_of(again->bucket)) abort();
    }
    pattern_close(stream);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    cells_clear(LAYER_ALL, again->bucket, CELL_BUCKETS);
    delete table;
    delete again;
    return 0;
}
