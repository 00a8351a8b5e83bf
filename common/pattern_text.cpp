#include "pattern_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "plane_geometry.h"

namespace {

// Layers whose live cells, as rows of 64-bit words over the bounding box, fit
// this many words are drawn from a bit picture on the stack.
constexpr int64_t PICTURE_WORDS = 2048;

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

// The last live column of a picture row of `words` words, or -1 for an
// empty row.
int64_t last_column(const uint64_t* row, int64_t words) {
    int64_t w = words - 1;
    while (w >= 0 && row[w] == 0) --w;
    return w < 0 ? -1 : 64 * w + 63 - __builtin_clzll(row[w]);
}

// The line of a layer too wide for a picture, from its live cells sorted by
// row, then column: rows of the box from min_y, each from column min_x. A
// walk of the cells, not of the box's width, keeps a pattern with far-apart
// cells as cheap as a compact one.
void format_sorted(const std::vector<LivePoint>& cells, int64_t min_x, int64_t min_y, int64_t height,
                   std::string* text) {
    text->clear();
    size_t i = 0;
    for (int64_t r = 0; r < height; ++r) {
        int64_t x = min_x;  // the next column of the row to write
        for (; i < cells.size() && cells[i].y - min_y == r; ++i) {
            text->append(static_cast<size_t>(cells[i].x - x), '.');
            text->push_back('*');
            x = cells[i].x + 1;
        }
        text->push_back('!');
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

const char* pattern_format_picture(const uint64_t* picture, int64_t rows, int64_t words, std::string* text) {
    // The length first, so that the text is sized once and written in place.
    size_t length = 0;
    for (int64_t r = 0; r < rows; ++r) length += static_cast<size_t>(last_column(picture + r * words, words) + 2);
    text->resize(length);
    char* out = text->data();
    for (int64_t r = 0; r < rows; ++r) {
        const uint64_t* row = picture + r * words;
        const int64_t last = last_column(row, words);
        int64_t x = 0;
        // Eight cells at a time while they all belong to the row; then one at
        // a time.
        for (; x + 7 <= last; x += 8) {
            std::memcpy(out, BYTE_CELLS.text[row[x / 64] >> (x % 64) & 0xFF], 8);
            out += 8;
        }
        for (; x <= last; ++x) *out++ = (row[x / 64] >> (x % 64) & 1) != 0 ? '*' : '.';
        *out++ = '!';
    }
    return text->c_str();
}

const char* pattern_format(int32_t layer, std::string* text, Cell* const table[], int n) {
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
    if (b.max_x < b.min_x) {
        text->assign(1, '!');
        return text->c_str();
    }
    const int64_t height = static_cast<int64_t>(b.max_y) - b.min_y + 1;
    const int64_t words = (static_cast<int64_t>(b.max_x) - b.min_x + 64) / 64;
    if (words * height <= PICTURE_WORDS) {
        uint64_t picture[PICTURE_WORDS];
        std::fill(picture, picture + words * height, uint64_t{0});
        auto draw = [&](int32_t cx, int32_t cy) {
            const int64_t r = static_cast<int64_t>(cy) - b.min_y;
            const int64_t x = static_cast<int64_t>(cx) - b.min_x;
            picture[r * words + x / 64] |= uint64_t{1} << (x % 64);
        };
        if (g.listed) {
            for (int i = 0; i < g.count; ++i) draw(g.points[i].x, g.points[i].y);
        } else {
            cells_each(table, n, [&](const Cell& c) {
                if (c.layer == layer && c.value != 0) draw(c.x, c.y);
                return true;
            });
        }
        return pattern_format_picture(picture, height, words, text);
    }
    std::vector<LivePoint> cells;
    cells_each(table, n, [&](const Cell& c) {
        if (c.layer == layer && c.value != 0) cells.push_back({c.x, c.y});
        return true;
    });
    std::sort(cells.begin(), cells.end(),
              [](const LivePoint& p, const LivePoint& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
    format_sorted(cells, b.min_x, b.min_y, height, text);
    return text->c_str();
}
