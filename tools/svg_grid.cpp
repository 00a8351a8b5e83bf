#include "svg_grid.h"

#include <algorithm>
#include <string>

#include "caption.h"

namespace {

constexpr int64_t MARGIN = 8;        // pixels of page around the grid
constexpr int64_t FONT_SIZE = 10;    // caption pixels
constexpr int64_t LINE_HEIGHT = 12;  // from one caption baseline to the next
constexpr int64_t GLYPH_WIDTH = 6;    // advance of a 10 px monospace character, rounded up
constexpr int64_t CAPTION_GAP = 4;   // pixels kept free between captions side by side
constexpr size_t CAPTION_MIN_CHARS = 8;
constexpr int32_t GRID_MIN_CELL = 3;  // below this, grid lines would hide the cells
constexpr const char ELLIPSIS[] = "\xE2\x80\xA6";

// Where a block is drawn, in pixels of the document.
struct BlockBox {
    int64_t left, top;       // the block's top-left cell
    int64_t width, height;   // of the framed box, at least one cell each way
};

// The caption as it is drawn: its lines, and when some did not fit, the whole
// text for the <title>.
struct CaptionLines {
    std::vector<std::string> lines;
    std::string whole;  // empty when every line is drawn
};

void put(OutputSink* sink, const char* text) { sink_puts(sink, text); }

void put_number(OutputSink* sink, int64_t value) { sink_int(sink, value); }

// Clean text with the five characters XML gives a meaning escaped: in element
// text and in attribute values alike, nothing read can open a tag, end an
// attribute or start an entity.
void put_escaped(OutputSink* sink, const std::string& clean) {
    for (char c : clean) {
        switch (c) {
            case '&': put(sink, "&amp;"); break;
            case '<': put(sink, "&lt;"); break;
            case '>': put(sink, "&gt;"); break;
            case '"': put(sink, "&quot;"); break;
            case '\'': put(sink, "&apos;"); break;
            default: sink_putc(sink, c);
        }
    }
}

BlockBox block_box(const GridBlock& block, LayoutPosition origin, int64_t cell) {
    return BlockBox{MARGIN + (int64_t{block.at.x} - origin.x) * cell,
                    MARGIN + (int64_t{block.at.y} - origin.y) * cell,
                    std::max<int64_t>(block.width, 1) * cell,
                    std::max<int64_t>(block.height, 1) * cell};
}

// Characters of a caption line: as many as fit in the column of blocks, less
// a gap, so that neighbouring captions stay apart. Without a positive spacing
// blocks have no column, and the block's own width is used.
size_t caption_chars(const BlockBox& box, SvgSettings settings) {
    int64_t column = settings.space > 0 ? int64_t{settings.space} * settings.cell : box.width;
    int64_t chars = (column - CAPTION_GAP) / GLYPH_WIDTH;
    return chars < static_cast<int64_t>(CAPTION_MIN_CHARS) ? CAPTION_MIN_CHARS
                                                           : static_cast<size_t>(chars);
}

CaptionLines caption_lines(const GridBlock& block, size_t chars) {
    // Appended rather than "#" + ...: g++ 12 warns wrongly (-Wrestrict) on that sum.
    std::string number = "#";
    number += std::to_string(block.index);
    std::vector<std::string> units{number};
    units.insert(units.end(), block.caption.begin(), block.caption.end());
    if (block.cut) units.push_back(BLOCK_CUT_NOTE);
    CaptionLines caption{caption_wrap(units, chars), ""};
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

// The first caption baseline: one text height under the frame.
int64_t caption_top(const BlockBox& box) { return box.top + box.height + 2 + FONT_SIZE; }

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
void put_frame(OutputSink* sink, const BlockBox& box) {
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
void put_cells(OutputSink* sink, const GridBlock& block, const BlockBox& box, int64_t cell) {
    if (block.runs.empty()) return;
    put(sink, "<path d=\"");
    int64_t pen_x = 0, pen_y = 0;
    bool first = true;
    for (const CellRun& run : block.runs) {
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

void put_caption(OutputSink* sink, const CaptionLines& caption, const BlockBox& box) {
    put(sink, "<text x=\"");
    put_number(sink, box.left);
    put(sink, "\" y=\"");
    put_number(sink, caption_top(box));
    put(sink, "\">");
    if (!caption.whole.empty()) {
        put(sink, "<title>");
        put_escaped(sink, caption.whole);
        put(sink, "</title>");
    }
    for (size_t i = 0; i < caption.lines.size(); ++i) {
        if (i == 0) {
            put_escaped(sink, caption.lines[i]);
            continue;
        }
        put(sink, "<tspan x=\"");
        put_number(sink, box.left);
        put(sink, "\" dy=\"");
        put_number(sink, LINE_HEIGHT);
        put(sink, "\">");
        put_escaped(sink, caption.lines[i]);
        put(sink, "</tspan>");
    }
    put(sink, "</text>\n");
}

}  // namespace

void svg_write_grid(OutputSink* sink, const std::vector<GridBlock>& blocks, SvgSettings settings) {
    const LayoutPosition origin = grid_origin(blocks);
    const int64_t cell = settings.cell;

    // The page must hold every frame and every caption, so both are laid out
    // before the first element is written.
    std::vector<BlockBox> boxes;
    std::vector<CaptionLines> captions;
    boxes.reserve(blocks.size());
    captions.reserve(blocks.size());
    int64_t width = 2 * MARGIN, height = 2 * MARGIN;
    for (const GridBlock& block : blocks) {
        const BlockBox box = block_box(block, origin, cell);
        CaptionLines caption = caption_lines(block, caption_chars(box, settings));
        const int64_t text_right =
            box.left + static_cast<int64_t>(longest_line(caption)) * GLYPH_WIDTH;
        width = std::max(width, std::max(box.left + box.width + 1, text_right) + MARGIN);
        const int64_t text_bottom =
            caption_top(box) + static_cast<int64_t>(caption.lines.size() - 1) * LINE_HEIGHT + 3;
        height = std::max(height, text_bottom + MARGIN);
        boxes.push_back(box);
        captions.push_back(std::move(caption));
    }

    put_head(sink, width, height, settings.cell);
    put(sink, "<g fill=\"url(#dead)\" stroke=\"#555555\" stroke-width=\"1\">\n");
    for (const BlockBox& box : boxes) put_frame(sink, box);
    put(sink, "</g>\n<g fill=\"#1a1a1a\" shape-rendering=\"crispEdges\">\n");
    for (size_t i = 0; i < blocks.size(); ++i) put_cells(sink, blocks[i], boxes[i], cell);
    put(sink, "</g>\n<g font-family=\"monospace\" font-size=\"");
    put_number(sink, FONT_SIZE);
    put(sink, "\" fill=\"#000000\">\n");
    for (size_t i = 0; i < blocks.size(); ++i) put_caption(sink, captions[i], boxes[i]);
    put(sink, "</g>\n</svg>\n");
}
