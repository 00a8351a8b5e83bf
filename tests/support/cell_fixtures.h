// Small helpers shared by the tests of the evolution engines and of the
// searcher: tables that clean up after themselves, patterns drawn as pictures
// or made as fixed-seed random soups, and views of a table that tests can
// compare as whole values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "cell_table.h"
#include "pattern_text.h"

struct Pos {
    int32_t x, y;
    friend bool operator==(const Pos&, const Pos&) = default;
    friend auto operator<=>(const Pos&, const Pos&) = default;
};

// One cell as a walk of the table meets it.
struct CellView {
    int32_t x, y, layer, value;
    friend bool operator==(const CellView&, const CellView&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const CellView& c) {
    return os << "(" << c.x << ", " << c.y << ", layer " << c.layer << ", value " << c.value
              << ")";
}

// A cell table that frees its cells when the test ends. Tests that need to see
// the order of insertions use it with a bucket count of 1: every operation
// takes the count it is given, and with one bucket the walk is the chain.
struct TestTable {
    CellTable t{};
    TestTable() = default;
    TestTable(const TestTable&) = delete;
    TestTable& operator=(const TestTable&) = delete;
    ~TestTable() { cells_clear(LAYER_ALL, t.bucket, CELL_BUCKETS); }
    Cell** b() { return t.bucket; }
};

// The live cells of a picture, "*" live and anything else dead, with its top
// left character at (x0, y0), row by row, each row from the left.
inline std::vector<Pos> picture(const std::vector<std::string>& rows, int32_t x0 = 0,
                                int32_t y0 = 0) {
    std::vector<Pos> cells;
    int32_t y = y0;
    for (const std::string& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '*') cells.push_back({coord_add(x0, static_cast<int32_t>(i)), y});
        }
        y = coord_add(y, 1);
    }
    return cells;
}

// A random soup: each cell of the width x height box with top left corner
// (x, y) live with probability `density` percent, drawn from `rng` row by row,
// each row from the left, and listed in that order.
inline std::vector<Pos> soup(std::mt19937& rng, int32_t width, int32_t height, unsigned density,
                             int32_t x, int32_t y) {
    std::vector<Pos> cells;
    for (int32_t j = 0; j < height; ++j) {
        for (int32_t i = 0; i < width; ++i) {
            if (rng() % 100 < density) cells.push_back({x + i, y + j});
        }
    }
    return cells;
}

inline std::vector<Pos> joined(std::vector<Pos> a, const std::vector<Pos>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<Pos> shifted(std::vector<Pos> cells, int32_t dx, int32_t dy) {
    for (Pos& p : cells) p = {coord_add(p.x, dx), coord_add(p.y, dy)};
    return cells;
}

inline std::vector<Pos> sorted(std::vector<Pos> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

inline void put_cells(Cell* table[], int n, int32_t layer, const std::vector<Pos>& cells,
                      int32_t value = 1) {
    for (const Pos& p : cells) cell_put(p.x, p.y, layer, value, table, n);
}

// Every cell of the table in walk order.
inline std::vector<CellView> walk(Cell* const table[], int n) {
    std::vector<CellView> cells;
    for (int i = 0; i < n; ++i) {
        for (const Cell* c = table[i]; c != nullptr; c = c->next) {
            cells.push_back({c->x, c->y, c->layer, c->value});
        }
    }
    return cells;
}

// One cell as a walk meets it, with the bucket it stands in: two tables
// whose bucket walks are equal hold the same cells in the same chains.
struct BucketCell {
    int bucket;
    CellView cell;
    friend bool operator==(const BucketCell&, const BucketCell&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const BucketCell& c) {
    return os << "bucket " << c.bucket << " " << c.cell;
}

inline std::vector<BucketCell> bucket_walk(Cell* const table[], int n) {
    std::vector<BucketCell> cells;
    for (int b = 0; b < n; ++b) {
        for (const Cell* c = table[b]; c != nullptr; c = c->next) {
            cells.push_back({b, {c->x, c->y, c->layer, c->value}});
        }
    }
    return cells;
}

// The walk without the cells of one layer.
inline std::vector<CellView> walk_without(Cell* const table[], int n, int32_t layer) {
    std::vector<CellView> cells = walk(table, n);
    std::erase_if(cells, [layer](const CellView& c) { return c.layer == layer; });
    return cells;
}

// Positions of the cells of a layer in walk order, whatever their value.
inline std::vector<Pos> layer_order(Cell* const table[], int n, int32_t layer) {
    std::vector<Pos> cells;
    for (const CellView& c : walk(table, n)) {
        if (c.layer == layer) cells.push_back({c.x, c.y});
    }
    return cells;
}

inline std::vector<Pos> layer_cells(Cell* const table[], int n, int32_t layer) {
    return sorted(layer_order(table, n, layer));
}

// Values of the cells of a layer, in walk order.
inline std::vector<int32_t> layer_values(Cell* const table[], int n, int32_t layer) {
    std::vector<int32_t> values;
    for (const CellView& c : walk(table, n)) {
        if (c.layer == layer) values.push_back(c.value);
    }
    return values;
}

// The top left corner of the cells' bounding box: where a pattern line of
// them starts.
inline Pos top_left(const std::vector<Pos>& cells) {
    Pos corner = cells.empty() ? Pos{0, 0} : cells.front();
    for (const Pos& p : cells) corner = {std::min(corner.x, p.x), std::min(corner.y, p.y)};
    return corner;
}

// The pattern line of a set of cells, for failure messages.
inline std::string pattern_line(const std::vector<Pos>& cells) {
    TestTable t;
    put_cells(t.b(), CELL_BUCKETS, 1, cells);
    std::string text;
    pattern_format(1, &text, t.b(), CELL_BUCKETS);
    return text;
}
