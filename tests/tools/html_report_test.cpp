/*
 * Checks the HTML report by writing it into a string and searching that for exact pieces of markup
 * and data. Input lines become blocks through blocks_of, and html_write_report sends the page
 * through a buffer sink. The tests cover the outcome summary, the result data embedded for the
 * script, the escaping of input text and the page's independence from outside resources. Since the
 * searches are literal, a change in attribute order or number format breaks them even if the page
 * looks the same.
 */
#include "html_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "grid_blocks.h"
#include "outcome_summary.h"
#include "report_page.h"

namespace {

// The sink writes into text, so text has to be declared before it and outlive it.
std::string report_of(const std::vector<std::string>& lines) {
    const std::vector<GridBlock> blocks = blocks_of(lines);
    std::string text;
    OutputSink sink = sink_to_buffer(&text);
    html_write_report(&sink, blocks);
    return text;
}

// The search resumes one character after each match, so overlapping matches count too.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HtmlReport, SummarisesTheOutcomesMostFrequentFirst) {
    const std::string page = report_of({"*! ! 0 (1,0,0)", "*! **!**! 4 (1,0,0) xs4_33",
                                        "*! **!**! 4 (1,0,0) xs4_33", "*! not_shown 7 other"});
    EXPECT_TRUE(has(page, "<p id=\"totals\">4 results, 3 outcomes</p>")) << page;
    // The share is of all results, the bar relative to the most frequent outcome: xs4_33 has 2 of
    // 4, so 50.0% and a full bar; (1,0,0) has 1 of 4, so 25.0% and a bar of 50.0%.
    const size_t first = page.find("data-outcome=\"0\" data-count=\"2\"><td class=\"outcome\">"
                                   "<a href=\"#outcome-0\">xs4_33</a></td><td class=\"count\">2</td>"
                                   "<td class=\"share\">50.0%</td><td class=\"bar\">"
                                   "<span style=\"width:100.0%\"></span>");
    const size_t second = page.find("<a href=\"#outcome-1\">(1,0,0)</a></td><td class=\"count\">1"
                                    "</td><td class=\"share\">25.0%</td><td class=\"bar\">"
                                    "<span style=\"width:50.0%\">");
    const size_t third = page.find("<a href=\"#outcome-2\">other</a>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(third, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

// The numbered last field makes 30 different outcomes. Five rows are marked as rest, which leaves
// 25 in view; a single outcome needs no button.
TEST(HtmlReport, FoldsALongSummaryBehindAButton) {
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) lines.push_back("*! ! 0 none c" + std::to_string(i));
    const std::string page = report_of(lines);
    EXPECT_EQ(count(page, "<tr class=\"rest\""), 5u);
    EXPECT_TRUE(has(page, ">Show all 30 outcomes</button>"));
    EXPECT_FALSE(has(report_of({"*!"}), "id=\"unfold\""));
}

// A result holds its number, its cells, its remainder or null, an index into the outcomes list and
// its caption. Rows are padded with dead cells to the box width, so ".*!" becomes ".*.!" in a box
// 3 wide. The last line has no report fields, so its index 2 leads to OUTCOME_NO_REPORT.
TEST(HtmlReport, HoldsEachResultAsData) {
    const std::string page =
        report_of({".*!..*!***! .**!*! 3 (1,0,0) a=1", "**!**! not_shown 4 none", "*.!"});
    // Rows as wide as the box; no remainder where the line has none.
    EXPECT_TRUE(has(page, "\n[1,\".*.!..*!***!\",\".**!*..!\",0,[\"pop 3\",\"(1,0,0)\",\"a=1\"]]"))
        << page;
    EXPECT_TRUE(has(page, "\n[2,\"**!**!\",null,1,[\"pop 4\",\"none\"]]"));
    EXPECT_TRUE(has(page, "\n[3,\"*.!\",null,2,[]]"));
    EXPECT_TRUE(has(page, "{\"outcomes\":[\"(1,0,0)\",\"none\",\"" + std::string(OUTCOME_NO_REPORT) + "\"]"));
}

TEST(HtmlReport, NoInputTextBecomesMarkup) {
    const std::string page =
        report_of({"*! ! 0 none <b>x</b>&\"' </script><script>alert(1)</script>"});
    // The page's own two scripts and nothing else.
    EXPECT_EQ(count(page, "<script"), 2u);
    EXPECT_EQ(count(page, "</script>"), 2u);
    EXPECT_TRUE(has(page, "\\u003cb\\u003ex\\u003c/b\\u003e\\u0026\\\"'"));
    EXPECT_TRUE(has(page, ">&lt;b&gt;x&lt;/b&gt;&amp;&quot;&apos;</a>"));
}

TEST(HtmlReport, IsWholeAndLoadsNothing) {
    for (const std::string& page : {report_of({}), report_of({"*! ! 0 none"})}) {
        // With start position 0, rfind can match only at the very beginning, so this is a prefix
        // test.
        EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
        EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
        EXPECT_FALSE(has(page, "src="));
        EXPECT_FALSE(has(page, "://"));
        EXPECT_FALSE(has(page, "<link"));
    }
    EXPECT_TRUE(has(report_of({}), "<p>No results.</p>"));
}

// An HTML parser ends a script element at the first closing tag, even inside a JavaScript string,
// and a style element likewise. The last check makes sure that the script text is not simply
// empty, which would pass the first.
TEST(HtmlReport, PageTextsCanStandInTheirElements) {
    EXPECT_EQ(std::strstr(REPORT_PAGE_JS, "</script"), nullptr);
    EXPECT_EQ(std::strstr(REPORT_PAGE_CSS, "</style"), nullptr);
    EXPECT_NE(std::strstr(REPORT_PAGE_JS, "IntersectionObserver"), nullptr);
}

}  // namespace
