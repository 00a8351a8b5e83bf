/*
 * Writes the whole page to the sink in one forward pass. html_write_report counts the outcomes
 * once and hands the same summary to the visible table and to the JSON data, so an outcome's row
 * number means the same in the table's attributes and links and in each result. Cell runs are
 * turned back into pattern text before they go out as JSON. Text from the input takes one of two
 * escapes, entities in the table and JSON escapes in the data, and both expect it to be clean
 * already.
 */
#include "html_report.h"

#include <string>

#include "caption.h"
#include "markup_text.h"
#include "outcome_summary.h"
#include "report_page.h"

namespace {

// Rows of the summary shown before its "Show all" button; the page folds
// the rest away, and without script shows them all.
constexpr size_t SUMMARY_ROWS_SHOWN = 25;

void put(OutputSink* sink, const char* text) { sink_puts(sink, text); }

void put_number(OutputSink* sink, uint64_t value) { sink_int(sink, static_cast<int64_t>(value)); }

// Clean text as a JSON string, quotes included. Clean text holds no control
// character and no U+2028 or U+2029; "<", ">" and "&" are escaped too, so
// that the text cannot close the <script> element that holds it.
void put_json(OutputSink* sink, const std::string& clean) {
    sink_putc(sink, '"');
    for (char c : clean) {
        switch (c) {
            case '"': put(sink, "\\\""); break;
            case '\\': put(sink, "\\\\"); break;
            case '<': put(sink, "\\u003c"); break;
            case '>': put(sink, "\\u003e"); break;
            case '&': put(sink, "\\u0026"); break;
            // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so none of them
            // matches a case and the character goes out whole.
            default: sink_putc(sink, c);
        }
    }
    sink_putc(sink, '"');
}

// The cells as a pattern line again, every row as wide as the box and
// closed by "!", so that the page draws the box the line gave.
std::string pattern_line(const PatternCells& cells) {
    std::string line;
    // Runs are used up once across all rows, which relies on their order by row and then by
    // column: a run out of order would stop the walk there, or make a gap negative and so a huge
    // size_t.
    size_t next = 0;
    for (int64_t row = 0; row < cells.height; ++row) {
        int64_t col = 0;
        for (; next < cells.runs.size() && cells.runs[next].row == row; ++next) {
            const CellRun& run = cells.runs[next];
            line.append(static_cast<size_t>(run.col - col), '.');
            line.append(static_cast<size_t>(run.length), '*');
            col = run.col + run.length;
        }
        // Fills the row up to the box: "*!.**" has width 3 and comes back as "*..!.**!". A row
        // without runs becomes all dots.
        line.append(static_cast<size_t>(cells.width - col), '.');
        line += '!';
    }
    return line;
}

PatternCells collision_cells(const GridBlock& block) {
    return PatternCells{block.width, block.height, block.runs};
}

// The share of `count` in `total` in tenths of a percent, rounded: "12.3%".
void put_share(OutputSink* sink, uint64_t count, uint64_t total) {
    // Adding half the divisor before dividing rounds to the nearest tenth: 1 of 3 gives 2003 / 6 =
    // 333, written "33.3%". `total` must not be 0. Each share is rounded alone, so three such
    // shares add up to 99.9%.
    const uint64_t tenths = (count * 2000 + total) / (2 * total);
    put_number(sink, tenths / 10);
    sink_putc(sink, '.');
    put_number(sink, tenths % 10);
    sink_putc(sink, '%');
}

void put_summary(OutputSink* sink, const OutcomeSummary& summary, uint64_t total) {
    put(sink, "<section id=\"summary\">\n<h2>Outcomes</h2>\n");
    // Leaving here without outcomes keeps front() below valid and both divisions free of a zero
    // divisor: an outcome has a count of at least 1, so `total` is then at least 1 too.
    if (summary.outcomes.empty()) {
        put(sink, "<p>No results.</p>\n</section>\n");
        return;
    }
    put(sink,
        "<table class=\"summary\">\n<thead><tr><th>Outcome</th><th>Results</th><th>Share</th>"
        "<th>Bar</th></tr></thead>\n<tbody>\n");
    const uint64_t most = summary.outcomes.front().count;
    for (size_t i = 0; i < summary.outcomes.size(); ++i) {
        const OutcomeCount& outcome = summary.outcomes[i];
        put(sink, i < SUMMARY_ROWS_SHOWN ? "<tr data-outcome=\"" : "<tr class=\"rest\" data-outcome=\"");
        put_number(sink, i);
        put(sink, "\" data-count=\"");
        put_number(sink, outcome.count);
        put(sink, "\"><td class=\"outcome\"><a href=\"#outcome-");
        put_number(sink, i);
        put(sink, "\">");
        markup_put_escaped(sink, outcome.label);
        put(sink, "</a></td><td class=\"count\">");
        put_number(sink, outcome.count);
        put(sink, "</td><td class=\"share\">");
        put_share(sink, outcome.count, total);
        put(sink, "</td><td class=\"bar\"><span style=\"width:");
        // Tenths of a percent of the largest count: the bar of the most
        // frequent outcome fills its cell.
        const uint64_t width = (outcome.count * 1000 + most / 2) / most;
        // With a largest count of 7, a count of 2 gives (2000 + 3) / 7 = 286, a width of 28.6%.
        put_number(sink, width / 10);
        sink_putc(sink, '.');
        put_number(sink, width % 10);
        put(sink, "%\"></span></td></tr>\n");
    }
    put(sink, "</tbody>\n</table>\n");
    if (summary.outcomes.size() > SUMMARY_ROWS_SHOWN) {
        // Hidden in the markup because the button does nothing without script; the rows it is for
        // are not hidden here.
        put(sink, "<button type=\"button\" id=\"unfold\" hidden>Show all ");
        put_number(sink, summary.outcomes.size());
        put(sink, " outcomes</button>\n");
    }
    put(sink, "</section>\n");
}

// Each result is an array read by position: input line number, collision, remainder or null,
// outcome row, caption units. A third input line "**!**" with no other fields, its outcome ranked
// first, becomes [3,"**!**!",null,0,[]]. A change of order here has to be matched by whatever
// reads the data.
void put_data(OutputSink* sink, const std::vector<GridBlock>& blocks, const OutcomeSummary& summary) {
    put(sink, "<script type=\"application/json\" id=\"data\">{\"outcomes\":[");
    for (size_t i = 0; i < summary.outcomes.size(); ++i) {
        if (i > 0) sink_putc(sink, ',');
        put_json(sink, summary.outcomes[i].label);
    }
    put(sink, "],\n\"results\":[");
    for (size_t i = 0; i < blocks.size(); ++i) {
        const GridBlock& block = blocks[i];
        put(sink, i == 0 ? "\n[" : ",\n[");
        put_number(sink, block.index);
        sink_putc(sink, ',');
        put_json(sink, pattern_line(collision_cells(block)));
        sink_putc(sink, ',');
        if (block.has_remainder) {
            put_json(sink, pattern_line(block.remainder));
        } else {
            put(sink, "null");
        }
        sink_putc(sink, ',');
        // of_block runs parallel to `blocks`, so the summary must come from these same blocks in
        // this same order.
        put_number(sink, summary.of_block[i]);
        put(sink, ",[");
        const std::vector<std::string>& units = block.caption;
        for (size_t u = 0; u < units.size(); ++u) {
            if (u > 0) sink_putc(sink, ',');
            put_json(sink, units[u]);
        }
        put(sink, "]]");
    }
    put(sink, "]}</script>\n");
}

}  // namespace

void html_write_report(OutputSink* sink, const std::vector<GridBlock>& blocks) {
    const OutcomeSummary summary = outcome_summary(blocks);
    put(sink,
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>tessary report: ");
    put_number(sink, blocks.size());
    put(sink, " results</title>\n<style>\n");
    put(sink, REPORT_PAGE_CSS);
    put(sink, "</style>\n</head>\n<body>\n<header><h1>Collision report</h1><p id=\"totals\">");
    put_number(sink, blocks.size());
    put(sink, blocks.size() == 1 ? " result, " : " results, ");
    put_number(sink, summary.outcomes.size());
    put(sink, summary.outcomes.size() == 1 ? " outcome" : " outcomes");
    put(sink,
        "</p><noscript>The grid and the stepper need JavaScript; the summary below does not.</noscript>"
        "</header>\n");
    put_summary(sink, summary, blocks.size());
    put(sink,
        "<section id=\"results\">\n<h2>Results</h2>\n<div class=\"controls\"><label>Outcome "
        "<select id=\"filter\"></select></label><span id=\"shown\"></span></div>\n"
        "<div id=\"grid\"></div>\n<div id=\"more\"></div>\n</section>\n"
        "<div id=\"player\" class=\"player\" hidden><div class=\"panel\" role=\"dialog\" "
        "aria-labelledby=\"player-title\">\n"
        "<div class=\"top\"><strong id=\"player-title\"></strong>"
        "<button type=\"button\" id=\"player-close\" aria-label=\"Close\">\xC3\x97</button></div>\n"
        "<canvas id=\"player-canvas\" width=\"640\" height=\"440\"></canvas>\n"
        "<div class=\"controls\"><button type=\"button\" id=\"player-play\">Play</button>"
        "<button type=\"button\" id=\"player-step\">Step</button>"
        "<button type=\"button\" id=\"player-reset\">Reset</button>"
        "<label>generations a frame <select id=\"player-speed\"><option>1</option>"
        "<option selected>2</option><option>8</option><option>32</option></select></label>"
        "<span>generation <output id=\"player-generation\">1</output></span>"
        "<span>population <output id=\"player-population\">0</output></span>"
        "<span id=\"player-settled\"></span></div>\n"
        "<p class=\"caption\" id=\"player-caption\"></p>\n</div></div>\n");
    // An inline script runs as soon as it is parsed, so the data and the elements it works on have
    // to stand before it.
    put_data(sink, blocks, summary);
    put(sink, "<script>\n");
    put(sink, REPORT_PAGE_JS);
    put(sink, "</script>\n</body>\n</html>\n");
}
