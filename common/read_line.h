// What the reader of every format shares: the lines of the stream, handed out
// one by one with their numbers, the failure record of a bad line, and the
// placing of a live cell within the coordinate bound.
//
// The lines looked at while the format was chosen are handed out again first,
// with the numbers they have in the file, so that every reader sees the file
// from its first line on.
#pragma once

#include <cstdint>
#include <string>

#include "cell_table.h"
#include "pattern_read.h"

enum LineRead { LINE_READ, LINE_END, LINE_FAILED };

// Reads the next whole line into s->text, without its newline; the line
// count follows the newlines, NUL bytes or not. LINE_FAILED, with *error
// set, on a read error. A line the memory cannot hold stops the program
// with the out-of-memory line (fatal.h); it is never taken for the end.
LineRead stream_line_next(PatternStream* s, PatternError* error);

// Reads the next whole line of the file itself into s->text, past the lines
// kept for a second reading, and keeps it for that reading: the look-ahead
// that chooses the format. The line count does not move. False at the end of
// the file or on a read error, which the next stream_line_next then reports.
bool stream_line_look_ahead(PatternStream* s);

// Sets *error to a bad input at the stream's current line:
// "<path>:<line>: <what>". Returns false, so that a handler can end with it.
bool stream_bad_input(const PatternStream* s, const std::string& what, PatternError* error);

// Says the note "<path>:<line>: <what>" to the stream's notes, naming the
// given line of the stream's file.
void stream_note(const PatternStream* s, int64_t line, const std::string& what);

// The text of a coordinate beyond COORD_LIMIT.
std::string coord_out_of_range_text();

// Whether v lies within -COORD_LIMIT..COORD_LIMIT.
inline bool coord_in_range(int64_t v) {
    return v >= -COORD_LIMIT && v <= COORD_LIMIT;
}

// Makes (x, y) of layer 1 live with value 1; false, with *error naming the
// current line, when x or y lies beyond COORD_LIMIT.
bool stream_put_live(const PatternStream* s, int64_t x, int64_t y, Cell* table[], int n,
                     PatternError* error);

// A character for a message: "x" in double quotes when it prints, else
// "byte 0x1b", so that a message never carries control characters.
std::string quoted_char(char c);

// Whether the text holds nothing but blanks, tabs and carriage returns.
bool line_is_blank(const char* text);

// The length of the text without the blanks, tabs and carriage returns at its
// end: a line's meaning in the community formats, whose files come from every
// kind of editor.
size_t line_trimmed_length(const char* text);
