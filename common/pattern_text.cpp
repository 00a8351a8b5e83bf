#include "pattern_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Layers whose live cells, as rows of 64-bit words over the bounding box, fit
// this many words are drawn from a bit picture on the stack.
constexpr int64_t PICTURE_WORDS = 2048;

// Where pattern_format writes: the text so far and whether anything was left
// out at the writer's limit.
struct TextOut {
    char* text;
    int k = 0;         // characters written
    bool cut = false;  // a cell character or a row was dropped
};

// Closes row r of `height` rows. False when the text is full: the rows after
// it, if any, are dropped.
bool close_row(TextOut* out, int64_t r, int64_t height) {
    out->text[out->k++] = '!';
    if (out->k < PATTERN_LINE_LIMIT) return true;
    if (r + 1 < height) out->cut = true;
    return false;
}

// The eight cell characters of each byte of a row, its bit 0 first.
struct ByteCells {
    char text[256][8];
};

constexpr ByteCells byte_cells() {
    ByteCells cells{};
    for (int b = 0; b < 256; ++b) {
        for (int i = 0; i < 8; ++i) cells.text[b][i] = (b >> i & 1) != 0 ? '*' : '.';
    }
    return cells;
}

constexpr ByteCells BYTE_CELLS = byte_cells();

// pattern_format's text from a picture of `rows` rows of `words` words, bit j
// of word w of a row the column 64 w + j of the box; the layer is `height`
// rows high.
void format_picture(const uint64_t* picture, int rows, int words, int64_t height, TextOut* out) {
    for (int r = 0; r < rows; ++r) {
        const uint64_t* row = picture + static_cast<size_t>(r) * words;
        int w = words - 1;
        while (w >= 0 && row[w] == 0) --w;
        // The row's last live column, or -1 for an empty row.
        const int last = w < 0 ? -1 : 64 * w + 63 - __builtin_clzll(row[w]);
        int x = 0;
        // Eight cells at a time while they all fit; then one at a time.
        for (; x + 7 <= last && out->k + 8 <= PATTERN_LINE_LIMIT; x += 8) {
            std::memcpy(out->text + out->k, BYTE_CELLS.text[row[x / 64] >> (x % 64) & 0xFF], 8);
            out->k += 8;
        }
        for (; x <= last && out->k < PATTERN_LINE_LIMIT; ++x) {
            out->text[out->k++] = (row[x / 64] >> (x % 64) & 1) != 0 ? '*' : '.';
        }
        if (x <= last) out->cut = true;
        if (!close_row(out, r, height)) break;
    }
}

// The same for layers too wide for a picture: the rows' last live columns
// come from one walk of the table instead of a scan across the width of
// every row, which keeps a pattern with far-apart cells as cheap as a
// compact one.
void format_wide(int32_t layer, const CellBounds& b, int rows, int64_t height,
                 Cell* const table[], int n, TextOut* out) {
    std::vector<int64_t> last(rows, static_cast<int64_t>(b.min_x) - 1);
    cells_each(table, n, [&](const Cell& c) {
        if (c.layer != layer || c.value == 0) return true;
        int64_t r = static_cast<int64_t>(c.y) - b.min_y;
        if (r < rows && c.x > last[r]) last[r] = c.x;
        return true;
    });
    for (int r = 0; r < rows; ++r) {
        int32_t y = static_cast<int32_t>(b.min_y + r);
        int64_t x = b.min_x;
        for (; x <= last[r] && out->k < PATTERN_LINE_LIMIT; ++x) {
            const Cell* c = cell_lookup(static_cast<int32_t>(x), y, layer, table, n);
            out->text[out->k++] = c != nullptr && c->value != 0 ? '*' : '.';
        }
        if (x <= last[r]) out->cut = true;
        if (!close_row(out, r, height)) break;
    }
}

// Up to this many live cells are listed by the first walk and drawn from the
// list; a larger layer is walked again to draw.
constexpr int POINTS_MAX = 512;

struct LayerPoints {
    CellBounds bounds;  // every cell of the layer, dead ones too
    struct {
        int32_t x, y;
    } points[POINTS_MAX];
    int count = 0;
    bool listed = true;  // every live cell is in points
};

}  // namespace

char* pattern_format_picture(const uint64_t* picture, int rows, int words, int64_t height, char* text,
                             bool* cut) {
    TextOut out{text};
    format_picture(picture, rows, words, height, &out);
    text[out.k] = '\0';
    if (cut != nullptr) *cut = out.cut;
    return text;
}

char* pattern_format(int32_t layer, char* text, Cell* const table[], int n, bool* cut) {
    LayerPoints g;
    layer_gather(layer, table, n, &g.bounds, [&](const Cell& c) {
        if (c.value == 0) return true;
        if (g.count < POINTS_MAX) {
            g.points[g.count++] = {c.x, c.y};
        } else {
            g.listed = false;
        }
        return true;
    });
    const CellBounds& b = g.bounds;
    TextOut out{text};
    if (b.max_x < b.min_x) {
        strcpy(text, "!");
        if (cut != nullptr) *cut = false;
        return text;
    }
    // Every row costs at least its "!", so at most PATTERN_LINE_LIMIT rows can
    // be written.
    const int64_t height = static_cast<int64_t>(b.max_y) - b.min_y + 1;
    const int rows = height < PATTERN_LINE_LIMIT ? static_cast<int>(height) : PATTERN_LINE_LIMIT;
    const int64_t words = (static_cast<int64_t>(b.max_x) - b.min_x + 64) / 64;
    if (words * rows <= PICTURE_WORDS) {
        uint64_t picture[PICTURE_WORDS];
        std::fill(picture, picture + words * rows, uint64_t{0});
        auto draw = [&](int32_t cx, int32_t cy) {
            const int64_t r = static_cast<int64_t>(cy) - b.min_y;
            const int64_t x = static_cast<int64_t>(cx) - b.min_x;
            if (r < rows) picture[r * words + x / 64] |= uint64_t{1} << (x % 64);
        };
        if (g.listed) {
            for (int i = 0; i < g.count; ++i) draw(g.points[i].x, g.points[i].y);
        } else {
            cells_each(table, n, [&](const Cell& c) {
                if (c.layer == layer && c.value != 0) draw(c.x, c.y);
                return true;
            });
        }
        return pattern_format_picture(picture, rows, static_cast<int>(words), height, text, cut);
    } else {
        format_wide(layer, b, rows, height, table, n, &out);
    }
    text[out.k] = '\0';
    if (cut != nullptr) *cut = out.cut;
    return text;
}
