#include "caption.h"

#include <cstdint>

#include "report_fields.h"

namespace {

constexpr const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the well-formed UTF-8 character at text[at], or 0 when none starts
// there. The bounds of the second byte are the ones that rule out overlong
// forms, surrogates and values past U+10FFFF.
size_t utf8_size(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t size = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < size) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < size; ++i) {
        if (!is_continuation(byte(i))) return 0;
    }
    return size;
}

// Control characters; the line and paragraph separators U+2028 and U+2029,
// which some readers take for line breaks; and the two noncharacters U+FFFE
// and U+FFFF, which XML refuses even as references.
bool is_refused(const std::string& text, size_t at, size_t size) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (size == 1) return byte(0) < 0x20 || byte(0) == 0x7F;
    if (size == 2) return byte(0) == 0xC2 && byte(1) <= 0x9F;
    if (size == 3) {
        return (byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9)) ||
               (byte(0) == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE);
    }
    return false;
}

// Bytes of the first `count` characters of clean text from `at`.
size_t bytes_of_chars(const std::string& clean, size_t at, size_t count) {
    size_t end = at;
    for (size_t n = 0; n < count && end < clean.size(); ++n) {
        ++end;
        while (end < clean.size() && is_continuation(static_cast<unsigned char>(clean[end]))) {
            ++end;
        }
    }
    return end - at;
}

}  // namespace

std::vector<std::string> caption_units(const std::string& rest) {
    std::vector<std::string> units;
    if (rest.empty()) return units;
    ReportFields report;
    if (report_fields_read(rest, &report)) return caption_report_units(report);
    for (const std::string& field : report_split(rest)) {
        if (!field.empty()) units.push_back(caption_clean(field));
    }
    return units;
}

std::vector<std::string> caption_report_units(const ReportFields& report) {
    std::vector<std::string> units;
    units.push_back(caption_clean("pop " + report.population));
    units.push_back(caption_clean(report.outcome_class));
    for (const std::string& field : report.further) {
        if (!field.empty()) units.push_back(caption_clean(field));
    }
    return units;
}

std::string caption_clean(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t size = utf8_size(text, at);
        if (size == 0 || is_refused(text, at, size)) {
            clean += REPLACEMENT;
            // A bad byte is replaced alone: the bytes after it may start a
            // good character.
            at += size == 0 ? 1 : size;
        } else {
            clean.append(text, at, size);
            at += size;
        }
    }
    return clean;
}

size_t caption_length(const std::string& clean) {
    size_t count = 0;
    for (char c : clean) {
        if (!is_continuation(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

std::vector<std::string> caption_wrap(const std::vector<std::string>& units, size_t width) {
    if (width == 0) width = 1;
    std::vector<std::string> lines;
    size_t line_length = 0;  // characters of lines.back()
    for (const std::string& unit : units) {
        size_t length = caption_length(unit);
        if (!lines.empty() && line_length > 0 && line_length + 1 + length <= width) {
            lines.back() += ' ';
            lines.back() += unit;
            line_length += 1 + length;
            continue;
        }
        // A new line, and as many more as the unit needs.
        size_t at = 0, left = length;
        do {
            size_t take = left < width ? left : width;
            size_t bytes = bytes_of_chars(unit, at, take);
            lines.push_back(unit.substr(at, bytes));
            line_length = take;
            at += bytes;
            left -= take;
        } while (left > 0);
    }
    return lines;
}

std::vector<std::string> caption_wrap_fields(const std::vector<std::string>& units, size_t width) {
    std::vector<std::string> lines;
    size_t line_length = 0;  // characters of lines.back()
    // Puts `text` on the current line after `joint` when it fits there, on a
    // new line otherwise.
    const auto place = [&](const std::string& text, size_t length, const char* joint) {
        const size_t joint_length = joint[0] == '\0' ? 0 : 1;
        if (!lines.empty() && line_length + joint_length + length <= width) {
            lines.back() += joint;
            lines.back() += text;
            line_length += joint_length + length;
        } else {
            lines.push_back(text);
            line_length = length;
        }
    };
    for (const std::string& unit : units) {
        const size_t length = caption_length(unit);
        if (length <= width) {
            place(unit, length, " ");
            continue;
        }
        const char* joint = " ";
        for (size_t start = 0; start < unit.size();) {
            size_t plus = unit.find('+', start);
            size_t end = plus == std::string::npos ? unit.size() : plus + 1;
            const std::string piece = unit.substr(start, end - start);
            place(piece, caption_length(piece), joint);
            joint = "";
            start = end;
        }
    }
    return lines;
}
