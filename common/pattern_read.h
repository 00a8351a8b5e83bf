// Reading pattern files: a file opened once, then its patterns one by one.
//
// The reader never prints and never ends the program: every failure comes
// back as a PatternError, and the program's main decides what to say and
// which exit status to give (pattern_error_exit does what every program of
// the suite does). How a file is read is chosen in one place, when it is
// opened (pattern_open): each format is one reader beside the others.
//
// The system's own format, a file of lines, each one of, in this order:
//   1. a pattern line, when it contains "!" anywhere: placed at (0, 0), it ends
//      the pattern;
//   2. a coordinate line, when it starts with two integers as "%d %d" reads
//      them (x, then y): that one cell is live;
//   3. a picture row, anything else (empty lines included): every "*" at
//      character position j is the live cell (j, r), where r counts the
//      picture rows read before it in the same pattern.
// Before all three, a line that starts with "#" is a comment, as in every
// Life format: it adds no cell and no row ("#N Block" headings, "#C" notes).
// Lines are read whole, however long; a line's text ends at its newline (a
// carriage return before it is a dead picture column like any other
// character) or at a NUL byte in it, whatever follows the NUL on that line
// being ignored (only past the file's start: see below). Cells named twice
// are simply live. The lines after the last pattern line form one more
// pattern if there is at least one that is not a comment.
//
// The community's formats, each a reader of its own: RLE (read_rle.h),
// plaintext (read_plaintext.h), Life 1.05 and Life 1.06 (read_life.h). A
// file of one of them holds one pattern; the call after it gives PATTERN_END.
// The format is told by the file's first line that is not blank (blanks, tabs
// and carriage returns only), in this order:
//   1. "#Life 1.05" or "#Life 1.06": that format;
//   2. a line that starts with "!Name:": plaintext;
//   3. RLE, when the first line that is neither blank nor a "#" line is an RLE
//      header ("x", then "=" after blanks or none);
//   4. else by the file's name, in any case: RLE when it ends in ".rle",
//      whose header is then missing, which is an error; plaintext when it
//      ends in ".cells";
//   5. else the system's own format, which reads the file exactly as it
//      always has: the lines looked at to choose come back to it unchanged.
// So a file of the own format that begins with "#N name" heading lines stays
// in the own format, unless an RLE header follows them.
//
// Before the format is chosen, the file's start (its lines up to the first
// PATTERN_TEXT_CHECK bytes or more) is looked at, and a file that is no text
// is refused: one compressed by gzip (its first bytes 1f 8b), and one whose
// start holds a NUL byte or mostly bytes that are not text (neither printing
// ASCII, blanks nor UTF-8).
//
// Notes. Some files read without failing, but not as their writer meant: a
// file that holds no pattern at all, a pattern of the own format that has
// text but no live cell (an RLE body without its header, an "O" picture
// without its "!Name:" line), an RLE body with characters that are not RLE.
// The reader reads them as always and says so in a note, one line
// "<path>:<line>: <what>" (or "<path>: <what>" for the whole file), handed to
// the process-wide note sink; it neither prints nor stops.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "cell_table.h"

// Coordinates read from a pattern file must lie within -COORD_LIMIT..COORD_LIMIT.
// No real pattern comes near; the margin to the 32-bit range leaves room for
// every offset, shift and tile coordinate the system derives from them.
inline constexpr int32_t COORD_LIMIT = 100000000;

// How many bytes of a file's start are looked at to tell whether it is text.
inline constexpr size_t PATTERN_TEXT_CHECK = 4096;

enum PatternFailure {
    PATTERN_NO_FAILURE,
    PATTERN_NO_FILE,    // no path was given: "No files given"
    PATTERN_CANT_OPEN,  // the file cannot be read: "Can't open <path>: <cause>"
    PATTERN_BAD_INPUT,  // the file's text is wrong: "<path>:<line>: <what>"
};

// What went wrong, for the caller to report. The message has no newline.
struct PatternError {
    PatternFailure failure = PATTERN_NO_FAILURE;
    std::string message;
};

// The formats a pattern file can be read in; chosen when the file is opened.
enum PatternFormat {
    FORMAT_LINES,      // the system's own: pattern lines, coordinate lines, picture rows
    FORMAT_RLE,        // run-length encoded, with an "x = m, y = n" header
    FORMAT_PLAINTEXT,  // ".cells": rows of "O" and "."
    FORMAT_LIFE_105,   // "#Life 1.05": "#P x y" blocks of "*" and "." rows
    FORMAT_LIFE_106,   // "#Life 1.06": one "x y" line per live cell
};

struct PatternNotes;
struct HeldFiles;

// An open pattern file between two calls of pattern_next. Made by
// pattern_open, freed by pattern_close, whatever pattern_next returned.
struct PatternStream {
    FILE* file = nullptr;
    const char* path = nullptr;  // the caller's name of the file, for messages; outlives the stream
    PatternFormat format = FORMAT_LINES;
    int64_t line = 0;       // number of the last line read, counting from 1
    char* text = nullptr;   // that line, NUL terminated, newline dropped; malloc'd
    size_t capacity = 0;    // bytes allocated at text
    // The lines of the file's start, read to choose the format and handed out
    // again, from ahead[ahead_next], before the file's next line; NUL bytes
    // kept, newlines dropped. Empty once all are handed out.
    std::vector<std::string> ahead;
    size_t ahead_next = 0;
    bool finished = false;  // a one-pattern format has given its pattern
    int64_t patterns = 0;   // patterns handed out so far
    bool said_empty = false;  // the note that the file holds no pattern was made
    PatternNotes* notes = nullptr;  // where the stream's notes go; null drops them
};

enum PatternRead {
    PATTERN_GOT,     // a pattern is in the table
    PATTERN_END,     // the file holds no further pattern; the table is empty
    PATTERN_FAILED,  // *error says why; the table is empty
};

// Opens `path` and chooses how it is read, from its first lines and its name
// as above. Null, with *error set, when path
// is null (PATTERN_NO_FILE), or the file cannot be opened or is a directory
// (PATTERN_CANT_OPEN, the cause as strerror gives it: "No such file or
// directory", "Is a directory"), or its start is no text (PATTERN_BAD_INPUT):
//   "<path>: the file is gzip-compressed; gunzip it first",
//   "<path>:<line>: a NUL byte: this is a binary file, not a pattern file",
//   "<path>: mostly bytes that are not text: this is a binary file, not a
//    pattern file" (on one line).
// Here and below, error is never null and is only written on failure. The
// stream's notes (pattern_next) go to `notes`; null drops them.
// A path `held` holds (held_files.h) is read from its held bytes.
PatternStream* pattern_open(const char* path, PatternError* error, PatternNotes* notes = nullptr,
                            const HeldFiles* held = nullptr);

// Empties the whole table (every layer), then reads the next pattern of the
// stream into layer 1, every cell with value 1. A coordinate beyond
// COORD_LIMIT, or a picture taller than COORD_LIMIT + 1 rows, fails with
// PATTERN_BAD_INPUT and a message naming the file and line:
//   "<path>:<line>: coordinate out of range; coordinates must lie between
//    -100000000 and 100000000" (on one line), or
//   "<path>:<line>: picture taller than 100000001 rows".
// A read error fails as PATTERN_BAD_INPUT with "<path>:<line>: read error:
// <cause>". The readers of the community's formats fail in the same way, with
// the messages their headers list. After PATTERN_END the next call gives
// PATTERN_END again. Notes, each made once a stream:
//   "<path>: no pattern in the file (it is empty)", or "... (only \"#\"
//    comment lines)", when the file ends before its first pattern;
//   "<path>:<line>: no live cell in this pattern; <cause>", for a pattern of
//    the own format whose lines, from <line> on, hold text but no "*", other
//    than a pattern line of "." and "!" alone (the empty pattern as written),
//    the cause one of: "it looks like an RLE body without its header
//    \"x = m, y = n\"", "it looks like an \"O\" picture without its
//    \"!Name:\" line", "live cells are \"*\"";
//   the note of read_rle.h.
PatternRead pattern_next(PatternStream* stream, Cell* table[], int n, PatternError* error);

// Closes the file and frees the stream; null is allowed.
void pattern_close(PatternStream* stream);

// Reads the first pattern of `path` into layer 1 of the table (empty when the
// file holds none): open, next, close. False with *error set, and the table
// empty, on failure. Notes go to `notes`, as with pattern_open.
bool pattern_read_first(const char* path, Cell* table[], int n, PatternError* error,
                        PatternNotes* notes = nullptr, const HeldFiles* held = nullptr);

// Where a program's reader notes go, kept by the program for its whole run
// and lent to every stream it opens: each distinct note is said once however
// often it is made (the searcher reads its second file again for every
// pattern of its first). Safe to use from several threads.
struct PatternNotes {
    std::mutex lock;
    std::set<std::string> said;               // the notes said so far
    std::vector<std::string>* kept = nullptr;  // when set, notes are kept here instead of said
};

// Says a note, without its line end, unless `notes` said it before: as
// "<program>: <note>" on standard error after flushing standard output (the
// results printed before stay ahead of it), or into notes->kept. Null drops
// it.
void pattern_notes_say(PatternNotes* notes, const std::string& note);

// What every program of the suite does with a reader's failure, after
// flushing standard output: "No files given" on standard error with status
// 2; "Can't open <path>: <cause>" on standard error with status 1; a bad
// input (or anything else) as "<program>: <message>" on standard error,
// status 1. Standard output holds results only.
[[noreturn]] void pattern_error_exit(const PatternError& error);
