#include "layout.h"

#include <algorithm>

namespace {

bool fits_int32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

bool layout_read_line(FILE* in, std::string* line) {
    // clear() keeps the capacity: after the first long line the rest of the
    // input is read without growing the buffer again.
    line->clear();
    int c = getc(in);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = getc(in)) {
        // A carriage return is no part of the line only when the newline
        // follows it; anywhere else, also at the very end of the input, it is
        // an ordinary character.
        if (c == '\r') {
            int after = getc(in);
            if (after == '\n') break;
            if (after != EOF) ungetc(after, in);
        }
        line->push_back(static_cast<char>(c));
    }
    // getc gives EOF for a failed read too; the part read before it is not a
    // line the input holds.
    return !ferror(in);
}

void layout_write_block(OutputSink* sink, const std::string& line, LayoutPosition at) {
    sink_puts(sink, "#P ");
    sink_int(sink, at.x);
    sink_putc(sink, ' ');
    sink_int(sink, at.y);
    sink_putc(sink, '\n');
    // Over the string's whole size, not up to a NUL: a NUL is one more
    // character. The characters between two "!" go out in one write.
    const size_t end = std::min(line.find(' '), line.size());
    size_t run = 0;
    for (size_t i = 0; i < end; ++i) {
        if (line[i] != '!') continue;
        sink_write(sink, line.data() + run, i - run);
        sink_puts(sink, ".\n");
        run = i + 1;
    }
    sink_write(sink, line.data() + run, end - run);
    sink_putc(sink, '\n');
}

bool layout_advance(LayoutPosition at, LayoutSettings settings, LayoutPosition* next) {
    // Sums of two 32-bit numbers are exact in 64 bits. The wrap test uses the
    // exact x, so a row still wraps when x + space alone is out of range: only
    // the position reached has to fit.
    int64_t x = int64_t{at.x} + settings.space;
    int64_t y = at.y;
    if (x >= settings.maxcol) {
        x = 0;
        y += settings.space;
    }
    if (!fits_int32(x) || !fits_int32(y)) return false;
    *next = LayoutPosition{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}
