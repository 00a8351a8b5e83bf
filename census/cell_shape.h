// One generation of an object as a picture of bits over its bounding box,
// with the plane position of the box.
//
// The census keeps one shape per generation of every object it follows, so a
// shape is compact (its box only) and two shapes compare as pictures, whatever
// their position: that is how a period, and a spaceship's displacement, is
// found.
//
// Layout: row r, word w, bit i is the cell (x + 64 w + i, y + r), bit 0 the
// leftmost; bits beyond width in a row's last word are zero.
#pragma once

#include <cstdint>
#include <vector>

#include "life_grid.h"

struct CellShape {
    int64_t x = 0, y = 0;             // plane position of the box's top-left cell
    int32_t width = 0, height = 0;    // the box; 0 and 0 when empty
    int32_t row_words = 0;            // (width + 63) / 64
    int64_t population = 0;           // live cells
    std::vector<uint64_t> bits;       // height * row_words, row after row
    // Only for a large shape made from a board (more than 64 columns or
    // rows; empty otherwise): bit c of word w of tile row r is set when the
    // 8 x 8 cells from column 8 (64 w + c), row 8 r of the box hold a live
    // cell. Lets a small shape near a large one be found apart at once.
    int32_t tile_words = 0;           // words per tile row
    std::vector<uint64_t> tiles;      // (height + 7) / 8 * tile_words
};

// The live cells of the board as a shape, in the same plane positions.
void shape_of_grid(const LifeGrid& grid, CellShape* shape);

// The shape of `points` (duplicates allowed).
void shape_of_points(const std::vector<LivePoint>& points, CellShape* shape);

// Whether cell (x, y) of the plane is live in the shape moved by (dx, dy).
bool shape_live(const CellShape& shape, int64_t x, int64_t y);

// The shape's box in the plane, moved by (dx, dy).
inline CellBox shape_box(const CellShape& shape, int64_t dx, int64_t dy) {
    if (shape.population == 0) return EMPTY_BOX;
    return {shape.x + dx, shape.y + dy, shape.x + dx + shape.width - 1, shape.y + dy + shape.height - 1};
}

// Appends the shape's live cells, moved by (dx, dy), row by row.
void shape_points(const CellShape& shape, int64_t dx, int64_t dy, std::vector<LivePoint>* out);

// Whether a and b are the same picture, wherever they stand.
bool shapes_same_form(const CellShape& a, const CellShape& b);

// Whether some live cell of a moved by (adx, ady) is within Chebyshev
// distance 2 of some live cell of b moved by (bdx, bdy): the two can then
// affect each other's next generation; otherwise they cannot.
bool shapes_within_reach(const CellShape& a, int64_t adx, int64_t ady, const CellShape& b, int64_t bdx,
                         int64_t bdy);

// A lower bound, at most `most`, on the Chebyshev distance from the box (not
// empty) to the nearest live cell of the shape moved by (dx, dy): from the
// shape's box, and for a large shape from its tiles. `most` when the shape
// is empty.
int64_t shape_clearance(const CellShape& shape, int64_t dx, int64_t dy, const CellBox& box, int64_t most);

// A shape moved by (dx, dy).
struct PlacedShape {
    const CellShape* shape;
    int64_t dx, dy;
};

// The union of shapes that share no cell, each moved as placed: the shape
// that shape_of_grid makes of a board holding them all.
void shape_of_parts(const std::vector<PlacedShape>& parts, CellShape* shape);

// Appends the live cells of the shape that lie inside `box`, row by row.
void shape_points_within(const CellShape& shape, const CellBox& box, std::vector<LivePoint>* out);

// The union of the parts (as shape_of_parts), but inside `window` the cells
// of `patch` instead: the shape that shape_of_grid makes of a board holding
// the parts outside the window and patch inside it. Returns the box of the
// cells inside the window where patch and the parts differ (empty: none).
CellBox shape_of_parts_patched(const std::vector<PlacedShape>& parts, const CellShape& patch, const CellBox& window,
                               CellShape* shape);

// Sets the cells of `src` moved by (dx, dy) in `dst`, which must already
// cover them.
void shape_or(CellShape* dst, const CellShape& src, int64_t dx, int64_t dy);

// An empty shape over `box` (not empty), to be filled with shape_or.
void shape_blank(const CellBox& box, CellShape* shape);
