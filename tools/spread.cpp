/*
 * Measures a pattern line by counting characters between row ends, and scales a layout's spacing
 * and wrap column by one rounded-up factor, refusing results that 32 bits cannot hold.
 */
#include "spread.h"

#include <cstdlib>

BlockExtent spread_extent(const std::string& line) {
    size_t end = line.find(' ');
    if (end == std::string::npos) end = line.size();
    BlockExtent extent{0, 0};
    int64_t col = 0;
    for (size_t i = 0; i < end; ++i) {
        if (line[i] != '!') {
            ++col;
            continue;
        }
        if (col > extent.width) extent.width = col;
        ++extent.height;
        col = 0;
    }
    // Counts a last row that has no "!": "*.!**" is 2 wide and 2 high. After a closing "!" col is
    // 0, so no row is added.
    if (col > 0) {
        if (col > extent.width) extent.width = col;
        ++extent.height;
    }
    return extent;
}

SpreadFailure spread_settings(LayoutSettings settings, int64_t largest_side, int32_t generations,
                              LayoutSettings* out) {
    if (settings.space == 0) return SPREAD_NO_SPACE;
    // All in 64 bits: a side is at most a line's length and 2N + 1 fits.
    const int64_t need = largest_side + 2 * int64_t{generations} + 1;
    const int64_t step = std::llabs(settings.space);
    // Rounds up: side 3 and 10 generations need 24, so a space of 10 gets factor 3 and becomes 30.
    const int64_t factor = need <= step ? 1 : (need + step - 1) / step;
    // Past this the spacing cannot fit, and the products below stay in 64 bits.
    if (factor > INT32_MAX) return SPREAD_BEYOND_32_BITS;
    const int64_t space = factor * settings.space;
    const int64_t maxcol = factor * settings.maxcol;
    if (space < INT32_MIN || space > INT32_MAX || maxcol < INT32_MIN || maxcol > INT32_MAX) {
        return SPREAD_BEYOND_32_BITS;
    }
    *out = LayoutSettings{static_cast<int32_t>(space), static_cast<int32_t>(maxcol)};
    return SPREAD_OK;
}
