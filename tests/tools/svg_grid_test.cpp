#include "svg_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

GridBlock read_block(const std::string& line, LayoutPosition at, uint64_t index) {
    GridBlock block;
    BlockError error{};
    // EXPECT does not stop the test, so a failed read still returns the block and the drawing
    // checks run on it.
    EXPECT_TRUE(grid_block_read(line, at, index, &block, &error)) << line;
    return block;
}

std::string svg_of(const std::vector<GridBlock>& blocks, SvgSettings settings = {4}) {
    std::string text;
    OutputSink sink = sink_to_buffer(&text);
    svg_write_grid(&sink, blocks, settings);
    return text;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(SvgGrid, DrawsEachBlocksLiveCellsAsOnePath) {
    std::string svg = svg_of({read_block(".*!..*!***!", {0, 0}, 1),
                              read_block("**!**!", {50, 0}, 2), read_block("!", {100, 0}, 3)});
    // The glider at the margin, 4 pixels a cell: one subpath per run.
    EXPECT_TRUE(has(svg, "<path d=\"M12 8h4v4h-4zm4 4h4v4h-4zm-8 4h12v4h-12z\"/>")) << svg;
    // The next column starts after the narrowest card's width and the gap,
    // rounded to whole cells: 8 + 180 + 16.
    EXPECT_TRUE(has(svg, "<path d=\"M204 8h8v4h-8zm0 4h8v4h-8z\"/>"));
    // Two blocks with live cells, and the grid tile's own path.
    EXPECT_EQ(count(svg, "<path "), 3u);
    // Each block framed, the empty one as one cell.
    EXPECT_TRUE(has(svg, "<rect x=\"7.5\" y=\"7.5\" width=\"13\" height=\"13\"/>"));
    EXPECT_TRUE(has(svg, "<rect x=\"399.5\" y=\"7.5\" width=\"5\" height=\"5\"/>"));
    EXPECT_TRUE(has(svg, ">#3</text>"));
}

TEST(SvgGrid, DrawsTheRemainderBesideTheCollision) {
    std::string svg = svg_of({read_block(".*!..*!***! **!**! 4 (1,0,0)", {0, 0}, 1)});
    EXPECT_TRUE(has(svg, "<path d=\"M12 8h4v4h-4zm4 4h4v4h-4zm-8 4h12v4h-12z\"/>")) << svg;
    // After the collision's 12 pixels and a 16-pixel gap with the arrow.
    EXPECT_TRUE(has(svg, "<rect x=\"35.5\" y=\"7.5\" width=\"9\" height=\"9\"/>"));
    EXPECT_TRUE(has(svg, "<path d=\"M36 8h8v4h-8zm0 4h8v4h-8z\"/>"));
    EXPECT_TRUE(has(svg, "<path d=\"M23 12H32m-4 -4l4 4l-4 4\"/>"));
    EXPECT_TRUE(has(svg, ">#1 pop 4 (1,0,0)</text>"));
}

TEST(SvgGrid, DrawsNoRemainderWhereTheLineHasNone) {
    for (const char* line : {".*!..*!***! not_shown 9 other", ".*!..*!***!", "*! x y z"}) {
        std::string svg = svg_of({read_block(line, {0, 0}, 1)});
        EXPECT_EQ(count(svg, "<rect x="), 1u) << line;
        EXPECT_FALSE(has(svg, "l4 4l-4 4")) << line;
    }
    // An empty remainder is drawn, as an empty cell.
    EXPECT_EQ(count(svg_of({read_block("*! ! 0 (1,0,0)", {0, 0}, 1)}), "<rect x="), 2u);
}

TEST(SvgGrid, PutsTheCaptionUnderTheTallerDrawing) {
    std::string svg = svg_of({read_block("*! *!*!*! 3 (2,0,0)", {0, 0}, 1)});
    // Three rows of 4 pixels from the margin, then the first baseline.
    EXPECT_TRUE(has(svg, "<text x=\"8\" y=\"32\">#1 pop 3 (2,0,0)</text>")) << svg;
}

TEST(SvgGrid, LaysCardsOutInTheRowsOfTheLayout) {
    std::string svg = svg_of({read_block("*!", {0, 0}, 1), read_block("*!", {50, 0}, 2),
                              read_block("*!", {0, 50}, 3)});
    EXPECT_TRUE(has(svg, "<rect x=\"203.5\" y=\"7.5\"")) << svg;
    // Under the first row: its drawing, its caption and the gap, in whole cells.
    EXPECT_TRUE(has(svg, "<rect x=\"7.5\" y=\"43.5\""));
    EXPECT_EQ(count(svg, "<rect x=\"7.5\""), 2u);
}

TEST(SvgGrid, AWideCardWidensItsColumn) {
    std::string svg = svg_of({read_block(std::string(60, '*') + "!", {0, 0}, 1),
                              read_block("*!", {50, 0}, 2), read_block("*!", {0, 50}, 3),
                              read_block("*!", {50, 50}, 4)});
    // 8 + 240 + 16 for both rows.
    EXPECT_EQ(count(svg, "<rect x=\"263.5\""), 2u) << svg;
}

TEST(SvgGrid, WrapsACensusOnlyBetweenItsObjects) {
    const std::vector<std::string> codes{"xq4_153*2", "xs5_253", "xs4_33*12", "xs6_696*3",
                                         "xp2_7*4",   "xs7_2596", "xs6_356",  "xs8_6996*2"};
    std::string census;
    for (const std::string& code : codes) census += (census.empty() ? "" : "+") + code;
    std::string svg = svg_of({read_block("*! not_shown 9 other " + census + " a=1 b=2", {0, 0}, 1)});
    EXPECT_GE(count(svg, "<tspan "), 1u) << svg;
    for (const std::string& code : codes) EXPECT_TRUE(has(svg, code)) << code << "\n" << svg;
}

TEST(SvgGrid, EscapesCaptionText) {
    std::string svg = svg_of({read_block("*! <svg onload=\"x\">&amp;'", {0, 0}, 1)});
    EXPECT_TRUE(has(svg, "&lt;svg onload=&quot;x&quot;&gt;&amp;amp;&apos;")) << svg;
    EXPECT_EQ(count(svg, "<svg"), 1u);
    EXPECT_FALSE(has(svg, "onload=\""));
}

TEST(SvgGrid, ShortensALongCaptionAndKeepsItWholeInTheTitle) {
    std::string fields;
    for (int i = 0; i < 40; ++i) fields += " f" + std::to_string(i) + "=xs4_33";
    std::string svg = svg_of({read_block("*! not_shown 9 other" + fields, {0, 0}, 1)});
    EXPECT_EQ(count(svg, "<tspan "), static_cast<size_t>(SVG_CAPTION_LINES - 1));
    EXPECT_TRUE(has(svg, "<title>#1 pop 9 other" + fields + "</title>"));
    EXPECT_TRUE(has(svg, "\xE2\x80\xA6</tspan>"));
}

// Lines are whole: a block past 8190 cells, where quarrix used to cut lines,
// has its number alone for a caption, and every cell.
TEST(SvgGrid, ALongBlockHasNoNote) {
    std::string svg = svg_of({read_block(std::string(8190, '*') + "!", {0, 0}, 1)});
    EXPECT_TRUE(has(svg, ">#1</text>"));
}

TEST(SvgGrid, AnEmptyGridIsAWholeDocument) {
    std::string svg = svg_of({});
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(has(svg, "width=\"16\" height=\"16\""));
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
