// printf's formatting into a string of any length, for messages that quote
// what the user typed.
#pragma once

#include <cstdarg>
#include <string>

// The text that vprintf would write for `format` and `args`, whole however
// long. A text too long for printf to measure (past INT_MAX bytes, which no
// real command line gives) comes back as "an argument too long to quote".
std::string format_text(const char* format, va_list args);
