/*
 * Escapes text in one pass over its bytes, so the "&" of an entity just written is never escaped
 * again.
 */
#include "markup_text.h"

void markup_put_escaped(OutputSink* sink, const std::string& clean) {
    for (char c : clean) {
        switch (c) {
            case '&': sink_puts(sink, "&amp;"); break;
            case '<': sink_puts(sink, "&lt;"); break;
            case '>': sink_puts(sink, "&gt;"); break;
            case '"': sink_puts(sink, "&quot;"); break;
            case '\'': sink_puts(sink, "&apos;"); break;
            default: sink_putc(sink, c);
        }
    }
}
