#include "orientations.h"

#include <algorithm>

#include "cell_table.h"
#include "life_step.h"
#include "live_cells.h"
#include "pattern_motion.h"

namespace {

// (x, y) in orientation o about the origin; y grows downwards, so a
// clockwise quarter turn takes (x, y) to (-y, x).
void turn(int orientation, int64_t* x, int64_t* y) {
    const int k = orientation - 1;
    if (k >= 4) *x = -*x;
    for (int i = 0; i < k % 4; ++i) {
        const int64_t old_x = *x;
        *x = -*y;
        *y = old_x;
    }
}

// The top left corner of the pattern's cells, turned or not.
void corner(const PatternCells& pattern, int orientation, int64_t* left, int64_t* top) {
    *left = INT64_MAX, *top = INT64_MAX;
    for (const PatternCells::Entry& c : pattern.cells) {
        int64_t x = c.x, y = c.y;
        turn(orientation, &x, &y);
        *left = std::min(*left, x), *top = std::min(*top, y);
    }
}

// A table of one pattern layer, stepped one generation at a time.
struct Stepper {
    CellTable* table = new CellTable{};
    int32_t layer = 1;
    explicit Stepper(const PatternCells* pattern) {
        if (pattern == nullptr) return;
        for (const PatternCells::Entry& c : pattern->cells) cell_put(c.x, c.y, 1, c.value, table->bucket, CELL_BUCKETS);
    }
    ~Stepper() {
        cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
        delete table;
    }
    void live(std::vector<LivePoint>* out) const {
        out->clear();
        live_cells_append(layer, table->bucket, CELL_BUCKETS, out);
    }
    void step() {
        life_step(layer, table->bucket, CELL_BUCKETS);
        cells_clear(layer, table->bucket, CELL_BUCKETS);
        ++layer;
    }
};

// B's shape and then test2's cells less B's corner, sorted; B's count
// before them tells the parts apart.
PhaseShape shape_of(const std::vector<LivePoint>& b, const std::vector<LivePoint>& test2) {
    int64_t left = 0, top = 0;
    const std::vector<LivePoint> shape_b = cells_shape(b, &left, &top);
    std::vector<LivePoint> beside;
    for (const LivePoint& c : test2) beside.push_back({c.x - left, c.y - top});
    PhaseShape shape{static_cast<int64_t>(b.size())};
    for (const LivePoint& c : shape_b) shape.push_back(c.x), shape.push_back(c.y);
    std::sort(beside.begin(), beside.end(), [](const LivePoint& p, const LivePoint& q) {
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    for (const LivePoint& c : beside) shape.push_back(c.x), shape.push_back(c.y);
    return shape;
}

}  // namespace

PatternCells pattern_oriented(const PatternCells& pattern, int orientation, const PatternCells& anchor) {
    if (orientation == 1) return pattern;
    int64_t left = 0, top = 0, turned_left = 0, turned_top = 0;
    corner(anchor, 1, &left, &top);
    corner(anchor, orientation, &turned_left, &turned_top);
    PatternCells turned;
    turned.cells.reserve(pattern.cells.size());
    for (const PatternCells::Entry& c : pattern.cells) {
        int64_t x = c.x, y = c.y;
        turn(orientation, &x, &y);
        // Wrapped to 32 bits, as a table places a cell moved past its ends.
        turned.cells.push_back({static_cast<int32_t>(x - turned_left + left),
                                static_cast<int32_t>(y - turned_top + top), c.layer, c.value});
    }
    return turned;
}

bool orientation_is_new(const PatternCells& b, const PatternCells* test2, int32_t phases,
                        std::set<PhaseShape>* seen) {
    Stepper step_b(&b), step_test2(test2);
    std::vector<PhaseShape> shapes;
    std::vector<LivePoint> cells_b, cells_test2;
    for (int32_t k = 1; k <= phases; ++k) {
        step_b.live(&cells_b);
        step_test2.live(&cells_test2);
        shapes.push_back(shape_of(cells_b, cells_test2));
        if (k < phases) {
            step_b.step();
            if (test2 != nullptr) step_test2.step();
        }
    }
    const bool fresh = std::any_of(shapes.begin(), shapes.end(), [&](const PhaseShape& s) { return seen->count(s) == 0; });
    if (fresh) seen->insert(shapes.begin(), shapes.end());
    return fresh;
}
