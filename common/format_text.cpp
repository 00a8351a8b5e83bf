#include "format_text.h"

#include <cstdio>

// Measured first, then written whole: the arguments may be quoted at any
// length, and a fixed buffer would cut them.
std::string format_text(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int size = vsnprintf(nullptr, 0, format, args);
    std::string text;
    if (size > 0) {
        text.assign(static_cast<size_t>(size), '\0');
        vsnprintf(text.data(), text.size() + 1, format, again);
    } else {
        text = "an argument too long to quote";
    }
    va_end(again);
    return text;
}
