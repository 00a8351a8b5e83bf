#include "pattern_read.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "decimal_scan.h"
#include "fatal.h"
#include "held_files.h"
#include "read_life.h"
#include "read_line.h"
#include "read_plaintext.h"
#include "read_rle.h"

namespace {

// ---- the lines format ----

// What one piece of a line is, decided in this order.
enum PieceKind {
    PIECE_PATTERN_LINE,  // holds a "!"
    PIECE_COORDINATES,   // starts with two integers
    PIECE_PICTURE_ROW,   // anything else
};

struct Piece {
    PieceKind kind;
    DecimalScan x, y;  // the two numbers of PIECE_COORDINATES; unset for the other kinds
};

// The two numbers are taken as "%d %d" would convert them: the space in that
// format matches any run of white space, also none ("3-4"). Numbers beyond
// 32 bits still make a coordinate line, one that is refused later, because
// "%d" would have converted them too.
Piece classify_piece(const char* text) {
    Piece piece{PIECE_PICTURE_ROW, {}, {}};
    if (strchr(text, '!') != nullptr) {
        piece.kind = PIECE_PATTERN_LINE;
        return piece;
    }
    piece.x = scan_decimal(text);
    if (piece.x.status == DECIMAL_NONE) return piece;
    piece.y = scan_decimal(piece.x.end);
    if (piece.y.status == DECIMAL_NONE) return piece;
    piece.kind = PIECE_COORDINATES;
    return piece;
}

void put_live(int32_t x, int32_t y, Cell* table[], int n) {
    cell_put(x, y, 1, 1, table, n);
}

// A pattern line placed at (0, 0): "!" ends a row, "*" is a live cell, every
// other character is one dead column. The text ends at the first space.
// Whether it held a live cell.
bool read_pattern_line(const char* text, Cell* table[], int n) {
    int32_t x = 0;
    int32_t y = 0;
    bool live = false;
    for (const char* p = text; *p != '\0' && *p != ' '; ++p) {
        if (*p == '!') {
            ++y;
            x = 0;
        } else {
            if (*p == '*') {
                put_live(x, y, table, n);
                live = true;
            }
            ++x;
        }
    }
    return live;
}

// One live cell; false when a number lies beyond COORD_LIMIT.
bool read_coordinate_line(const Piece& piece, const PatternStream* s, Cell* table[], int n,
                          PatternError* error) {
    auto in_range = [](const DecimalScan& d) {
        return d.status == DECIMAL_OK && d.value >= -COORD_LIMIT && d.value <= COORD_LIMIT;
    };
    if (!in_range(piece.x) || !in_range(piece.y)) {
        return stream_bad_input(s, coord_out_of_range_text(), error);
    }
    put_live(piece.x.value, piece.y.value, table, n);
    return true;
}

// Row *row of the picture, then *row counts it; *live is set when the row
// holds a live cell. False when the picture already has COORD_LIMIT + 1
// rows, the most whose row numbers stay in range.
bool read_picture_row(const char* text, int32_t* row, bool* live, const PatternStream* s,
                      Cell* table[], int n, PatternError* error) {
    if (*row > COORD_LIMIT) {
        return stream_bad_input(
            s, "picture taller than " + std::to_string(COORD_LIMIT + 1) + " rows", error);
    }
    for (int32_t j = 0; text[j] != '\0'; ++j) {
        if (text[j] == '*') {
            put_live(j, *row, table, n);
            *live = true;
        }
    }
    ++*row;
    return true;
}

// What the lines of one pattern hold, gathered until its first live cell: a
// pattern that ends without one is noted, with the format its text looks like.
struct PatternClues {
    int64_t first_line = 0;    // the number of the pattern's first line; 0 before it
    int64_t lines = 0;         // lines of the pattern, comments aside
    bool live = false;         // a live cell was placed
    bool dots_and_bangs = true;  // the text before each first space is "." and "!" alone
    bool rle_alphabet = true;  // only run counts, "b", "o", "$", "!" and blanks
    bool o_alphabet = true;    // only "O", "." and blanks
    bool has_rle_live = false;  // an "o" was met
    bool has_o_live = false;   // an "O" was met
};

void clues_add(PatternClues* clues, const char* text, int64_t line) {
    if (clues->lines++ == 0) clues->first_line = line;
    bool before_space = true;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        const bool blank = c == ' ' || c == '\t' || c == '\r';
        if (c == ' ') before_space = false;
        if (before_space && c != '.' && c != '!') clues->dots_and_bangs = false;
        if (!blank && !(c >= '0' && c <= '9') && c != 'b' && c != 'o' && c != '$' && c != '!') {
            clues->rle_alphabet = false;
        }
        if (!blank && c != 'O' && c != '.') clues->o_alphabet = false;
        clues->has_rle_live = clues->has_rle_live || c == 'o';
        clues->has_o_live = clues->has_o_live || c == 'O';
    }
}

// The note on a pattern that ended without a live cell, unless it was
// written as the empty pattern: one pattern line of "." and "!" alone.
void note_no_live_cell(const PatternStream* s, const PatternClues& clues, bool ended_by_line) {
    if (clues.live || (clues.lines == 1 && ended_by_line && clues.dots_and_bangs)) return;
    const char* cause = "live cells are \"*\"";
    if (clues.o_alphabet && clues.has_o_live) {
        cause = "it looks like an \"O\" picture without its \"!Name:\" line";
    } else if (clues.rle_alphabet && clues.has_rle_live) {
        cause = "it looks like an RLE body without its header \"x = m, y = n\"";
    }
    stream_note(s, clues.first_line, std::string("no live cell in this pattern; ") + cause);
}

// The reader of FORMAT_LINES, into a table already empty.
PatternRead read_lines(PatternStream* s, Cell* table[], int n, PatternError* error) {
    int32_t row = 0;  // picture rows read so far in this pattern
    PatternClues clues;
    LineRead line = stream_line_next(s, error);
    for (; line == LINE_READ; line = stream_line_next(s, error)) {
        const char* piece = s->text;
        if (piece[0] == '#') continue;
        // The lines after the first live cell cannot make the note.
        if (!clues.live) {
            clues_add(&clues, piece, s->line);
        } else {
            ++clues.lines;
        }
        const Piece p = classify_piece(piece);
        bool ok = true;
        switch (p.kind) {
            case PIECE_PATTERN_LINE:
                if (read_pattern_line(piece, table, n)) clues.live = true;
                note_no_live_cell(s, clues, true);
                return PATTERN_GOT;
            case PIECE_COORDINATES:
                ok = read_coordinate_line(p, s, table, n, error);
                clues.live = true;
                break;
            case PIECE_PICTURE_ROW:
                ok = read_picture_row(piece, &row, &clues.live, s, table, n, error);
                break;
        }
        if (!ok) return PATTERN_FAILED;
    }
    if (line == LINE_FAILED) return PATTERN_FAILED;
    // Comments alone make no pattern.
    if (clues.lines == 0) return PATTERN_END;
    // End of file after at least one line: this was the last pattern, and
    // the next call meets the end at once.
    note_no_live_cell(s, clues, false);
    return PATTERN_GOT;
}

// ---- choosing the format ----

bool ends_with_nocase(const char* text, const char* suffix) {
    const size_t t = strlen(text);
    const size_t n = strlen(suffix);
    return t >= n && strcasecmp(text + t - n, suffix) == 0;
}

// The one place that decides how a file is read, from the lines of its start
// and its name (the order is the header's). Every line looked at is kept in
// the stream, so the chosen reader reads the file from its first line. A file
// of the own format is mostly decided by its first line, so the searcher,
// which opens its second file again for every pattern of its first, pays one
// line copied.
PatternFormat choose_format(PatternStream* s) {
    bool seen_first = false;  // the first line that is not blank was looked at
    // The lines of the start looked at already come first.
    for (size_t i = 0; i < s->ahead.size() || stream_line_look_ahead(s); ++i) {
        const char* text = s->ahead[i].c_str();
        if (line_is_blank(text)) continue;
        if (!seen_first) {
            seen_first = true;
            if (life_105_is_header(text)) return FORMAT_LIFE_105;
            if (life_106_is_header(text)) return FORMAT_LIFE_106;
            if (strncmp(text, "!Name:", 6) == 0) return FORMAT_PLAINTEXT;
        }
        if (text[0] == '#') continue;
        if (rle_is_header(text)) return FORMAT_RLE;
        break;
    }
    if (ends_with_nocase(s->path, ".rle")) return FORMAT_RLE;
    if (ends_with_nocase(s->path, ".cells")) return FORMAT_PLAINTEXT;
    return FORMAT_LINES;
}

// ---- telling text from what is not ----

// The bytes of text that do not count against a file: printing ASCII, the
// blanks and the line-end characters of any editor.
bool is_text_byte(unsigned char c) {
    return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// How many bytes of the line are not text: neither text bytes nor parts of
// whole UTF-8 sequences.
size_t count_non_text(const std::string& line) {
    size_t count = 0;
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        size_t follow = 0;  // the continuation bytes the lead byte c wants
        if (c >= 0xc2 && c <= 0xdf) follow = 1;
        else if (c >= 0xe0 && c <= 0xef) follow = 2;
        else if (c >= 0xf0 && c <= 0xf4) follow = 3;
        if (follow == 0) {
            if (!is_text_byte(c)) ++count;
            ++i;
            continue;
        }
        size_t k = 1;
        while (k <= follow && i + k < line.size() &&
               (static_cast<unsigned char>(line[i + k]) & 0xc0) == 0x80) {
            ++k;
        }
        if (k <= follow) {
            ++count;  // a lead byte without its sequence
            ++i;
        } else {
            i += k;
        }
    }
    return count;
}

// Looks at the file's start, kept for the readers, and refuses a file that
// is no text; false with *error set then.
bool check_text(PatternStream* s, PatternError* error) {
    size_t bytes = 0;
    while (bytes < PATTERN_TEXT_CHECK && stream_line_look_ahead(s)) {
        bytes += s->ahead.back().size() + 1;
    }
    if (s->ahead.empty()) return true;
    const std::string& first = s->ahead[0];
    if (first.size() >= 2 && first[0] == '\x1f' && first[1] == '\x8b') {
        *error = {PATTERN_BAD_INPUT,
                  std::string(s->path) + ": the file is gzip-compressed; gunzip it first"};
        return false;
    }
    size_t non_text = 0;
    for (size_t i = 0; i < s->ahead.size(); ++i) {
        if (s->ahead[i].find('\0') != std::string::npos) {
            *error = {PATTERN_BAD_INPUT, std::string(s->path) + ":" + std::to_string(i + 1) +
                                             ": a NUL byte: this is a binary file, not a pattern file"};
            return false;
        }
        non_text += count_non_text(s->ahead[i]);
    }
    if (2 * non_text > bytes) {
        *error = {PATTERN_BAD_INPUT,
                  std::string(s->path) +
                      ": mostly bytes that are not text: this is a binary file, not a pattern file"};
        return false;
    }
    return true;
}

}  // namespace

PatternStream* pattern_open(const char* path, PatternError* error, PatternNotes* notes, const HeldFiles* held) {
    if (path == nullptr) {
        *error = {PATTERN_NO_FILE, "No files given"};
        return nullptr;
    }
    FILE* file = held_file_open(held, path);
    if (file == nullptr) {
        *error = {PATTERN_CANT_OPEN, std::string("Can't open ") + path + ": " + strerror(errno)};
        return nullptr;
    }
    // A directory opens, and would read as an empty pattern.
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        fclose(file);
        *error = {PATTERN_CANT_OPEN, std::string("Can't open ") + path + ": " + strerror(EISDIR)};
        return nullptr;
    }
    PatternStream* stream = new PatternStream;
    stream->file = file;
    stream->path = path;
    stream->notes = notes;
    if (!check_text(stream, error)) {
        pattern_close(stream);
        return nullptr;
    }
    stream->format = choose_format(stream);
    return stream;
}

PatternRead pattern_next(PatternStream* stream, Cell* table[], int n, PatternError* error) {
    cells_clear(LAYER_ALL, table, n);
    if (stream->finished) return PATTERN_END;
    PatternRead read = PATTERN_FAILED;
    switch (stream->format) {
        case FORMAT_LINES:
            read = read_lines(stream, table, n, error);
            break;
        case FORMAT_RLE:
            read = read_rle(stream, table, n, error);
            stream->finished = true;
            break;
        case FORMAT_PLAINTEXT:
            read = read_plaintext(stream, table, n, error);
            stream->finished = true;
            break;
        case FORMAT_LIFE_105:
            read = read_life_105(stream, table, n, error);
            stream->finished = true;
            break;
        case FORMAT_LIFE_106:
            read = read_life_106(stream, table, n, error);
            stream->finished = true;
            break;
    }
    // A reader that failed may have placed some cells already; they go, so
    // that no caller mistakes them for a pattern.
    if (read == PATTERN_FAILED) {
        cells_clear(LAYER_ALL, table, n);
        return read;
    }
    if (!stream->said_empty && (stream->line == 0 || (read == PATTERN_END && stream->patterns == 0))) {
        stream->said_empty = true;
        pattern_notes_say(stream->notes, std::string(stream->path) + ": no pattern in the file (" +
                     (stream->line == 0 ? "it is empty)" : "only \"#\" comment lines)"));
    }
    if (read == PATTERN_GOT) ++stream->patterns;
    return read;
}

void pattern_close(PatternStream* stream) {
    if (stream == nullptr) return;
    fclose(stream->file);
    free(stream->text);
    delete stream;
}

bool pattern_read_first(const char* path, Cell* table[], int n, PatternError* error, PatternNotes* notes,
                        const HeldFiles* held) {
    PatternStream* stream = pattern_open(path, error, notes, held);
    if (stream == nullptr) {
        // The table is emptied also when there is nothing to read it from.
        cells_clear(LAYER_ALL, table, n);
        return false;
    }
    const PatternRead read = pattern_next(stream, table, n, error);
    pattern_close(stream);
    return read != PATTERN_FAILED;
}

void pattern_notes_say(PatternNotes* notes, const std::string& note) {
    if (notes == nullptr) return;
    const std::lock_guard<std::mutex> hold(notes->lock);
    if (!notes->said.insert(note).second) return;
    if (notes->kept != nullptr) {
        notes->kept->push_back(note);
        return;
    }
    fflush(stdout);
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, note.c_str());
}

void pattern_error_exit(const PatternError& error) {
    switch (error.failure) {
        case PATTERN_NO_FILE:
        case PATTERN_CANT_OPEN:
            // Everything printed before stays ahead of the message.
            output_finish();
            fprintf(stderr, "%s\n", error.message.c_str());
            exit(error.failure == PATTERN_NO_FILE ? 2 : 1);
        case PATTERN_NO_FAILURE:
        case PATTERN_BAD_INPUT:
            break;
    }
    fail(1, "%s", error.message.c_str());
}
