// tessary's options, read once from the command line.
//
// Options are matched as whole, case-sensitive arguments, left to right. A
// value is the next argument, taken as it stands even when it begins with a
// minus sign, and must be wholly a decimal integer in the 32-bit range (an
// optional sign, then digits). An option may be repeated; the last one
// counts. Input comes only from standard input, so every other argument, a
// file name too, is refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "layout.h"
#include "option_table.h"

struct TessaryOptions {
    int32_t space = LAYOUT_DEFAULTS.space;    // -space: distance between neighbouring blocks
    int32_t maxcol = LAYOUT_DEFAULTS.maxcol;  // -maxcol: the x at which a row of blocks wraps
    int32_t cell = 0;      // -cell: SVG cell size; 0 until given, so that "-cell" alone is told apart
    bool svg = false;      // -svg: one SVG document
    bool rle = false;      // -rle: one RLE document
    bool html = false;     // -html: one self-contained HTML report
    int32_t spread = -1;   // -spread: generations the blocks stay apart; -1 until given
    bool header = false;   // -header: a "#Life 1.05" line before the "#P" blocks
    bool help = false;     // -h, --help: print the usage text and stop
};

// How a command line was refused. Either way tessary prints the message as
// one line on standard error and exits with status 2, before any input is
// read: an argument that is no option (TESSARY_UNKNOWN_OPTION) as the
// message stands, "Unknown option: "<argument>"", as quarrix says it; a bad
// option (TESSARY_BAD_OPTION) after "<program>: ", as fail() prints. The
// message holds no line end of its own; an argument it quotes is quoted as
// given, line breaks included.
using TessaryFailure = OptionFailure;
inline constexpr TessaryFailure TESSARY_NO_FAILURE = OPTION_NO_FAILURE;
inline constexpr TessaryFailure TESSARY_UNKNOWN_OPTION = OPTION_UNKNOWN;
inline constexpr TessaryFailure TESSARY_BAD_OPTION = OPTION_REFUSED;
using TessaryOptionsError = OptionError;

// Reads argv[1..argc-1] into *options; true when the whole command line is
// good. False for a bad one, with *error saying why and *options partly
// filled in (not to be used): an argument that is no option
// (TESSARY_UNKNOWN_OPTION, "Unknown option: \"<argument>\""); a value
// option given last ("option \"-space\" needs 1 argument"), a value that is
// not wholly an integer ("option \"-space\": not an integer: \"1e3\""), one
// beyond the 32-bit range or a -cell outside SVG_CELL_MIN..SVG_CELL_MAX
// ("option \"-cell\": number out of range: \"33\""), a negative -spread
// ("option \"-spread\" must not be negative: \"-1\""); once every argument
// is read, two of -svg, -rle and -html, -header with any of them, -cell
// without -svg, -spread with -svg or -html, and -spread with a -space of 0
// (TESSARY_BAD_OPTION). The first bad argument, reading left to right, is
// the one reported. -h or --help stops the reading there with options->help
// set, and the combination is then not checked: true.
//
// True otherwise, and then (unless help is set): cell is 0 or within
// SVG_CELL_MIN..SVG_CELL_MAX, and non-zero only with svg; at most one of
// svg, rle and html is set; header is set only when none is; spread is -1,
// or 0 or more with neither svg nor html and a space other than 0.
bool tessary_options_parse(int argc, char** argv, TessaryOptions* options, TessaryOptionsError* error);

// Prints the usage text that -h prints to `out`: the forms of the command
// line, every option with its default and range, and an example.
void tessary_print_usage(FILE* out);
