#include "pattern_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Layers whose live cells, as rows of 64-bit words over the bounding box, fit
// this many words are drawn from a bit picture on the stack.
constexpr int64_t PICTURE_WORDS = 2048;

// pattern_format's text from a picture of `rows` rows of `words` words, bit j
// of word w of a row the column 64 w + j of the box.
void format_picture(const uint64_t* picture, int rows, int words, char* text) {
    int k = 0;
    for (int r = 0; r < rows; ++r) {
        const uint64_t* row = picture + static_cast<size_t>(r) * words;
        int w = words - 1;
        while (w >= 0 && row[w] == 0) --w;
        // The row's last live column, or -1 for an empty row.
        const int last = w < 0 ? -1 : 64 * w + 63 - __builtin_clzll(row[w]);
        for (int x = 0; x <= last && k < PATTERN_LINE_LIMIT; ++x) {
            text[k++] = (row[x / 64] >> (x % 64) & 1) != 0 ? '*' : '.';
        }
        text[k++] = '!';
        if (k >= PATTERN_LINE_LIMIT) break;
    }
    text[k] = '\0';
}

}  // namespace

char* pattern_format(int32_t layer, char* text, Cell* const table[], int n) {
    // One walk finds the bounds (dead cells count for them too) and, for a
    // layer of up to POINTS_MAX cells, the live cells to draw.
    constexpr int POINTS_MAX = 512;
    struct Point {
        int32_t x, y;
    };
    Point points[POINTS_MAX];
    int count = 0;
    bool listed = true;
    CellBounds b;
    layer_gather(layer, table, n, &b, [&](const Cell& c) {
        if (c.value == 0) return true;
        if (count < POINTS_MAX) {
            points[count++] = {c.x, c.y};
        } else {
            listed = false;
        }
        return true;
    });
    if (b.max_x < b.min_x) {
        strcpy(text, "!");
        return text;
    }
    // Every row costs at least its "!", so at most PATTERN_LINE_LIMIT rows can
    // be written.
    int64_t height = static_cast<int64_t>(b.max_y) - b.min_y + 1;
    int rows = height < PATTERN_LINE_LIMIT ? static_cast<int>(height) : PATTERN_LINE_LIMIT;
    const int64_t words = (static_cast<int64_t>(b.max_x) - b.min_x + 64) / 64;
    if (words * rows <= PICTURE_WORDS) {
        uint64_t picture[PICTURE_WORDS];
        std::fill(picture, picture + words * rows, uint64_t{0});
        auto draw = [&](int32_t cx, int32_t cy) {
            const int64_t r = static_cast<int64_t>(cy) - b.min_y;
            const int64_t x = static_cast<int64_t>(cx) - b.min_x;
            if (r < rows) picture[r * words + x / 64] |= uint64_t{1} << (x % 64);
        };
        if (listed) {
            for (int i = 0; i < count; ++i) draw(points[i].x, points[i].y);
        } else {
            cell_buckets_each(table, n, [&](int i) {
                for (const Cell* c = table[i]; c != nullptr; c = c->next) {
                    if (c->layer == layer && c->value != 0) draw(c->x, c->y);
                }
                return true;
            });
        }
        format_picture(picture, rows, static_cast<int>(words), text);
        return text;
    }
    // Wider layers: the rows' last live columns come from one walk of the
    // table instead of a scan across the width of every row, which keeps a
    // pattern with far-apart cells as cheap as a compact one.
    std::vector<int64_t> last(rows, static_cast<int64_t>(b.min_x) - 1);
    cell_buckets_each(table, n, [&](int i) {
        for (const Cell* c = table[i]; c != nullptr; c = c->next) {
            if (c->layer != layer || c->value == 0) continue;
            int64_t r = static_cast<int64_t>(c->y) - b.min_y;
            if (r < rows && c->x > last[r]) last[r] = c->x;
        }
        return true;
    });
    int k = 0;
    for (int r = 0; r < rows; ++r) {
        int32_t y = static_cast<int32_t>(b.min_y + r);
        for (int64_t x = b.min_x; x <= last[r] && k < PATTERN_LINE_LIMIT; ++x) {
            const Cell* c = cell_lookup(static_cast<int32_t>(x), y, layer, table, n);
            text[k++] = c != nullptr && c->value != 0 ? '*' : '.';
        }
        text[k++] = '!';
        if (k >= PATTERN_LINE_LIMIT) break;
    }
    text[k] = '\0';
    return text;
}
