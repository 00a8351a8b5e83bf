/*
 * Checks the SVG picture of a grid by searching the finished text for exact fragments. Blocks are
 * made by grid_block_read from pattern lines, so a change in that reader can fail these tests too.
 * svg_of draws them into a string, and the expected coordinates follow from a margin of 8 pixels
 * plus cell position times cell size.
 */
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

// The first setting is the pixels per cell, so cell column c is drawn at 8 + 4 * c when the grid
// starts at 0.
std::string svg_of(const std::vector<GridBlock>& blocks, SvgSettings settings = {4, 50}) {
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

TEST(SvgGrid, DrawsEachBlocksLiveCellsAsOnePath) {
    std::string svg = svg_of({read_block(".*!..*!***!", {0, 0}, 1),
                              read_block("**!**!", {50, 0}, 2), read_block("!", {100, 0}, 3)});
    // The glider at the margin, 4 pixels a cell: one subpath per run.
    EXPECT_NE(svg.find("<path d=\"M12 8h4v4h-4zm4 4h4v4h-4zm-8 4h12v4h-12z\"/>"),
              std::string::npos)
        << svg;
    // Column 50 lies at 8 + 50 * 4 = 208. After "z" the pen is back at the start of the run, so
    // "m0 4" moves just one row down.
    EXPECT_NE(svg.find("<path d=\"M208 8h8v4h-8zm0 4h8v4h-8z\"/>"), std::string::npos);
    // Two blocks with live cells, and the grid tile's own path.
    EXPECT_EQ(count(svg, "<path "), 3u);
    // Each block framed, the empty one as one cell.
    EXPECT_NE(svg.find("<rect x=\"7.5\" y=\"7.5\" width=\"13\" height=\"13\"/>"), std::string::npos);
    // Frames run half a pixel outside the cells: 8 + 100 * 4 - 0.5 = 407.5, and one cell of 4
    // pixels plus 1 makes 5.
    EXPECT_NE(svg.find("<rect x=\"407.5\" y=\"7.5\" width=\"5\" height=\"5\"/>"), std::string::npos);
    EXPECT_NE(svg.find(">#3</text>"), std::string::npos);
}

TEST(SvgGrid, SizesThePageFromTheGridsTopLeft) {
    // The block at -50, -50 sets the origin and lands on the margin, which pushes the first one to
    // 208, 208.
    std::string svg = svg_of({read_block("*!", {0, 0}, 1), read_block("*!", {-50, -50}, 2)});
    EXPECT_NE(svg.find("<path d=\"M208 208h4v4h-4z\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<path d=\"M8 8h4v4h-4z\"/>"), std::string::npos);
}

TEST(SvgGrid, EscapesCaptionText) {
    // The "&amp;" in the input is plain text, so its ampersand is escaped again.
    std::string svg = svg_of({read_block("*! <svg onload=\"x\">&amp;'", {0, 0}, 1)});
    EXPECT_NE(svg.find("&lt;svg onload=&quot;x&quot;&gt;&amp;amp;&apos;"), std::string::npos)
        << svg;
    EXPECT_EQ(count(svg, "<svg"), 1u);
    EXPECT_EQ(svg.find("onload=\""), std::string::npos);
}

TEST(SvgGrid, ShortensALongCaptionAndKeepsItWholeInTheTitle) {
    std::string census;
    for (int i = 0; i < 40; ++i) census += "xs4_33*" + std::to_string(i) + "+";
    std::string svg = svg_of({read_block("*! not_shown 9 other " + census, {0, 0}, 1)});
    // The first caption line sits outside any tspan, hence one fewer than the line limit.
    EXPECT_EQ(count(svg, "<tspan "), static_cast<size_t>(SVG_CAPTION_LINES - 1));
    EXPECT_NE(svg.find("<title>#1 pop 9 other " + census + "</title>"), std::string::npos);
    // The bytes are the UTF-8 ellipsis, which closes the last line shown.
    EXPECT_NE(svg.find("\xE2\x80\xA6</tspan>"), std::string::npos);
}

TEST(SvgGrid, ACutBlockSaysSo) {
    std::string svg = svg_of({read_block(std::string(8190, '*') + "!", {0, 0}, 1)}, {4, 3000});
    EXPECT_NE(svg.find(std::string(">#1 ") + BLOCK_CUT_NOTE + "</text>"), std::string::npos);
}

TEST(SvgGrid, AnEmptyGridIsAWholeDocument) {
    std::string svg = svg_of({});
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // Only the two margins remain: 8 + 8 = 16.
    EXPECT_NE(svg.find("width=\"16\" height=\"16\""), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
