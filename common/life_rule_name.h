// Which rule names of the community's pattern files name Life, B3/S23 on the
// unbounded plane: the rule every program of the suite evolves.
#pragma once

#include <string>

// Whether `rule` (blanks around it already cut off) names Life: "B3/S23",
// "S23/B3", "23/3" (survival before birth, as Life 1.05 and old RLE files
// write it) or "Life", in any mix of upper and lower case. A bounded-grid
// suffix such as ":T48,24" or ":P10,10" names another universe, one whose
// edges change what a pattern does, and is not Life here.
bool rule_is_life(const std::string& rule);

// The message of a rule that is not Life, naming the rule as the file
// writes it: "rule \"B36/S23\" is not Life (B3/S23)", or for a bounded grid
// "rule \"B3/S23:T48\" is Life on a bounded grid, not on the unbounded plane".
std::string rule_not_life_text(const std::string& rule);
