/*
 * Checks and takes apart the text that follows a report line's collision pattern.
 * report_fields_read splits it at spaces, tests the first three fields by their spelling alone,
 * and only then moves the pieces into the caller's struct; numbers stay text and are not
 * converted. report_outcome works on a struct filled that way.
 */
#include "report_fields.h"

#include <iterator>
#include <utility>

namespace {

bool is_int_text(const std::string& text) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // Refuses both the empty text and a lone "-".
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// "(period,dx,dy)" with three integers, or one of the three class words.
bool is_class_text(const std::string& text) {
    if (text == "none" || text == "other" || text == "remove_failed") return true;
    // The shortest triple, "(0,0,0)", has 7 characters.
    if (text.size() < 7 || text.front() != '(' || text.back() != ')') return false;
    std::string inside = text.substr(1, text.size() - 2);
    size_t first = inside.find(',');
    if (first == std::string::npos) return false;
    size_t second = inside.find(',', first + 1);
    if (second == std::string::npos) return false;
    // "(4,1,1)" gives "4", "1" and "1". A fourth number needs no test of its own: "(4,1,1,2)"
    // leaves "1,2" as the last piece, and its comma is no digit.
    return is_int_text(inside.substr(0, first)) &&
           is_int_text(inside.substr(first + 1, second - first - 1)) &&
           is_int_text(inside.substr(second + 1));
}

}  // namespace

bool report_is_pattern_text(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c != '*' && c != '.' && c != '!') return false;
    }
    return true;
}

std::vector<std::string> report_split(const std::string& rest) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t space = rest.find(' ', start);
        if (space == std::string::npos) {
            // The last field is pushed even when empty, so the result has at least one field.
            fields.push_back(rest.substr(start));
            return fields;
        }
        fields.push_back(rest.substr(start, space - start));
        start = space + 1;
    }
}

bool report_fields_read(const std::string& rest, ReportFields* fields) {
    if (rest.empty()) return false;
    std::vector<std::string> split = report_split(rest);
    // The size test must come first, as it guards the three indexings after it.
    if (split.size() < 3 || !(split[0] == "not_shown" || report_is_pattern_text(split[0])) ||
        !is_int_text(split[1]) || !is_class_text(split[2])) {
        return false;
    }
    fields->remainder = std::move(split[0]);
    fields->population = std::move(split[1]);
    fields->outcome_class = std::move(split[2]);
    fields->further.assign(std::make_move_iterator(split.begin() + 3),
                           std::make_move_iterator(split.end()));
    // Cleared because the caller may reuse the struct. The census is copied, not moved, so that
    // further keeps it too.
    fields->census.clear();
    if (!fields->further.empty() && fields->further[0].find('=') == std::string::npos) {
        fields->census = fields->further[0];
    }
    return true;
}

std::string report_outcome(const ReportFields& fields) {
    return fields.census.empty() ? fields.outcome_class : fields.census;
}
