// Captions: the words shown beside a block's picture, made from the fields
// that follow its pattern on the input line.
//
// A caption is a list of units, each shown whole on one line when it fits:
// "pop 7", "(2,0,-1)", a census "xs4_33+xq4_153*2", a "key=value" field. Every
// unit is clean text: valid UTF-8 holding no control character, so a writer
// may put it on one line of any text format once it has escaped what that
// format itself treats as markup.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The caption units of the fields after a line's pattern: `rest` is the text
// after the line's first space (empty when it has none). When the fields
// make a report line (a remainder that is a pattern line or "not_shown", a
// decimal population, and a class "(period,dx,dy)", "none", "other" or
// "remove_failed", each followed by one space or the end), the units are
// "pop N", the class, then every further non-empty field; the remainder is
// left out, being a picture rather than a caption. Any other text gives its
// non-empty space-separated fields as they are, made clean. Empty `rest`:
// no units.
std::vector<std::string> caption_units(const std::string& rest);

struct ReportFields;

// The same units for a line already read as a report line: "pop N", the
// class, then every further non-empty field.
std::vector<std::string> caption_report_units(const ReportFields& report);

// `text` made clean: every well-formed UTF-8 character that is not a control
// character (U+0000 to U+001F, U+007F to U+009F), a line or paragraph
// separator (U+2028, U+2029) or a noncharacter U+FFFE, U+FFFF is kept; each
// of those, and each byte that does not begin a well-formed character
// (overlong forms, surrogates and values past U+10FFFF included), becomes
// U+FFFD. Never longer than three times `text`.
std::string caption_clean(const std::string& text);

// Characters (code points) of clean text.
size_t caption_length(const std::string& clean);

// Lays clean units out as lines of at most `width` characters (at least 1
// is used): units in order, one space between units on a line, a unit that
// does not fit on the rest of a line starting the next one, and a unit
// longer than a whole line cut into pieces of `width` characters, never
// inside a UTF-8 character.
std::vector<std::string> caption_wrap(const std::vector<std::string>& units, size_t width);

// Lays clean units out as lines of at most `width` characters where it can,
// breaking no unit but after a "+" inside it (where a census joins its
// objects, so that no apgcode is ever cut): units in order, one space between
// units on a line, a unit that does not fit on the rest of a line starting
// the next one. A unit longer than a whole line is broken after as few of
// its "+" signs as it takes; a piece still longer than a line stands alone
// on its line, whole.
std::vector<std::string> caption_wrap_fields(const std::vector<std::string>& units, size_t width);
