// The fields of a quarrix report line that follow its collision pattern.
//
// A report line is "<collision> <remainder> <population> <class>" and then,
// by the options of the search, more fields: a census of what is left
// ("xq4_153*2+xs4_33", "empty"), "name=value" fields of -where and -key.
// The remainder is a pattern line, or "not_shown" when nothing periodic was
// left; the class is "(period,dx,dy)", "none", "other" or "remove_failed".
// Fields are split at every single space, so an empty field keeps the
// places of the others. Nothing here is cleaned: the fields are as read.
#pragma once

#include <string>
#include <vector>

struct ReportFields {
    std::string remainder;            // a pattern line of "*", "." and "!", or "not_shown"
    std::string population;           // decimal digits, after an optional "-"
    std::string outcome_class;        // as in the line
    std::string census;               // the field after the class when it holds no "=", else empty
    std::vector<std::string> further; // every field after the class, census included, empty ones too
};

// The fields of `rest`, a line's text after its first space, split at every
// single space: "a  b" gives "a", "", "b".
std::vector<std::string> report_split(const std::string& rest);

// Reads `rest` as a report line's fields into *fields: true when its first
// three fields are a remainder, a population and a class as above. False
// (and *fields unspecified) for any other text, a plain pattern line's
// empty rest included.
bool report_fields_read(const std::string& rest, ReportFields* fields);

// Whether `text` is a pattern line made only of "*", "." and "!", at least
// one of them.
bool report_is_pattern_text(const std::string& text);

// What a report line says came out: its census when it has one, else its
// class.
std::string report_outcome(const ReportFields& fields);
