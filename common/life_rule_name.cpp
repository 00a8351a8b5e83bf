/*
 * Folds a rule name to lower case to match it against fixed spellings, and picks the refusal's
 * wording by retesting what precedes a colon.
 */
#include "life_rule_name.h"

namespace {

std::string lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        // Only ASCII letters change, whatever the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

bool rule_is_life(const std::string& rule) {
    const std::string r = lower(rule);
    return r == "b3/s23" || r == "s23/b3" || r == "23/3" || r == "life";
}

std::string rule_not_life_text(const std::string& rule) {
    const size_t colon = rule.find(':');
    // "23/3:T48" passes on its "23/3"; "B36/S23:T48" falls through to the general message.
    if (colon != std::string::npos && rule_is_life(rule.substr(0, colon))) {
        return "rule \"" + rule + "\" is Life on a bounded grid, not on the unbounded plane";
    }
    return "rule \"" + rule + "\" is not Life (B3/S23)";
}
