// The fast period search against the loop it stands for: life_step one
// generation at a time, each compared with the first by cells_same_shifted.
#include <cstdint>
#include <cstdlib>

#include "cell_table.h"
#include "fuzz_input.h"
#include "layer_period.h"
#include "life_step.h"
#include "shifted_cells.h"

// Draws a pattern of up to 12 x 12 cells from the input into layer `base`, asks layer_period about
// it, then steps the same table forward and compares the answers. Layer `base` stays in place
// throughout, since both the shift comparison and the final population count read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes bytes{data, size};
    const int max_period = 1 + bytes.next() % 8;
    const int32_t base = 1 + bytes.next();
    const uint8_t where = bytes.next();
    // A set bit takes no further byte. The far column reaches at most 2147483000 + 11, still 636
    // below INT32_MAX.
    const int32_t ox = (where & 1) != 0 ? 2147483000 : static_cast<int8_t>(bytes.next());
    const int32_t oy = (where & 2) != 0 ? -2147483000 : static_cast<int8_t>(bytes.next());
    CellTable* table = new CellTable{};
    for (int32_t y = 0; y < 12 && bytes.size > 0; ++y) {
        const uint16_t row = static_cast<uint16_t>(bytes.next() << 8 | bytes.next());
        for (int32_t x = 0; x < 12; ++x) {
            if ((row >> x & 1) != 0) cell_put(ox + x, oy + y, base, 1, table->bucket, CELL_BUCKETS);
        }
    }
    LayerPeriod fast{};
    const bool pictured = layer_period(base, max_period, table->bucket, CELL_BUCKETS, &fast);
    int32_t period = 0, dx = 0, dy = 0;
    // Stopping at the first match makes `period` the smallest one; it stays 0 when none up to
    // max_period matches.
    for (int j = 1; j <= max_period; ++j) {
        life_step(base + j - 1, table->bucket, CELL_BUCKETS);
        if (cells_same_shifted(base, base + j, table->bucket, CELL_BUCKETS, &dx, &dy)) {
            period = j;
            break;
        }
    }
    // When layer_period returns false, its result is not compared.
    if (pictured) {
        if (fast.period != period) abort();
        if (fast.dx != dx || fast.dy != dy) abort();
        if (fast.population != cells_count(table->bucket, CELL_BUCKETS, base)) abort();
    }
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return 0;
}
