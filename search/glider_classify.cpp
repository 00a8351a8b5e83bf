#include "glider_classify.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "glider_collisions.h"
#include "live_cells.h"
#include "read_line.h"

namespace {

// The 8-connected parts of the cells.
std::vector<std::vector<LivePoint>> parts_of(const std::vector<LivePoint>& cells) {
    std::set<std::pair<int64_t, int64_t>> left;
    for (const LivePoint& c : cells) left.insert({c.x, c.y});
    std::vector<std::vector<LivePoint>> parts;
    while (!left.empty()) {
        std::vector<LivePoint> part;
        std::vector<std::pair<int64_t, int64_t>> todo{*left.begin()};
        left.erase(left.begin());
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            part.push_back({x, y});
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dx = -1; dx <= 1; ++dx) {
                    auto next = left.find({x + dx, y + dy});
                    if (next == left.end()) continue;
                    todo.push_back(*next);
                    left.erase(next);
                }
            }
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// Whether the line is an RLE header, "x = m, y = n[, rule = ...]".
bool is_rle_header(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != 'x') return false;
    at = line.find_first_not_of(" \t", at + 1);
    return at != std::string::npos && line[at] == '=';
}

// Whether the line holds only what an RLE body of two states may: run
// counts, b, o, $, ! and blanks.
bool is_rle_body_text(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) {
        return std::isdigit(c) != 0 || c == 'b' || c == 'o' || c == '$' || c == '!' || c == ' ' || c == '\t';
    });
}

// The RLE bodies of a collection file, read from its stream's lines, in
// order, when every line that is neither blank nor a "#" comment is an RLE
// body or header: a body a line where no header comes first, and after a
// header the body of that RLE document, on as many lines as it takes up to
// its "!". False, with *bodies empty, for any other file, and when the
// reading fails (the pattern reader, reading the file again, says why).
bool rle_collection(PatternStream* stream, std::vector<std::string>* bodies) {
    std::string line, document;
    bool in_document = false;
    bool collection = true;
    PatternError error;
    LineRead read = LINE_END;
    while (collection && (read = stream_line_next(stream, &error)) == LINE_READ) {
        line = stream->text;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' ||
            std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
            continue;
        }
        if (is_rle_header(line)) {
            if (in_document) bodies->push_back(document);
            document.clear();
            in_document = true;
            continue;
        }
        if (!is_rle_body_text(line)) {
            collection = false;
            break;
        }
        if (!in_document) {
            bodies->push_back(line);
            continue;
        }
        document += line;
        if (line.find('!') != std::string::npos) {
            bodies->push_back(document);
            document.clear();
            in_document = false;
        }
    }
    if (!collection || read == LINE_FAILED) {
        bodies->clear();
        return false;
    }
    if (in_document) bodies->push_back(document);
    return !bodies->empty();
}

// One answer line: the pattern's number, then the text.
void write_line(OutputSink* sink, int64_t number, const std::string& text) {
    sink_int(sink, number);
    sink_putc(sink, ' ');
    sink_puts(sink, text.c_str());
    sink_putc(sink, '\n');
}

}  // namespace

bool rle_body_cells(const std::string& line, std::vector<LivePoint>* cells) {
    cells->clear();
    int64_t x = 0, y = 0, count = 0;
    for (const char c : line) {
        if (c >= '0' && c <= '9') {
            count = std::min<int64_t>(count * 10 + (c - '0'), COORD_LIMIT);
            continue;
        }
        const int64_t run = count == 0 ? 1 : count;
        count = 0;
        if (c == 'b') {
            x += run;
        } else if (c == 'o') {
            // Far more than any collision of gliders: no list is read so.
            if (static_cast<int64_t>(cells->size()) + run > (int64_t{1} << 20) || x + run > COORD_LIMIT) return false;
            for (int64_t i = 0; i < run; ++i) cells->push_back({x++, y});
        } else if (c == '$') {
            y += run;
            x = 0;
        } else if (c == '!') {
            break;
        } else if (c != ' ' && c != '\t') {
            return false;
        }
    }
    // Positions a pattern file may hold, as the readers keep them.
    for (const LivePoint& c : *cells) {
        if (c.x > COORD_LIMIT || c.y > COORD_LIMIT) return false;
    }
    return !cells->empty();
}

std::string glider_classify_cells(const std::vector<LivePoint>& cells, int32_t depth) {
    GliderSet set;
    for (const std::vector<LivePoint>& part : parts_of(cells)) {
        Glider g;
        if (!glider_of_cells(part, &g)) return "refused: not gliders";
        set.push_back(g);
    }
    if (set.size() < 2) return "refused: not gliders";
    const int64_t first = glider_set_first_contact(set);
    if (first == CONTACT_NEVER) {
        return glider_set_from_afar(set, 0) ? "refused: no contact" : "refused: a glider not from afar";
    }
    if (!glider_set_from_afar(set, std::min<int64_t>(first, 0))) return "refused: a glider not from afar";
    if (first < 0) {
        // Gliders that touched before without a trace, as two passing each
        // other by: run on from that first contact, the gliders met must be
        // these, or what touched them there changed them.
        if (!glider_set_alone_at(set, 0, glider_set_state(set, first, 0))) return "refused: a glider not from afar";
    }
    GliderSet from_first;
    for (const Glider& g : set) from_first.push_back(glider_shifted(g, first));
    const std::string k = std::to_string(set.size());
    if (!glider_set_all_take_part(from_first, glider_take_part_horizon(depth))) {
        return "refused: fewer than " + k + " taking part";
    }
    return "key=" + collision_key_text(glider_form_key(glider_set_form(set))) + " gliders=" + k;
}

bool glider_classify_file(const SearchSettings& s, OutputSink* sink, PatternError* error) {
    PatternStream* stream = pattern_open(s.classify_file, error, s.notes, s.held);
    if (stream == nullptr) return false;
    std::vector<std::string> bodies;
    const bool collection = rle_collection(stream, &bodies);
    pattern_close(stream);
    if (collection) {
        std::vector<LivePoint> cells;
        int64_t number = 0;
        for (const std::string& body : bodies) {
            if (!rle_body_cells(body, &cells)) continue;
            write_line(sink, ++number, glider_classify_cells(cells, s.depth));
        }
        return true;
    }
    // Any other pattern file, read again from its start by its own reader.
    stream = pattern_open(s.classify_file, error, s.notes, s.held);
    if (stream == nullptr) return false;
    CellTable* table = new CellTable{};
    PatternRead read;
    std::vector<LivePoint> cells;
    int64_t number = 0;
    while ((read = pattern_next(stream, table->bucket, CELL_BUCKETS, error)) == PATTERN_GOT) {
        cells.clear();
        live_cells_append(1, table->bucket, CELL_BUCKETS, &cells);
        write_line(sink, ++number, glider_classify_cells(cells, s.depth));
    }
    pattern_close(stream);
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    return read != PATTERN_FAILED;
}
