#include "svg_grid.h"

#include <algorithm>
#include <string>

#include "caption.h"
#include "markup_text.h"

namespace {

constexpr int64_t MARGIN = 8;          // pixels of page around the grid
constexpr int64_t FONT_SIZE = 10;      // caption pixels
constexpr int64_t LINE_HEIGHT = 12;    // from one caption baseline to the next
constexpr int64_t GLYPH_WIDTH = 6;     // advance of a 10 px monospace character, rounded up
constexpr int64_t CARD_MIN_WIDTH = 180;  // pixels: room for about 30 caption characters
constexpr int64_t CARD_GAP = 16;       // pixels at least between cards, across and down
constexpr int64_t ARROW_GAP = 16;      // pixels at least between a collision and its remainder
constexpr size_t FIELD_MAX_CHARS = 80;  // a longer field is cut to this, to bound a column's width
constexpr int32_t GRID_MIN_CELL = 3;   // below this, grid lines would hide the cells
constexpr const char ELLIPSIS[] = "\xE2\x80\xA6";

// One framed drawing, in pixels of the document.
struct DrawBox {
    int64_t left, top;       // its top-left cell
    int64_t width, height;   // of the framed box, at least one cell each way
};

// The caption as it is drawn: its lines, and when some did not fit, the whole
// text for the <title>.
struct CaptionLines {
    std::vector<std::string> lines;
    std::string whole;  // empty when every line is drawn
};

// Where a card goes and what it holds.
struct Card {
    size_t row, column;      // in the grid of cards
    int64_t width;           // pixels of the drawings side by side
    int64_t drawing_height;  // pixels of the taller drawing
    DrawBox collision;       // left and top from the card's corner until placed
    DrawBox remainder;       // the same; only with the block's has_remainder
    CaptionLines caption;
};

void put(OutputSink* sink, const char* text) { sink_puts(sink, text); }

void put_number(OutputSink* sink, int64_t value) { sink_int(sink, value); }

// Rounded up to whole cells, so that what follows starts on the grid.
int64_t whole_cells(int64_t pixels, int64_t cell) { return (pixels + cell - 1) / cell * cell; }

DrawBox draw_box(int64_t left, int64_t width, int64_t height, int64_t cell) {
    return DrawBox{left, 0, std::max<int64_t>(width, 1) * cell, std::max<int64_t>(height, 1) * cell};
}

CaptionLines caption_lines(const GridBlock& block, size_t chars) {
    // Appended rather than "#" + ...: g++ 12 warns wrongly (-Wrestrict) on that sum.
    std::string number = "#";
    number += std::to_string(block.index);
    std::vector<std::string> units{number};
    units.insert(units.end(), block.caption.begin(), block.caption.end());
    // No field of a report line comes near FIELD_MAX_CHARS: text that does
    // is cut, rather than widen its column without end.
    std::vector<std::string> pieces;
    for (const std::string& unit : units) {
        if (caption_length(unit) <= FIELD_MAX_CHARS) {
            pieces.push_back(unit);
            continue;
        }
        for (std::string& piece : caption_wrap({unit}, FIELD_MAX_CHARS)) pieces.push_back(std::move(piece));
    }
    CaptionLines caption{caption_wrap_fields(pieces, chars), ""};
    if (caption.lines.size() <= static_cast<size_t>(SVG_CAPTION_LINES)) return caption;

    for (const std::string& unit : units) {
        if (!caption.whole.empty()) caption.whole += ' ';
        caption.whole += unit;
    }
    caption.lines.resize(SVG_CAPTION_LINES);
    // The last line drawn gives up its last character, when it must, to the
    // ellipsis that says more follows.
    std::string& last = caption.lines.back();
    if (caption_length(last) >= chars) {
        while (!last.empty() && (static_cast<unsigned char>(last.back()) & 0xC0) == 0x80) {
            last.pop_back();
        }
        if (!last.empty()) last.pop_back();
    }
    last += ELLIPSIS;
    return caption;
}

size_t longest_line(const CaptionLines& caption) {
    size_t longest = 0;
    for (const std::string& line : caption.lines) longest = std::max(longest, caption_length(line));
    return longest;
}

// Caption pixels under a card's drawings: a gap, the lines, room for the
// descenders of the last.
int64_t caption_height(const CaptionLines& caption) {
    return 2 + FONT_SIZE + static_cast<int64_t>(caption.lines.size() - 1) * LINE_HEIGHT + 3;
}

// The cards of `blocks`, with their drawings' sizes, and their rows and
// columns: a block starts a new row where the layout does, at a new y.
std::vector<Card> make_cards(const std::vector<GridBlock>& blocks, int64_t cell) {
    std::vector<Card> cards;
    cards.reserve(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const GridBlock& block = blocks[i];
        Card card{};
        if (i > 0) {
            const Card& before = cards.back();
            const bool new_row = block.at.y != blocks[i - 1].at.y;
            card.row = before.row + (new_row ? 1 : 0);
            card.column = new_row ? 0 : before.column + 1;
        }
        card.collision = draw_box(0, block.width, block.height, cell);
        card.width = card.collision.width;
        card.drawing_height = card.collision.height;
        if (block.has_remainder) {
            const int64_t left = card.width + whole_cells(ARROW_GAP, cell);
            card.remainder = draw_box(left, block.remainder.width, block.remainder.height, cell);
            card.width = left + card.remainder.width;
            card.drawing_height = std::max(card.drawing_height, card.remainder.height);
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

void put_head(OutputSink* sink, int64_t width, int64_t height, int32_t cell) {
    put(sink, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    put(sink, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    put_number(sink, width);
    put(sink, "\" height=\"");
    put_number(sink, height);
    put(sink, "\" viewBox=\"0 0 ");
    put_number(sink, width);
    put(sink, " ");
    put_number(sink, height);
    put(sink, "\">\n");
    // One tile of dead cell: its top and left grid lines drawn as a filled L,
    // so the lines are whole pixels. The tile starts at the margin, so its
    // lines fall on the cells' edges.
    put(sink, "<defs><pattern id=\"dead\" x=\"");
    put_number(sink, MARGIN);
    put(sink, "\" y=\"");
    put_number(sink, MARGIN);
    put(sink, "\" width=\"");
    put_number(sink, cell);
    put(sink, "\" height=\"");
    put_number(sink, cell);
    put(sink, "\" patternUnits=\"userSpaceOnUse\"><rect width=\"");
    put_number(sink, cell);
    put(sink, "\" height=\"");
    put_number(sink, cell);
    put(sink, "\" fill=\"#f7f7f7\"/>");
    if (cell >= GRID_MIN_CELL) {
        put(sink, "<path d=\"M0 0H");
        put_number(sink, cell);
        put(sink, "V1H1V");
        put_number(sink, cell);
        put(sink, "H0Z\" fill=\"#dddddd\"/>");
    }
    put(sink, "</pattern></defs>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
}

// The frame is a one-pixel stroke on a box half a pixel outside the cells: it
// covers the pixel row and column around them, whole pixels, and no cell.
void put_frame(OutputSink* sink, const DrawBox& box) {
    put(sink, "<rect x=\"");
    put_number(sink, box.left - 1);
    put(sink, ".5\" y=\"");
    put_number(sink, box.top - 1);
    put(sink, ".5\" width=\"");
    put_number(sink, box.width + 1);
    put(sink, "\" height=\"");
    put_number(sink, box.height + 1);
    put(sink, "\"/>\n");
}

// One subpath per run; after each "z" the pen is back at the run's top-left,
// so the next run starts with a short relative move.
void put_cells(OutputSink* sink, const std::vector<CellRun>& runs, const DrawBox& box, int64_t cell) {
    if (runs.empty()) return;
    put(sink, "<path d=\"");
    int64_t pen_x = 0, pen_y = 0;
    bool first = true;
    for (const CellRun& run : runs) {
        const int64_t x = box.left + run.col * cell;
        const int64_t y = box.top + run.row * cell;
        put(sink, first ? "M" : "m");
        put_number(sink, first ? x : x - pen_x);
        put(sink, " ");
        put_number(sink, first ? y : y - pen_y);
        put(sink, "h");
        put_number(sink, run.length * cell);
        put(sink, "v");
        put_number(sink, cell);
        put(sink, "h-");
        put_number(sink, run.length * cell);
        put(sink, "z");
        pen_x = x;
        pen_y = y;
        first = false;
    }
    put(sink, "\"/>\n");
}

// A small arrow from the collision to its remainder, in the gap between,
// level with the middle of the smaller drawing.
void put_arrow(OutputSink* sink, const Card& card) {
    const int64_t from = card.collision.left + card.collision.width + 3;
    const int64_t to = card.remainder.left - 4;
    const int64_t y = card.collision.top +
                      std::min(card.collision.height, card.remainder.height) / 2;
    put(sink, "<path d=\"M");
    put_number(sink, from);
    put(sink, " ");
    put_number(sink, y);
    put(sink, "H");
    put_number(sink, to);
    put(sink, "m-4 -4l4 4l-4 4\"/>\n");
}

void put_caption(OutputSink* sink, const CaptionLines& caption, int64_t left, int64_t baseline) {
    put(sink, "<text x=\"");
    put_number(sink, left);
    put(sink, "\" y=\"");
    put_number(sink, baseline);
    put(sink, "\">");
    if (!caption.whole.empty()) {
        put(sink, "<title>");
        markup_put_escaped(sink, caption.whole);
        put(sink, "</title>");
    }
    for (size_t i = 0; i < caption.lines.size(); ++i) {
        if (i == 0) {
            markup_put_escaped(sink, caption.lines[i]);
            continue;
        }
        put(sink, "<tspan x=\"");
        put_number(sink, left);
        put(sink, "\" dy=\"");
        put_number(sink, LINE_HEIGHT);
        put(sink, "\">");
        markup_put_escaped(sink, caption.lines[i]);
        put(sink, "</tspan>");
    }
    put(sink, "</text>\n");
}

}  // namespace

void svg_write_grid(OutputSink* sink, const std::vector<GridBlock>& blocks, SvgSettings settings) {
    const int64_t cell = settings.cell;
    std::vector<Card> cards = make_cards(blocks, cell);

    // Columns are as wide as their widest drawings; a caption wraps to that,
    // and a caption line still wider (a long field, whole) widens it.
    std::vector<int64_t> column_width;
    for (const Card& card : cards) {
        if (card.column >= column_width.size()) column_width.resize(card.column + 1, CARD_MIN_WIDTH);
        column_width[card.column] = std::max(column_width[card.column], card.width);
    }
    std::vector<int64_t> row_height;
    for (size_t i = 0; i < cards.size(); ++i) {
        Card& card = cards[i];
        const size_t chars = static_cast<size_t>(column_width[card.column] / GLYPH_WIDTH);
        card.caption = caption_lines(blocks[i], chars);
        const int64_t text = static_cast<int64_t>(longest_line(card.caption)) * GLYPH_WIDTH;
        column_width[card.column] = std::max(column_width[card.column], text);
        if (card.row >= row_height.size()) row_height.resize(card.row + 1, 0);
        row_height[card.row] =
            std::max(row_height[card.row], card.drawing_height + caption_height(card.caption));
    }

    // Each column and row starts a whole number of cells from the margin.
    std::vector<int64_t> column_left(column_width.size(), MARGIN);
    for (size_t c = 1; c < column_width.size(); ++c) {
        column_left[c] = column_left[c - 1] + whole_cells(column_width[c - 1] + CARD_GAP, cell);
    }
    std::vector<int64_t> row_top(row_height.size(), MARGIN);
    for (size_t r = 1; r < row_height.size(); ++r) {
        row_top[r] = row_top[r - 1] + whole_cells(row_height[r - 1] + CARD_GAP, cell);
    }
    int64_t width = 2 * MARGIN, height = 2 * MARGIN;
    if (!cards.empty()) {
        width = column_left.back() + column_width.back() + MARGIN;
        height = row_top.back() + row_height.back() + MARGIN;
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        Card& card = cards[i];
        for (DrawBox* box : {&card.collision, &card.remainder}) {
            box->left += column_left[card.column];
            box->top += row_top[card.row];
        }
    }

    put_head(sink, width, height, settings.cell);
    put(sink, "<g fill=\"url(#dead)\" stroke=\"#555555\" stroke-width=\"1\">\n");
    for (size_t i = 0; i < cards.size(); ++i) {
        put_frame(sink, cards[i].collision);
        if (blocks[i].has_remainder) put_frame(sink, cards[i].remainder);
    }
    put(sink, "</g>\n<g fill=\"#1a1a1a\" shape-rendering=\"crispEdges\">\n");
    for (size_t i = 0; i < cards.size(); ++i) {
        put_cells(sink, blocks[i].runs, cards[i].collision, cell);
        if (blocks[i].has_remainder) put_cells(sink, blocks[i].remainder.runs, cards[i].remainder, cell);
    }
    put(sink, "</g>\n<g fill=\"none\" stroke=\"#555555\" stroke-width=\"1.5\">\n");
    for (size_t i = 0; i < cards.size(); ++i) {
        if (blocks[i].has_remainder) put_arrow(sink, cards[i]);
    }
    put(sink, "</g>\n<g font-family=\"monospace\" font-size=\"");
    put_number(sink, FONT_SIZE);
    put(sink, "\" fill=\"#000000\">\n");
    for (size_t i = 0; i < cards.size(); ++i) {
        const Card& card = cards[i];
        put_caption(sink, card.caption, card.collision.left,
                    card.collision.top + card.drawing_height + 2 + FONT_SIZE);
    }
    put(sink, "</g>\n</svg>\n");
}
