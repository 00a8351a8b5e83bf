#include "layout.h"

namespace {

// Wrapping addition: past 2^32 lines a position could leave the 64-bit range,
// and signed overflow is undefined.
int64_t position_add(int64_t a, int32_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(int64_t{b}));
}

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
    return true;
}

void layout_print_block(FILE* out, const std::string& line, LayoutPosition at) {
    fprintf(out, "#P %lld %lld\n", static_cast<long long>(at.x), static_cast<long long>(at.y));
    // Over the string's whole size, not up to a NUL: a NUL is one more character.
    for (char c : line) {
        if (c == ' ') break;
        if (c == '!') {
            fputs(".\n", out);
        } else {
            putc(c, out);
        }
    }
    putc('\n', out);
}

LayoutPosition layout_advance(LayoutPosition at, LayoutSettings settings) {
    LayoutPosition next{position_add(at.x, settings.space), at.y};
    if (next.x >= settings.maxcol) {
        next.y = position_add(at.y, settings.space);
        next.x = 0;
    }
    return next;
}
