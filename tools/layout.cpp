#include "layout.h"

namespace {

// Wrapping addition: past 2^32 lines a position could leave the 64-bit range,
// and signed overflow is undefined.
int64_t position_add(int64_t a, int32_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(int64_t{b}));
}

}  // namespace

bool layout_read_line(FILE* in, LayoutLine* line) {
    line->length = 0;
    line->cut = false;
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
        // Past the buffer the rest of the line is read and dropped: the line
        // still ends at its own newline, and nothing is written beyond the
        // buffer.
        if (line->length < LAYOUT_LINE_SIZE - 1) {
            line->text[line->length++] = static_cast<char>(c);
        } else {
            line->cut = true;
        }
    }
    line->text[line->length] = '\0';
    return true;
}

void layout_print_block(FILE* out, const LayoutLine& line, LayoutPosition at) {
    fprintf(out, "#P %lld %lld\n", static_cast<long long>(at.x), static_cast<long long>(at.y));
    for (int i = 0; i < line.length && line.text[i] != ' '; ++i) {
        if (line.text[i] == '!') {
            fputs(".\n", out);
        } else {
            putc(line.text[i], out);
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
