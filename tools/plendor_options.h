// plendor's options, read once from the front of the command line.
//
// Options are matched as whole, case-sensitive arguments, left to right, and
// come before the file names: "--" ends them, and so does the first argument
// that is no option; that argument and every one after it is a file name,
// one that begins with "-" too. A value is the next argument, taken as it
// stands even when it begins with a minus sign, and must be wholly a decimal
// integer (an optional sign, then digits). An option may be repeated; the
// last one counts.
#pragma once

#include <cstdint>
#include <string>

#include "option_table.h"
#include "split_objects.h"

struct PlendorOptions {
    bool help = false;                // -h, --help: print the usage text and stop
    bool split = false;               // -split: one line per object
    int32_t gap = SPLIT_GAP_DEFAULT;  // -gap: how far apart the cells of one object may be
    bool census = false;              // -census: the census in place of the pattern line
    int32_t census_limit = 1000;      // -cgen: generations the census runs to settle
    int first_file = 1;               // the index in argv of the first file name; argc for none
};

// How a command line was refused: plendor prints the message after
// "<program>: " as one line on standard error, as fail() prints, and exits
// with status 2, before any file is read. An argument that is no option
// begins the file names, so PLENDOR_BAD_OPTION is the only failure. The
// message holds no line end of its own; an argument it quotes is quoted as
// given, line breaks included.
using PlendorFailure = OptionFailure;
inline constexpr PlendorFailure PLENDOR_NO_FAILURE = OPTION_NO_FAILURE;
inline constexpr PlendorFailure PLENDOR_BAD_OPTION = OPTION_REFUSED;
using PlendorOptionsError = OptionError;

// Reads the options at the front of argv[1..argc-1] (argc at least 1, argv[0]
// the program's name) into *options; true when
// they are good. False, with *error saying why (PLENDOR_BAD_OPTION) and
// *options partly filled in (not to be used), for: an option given last
// without its value ("option \"-gap\" needs 1 argument"); a value that is
// not wholly an integer ("option \"-gap\": not an integer: \"x\""); a -gap
// outside 1..SPLIT_GAP_MAX ("option \"-gap\" must lie between 1 and 16:
// \"17\""); a -cgen beyond the 32-bit range ("option \"-cgen\": number out
// of range: \"...\"") or below 0 ("option \"-cgen\" must not be negative:
// \"-1\""). The first bad option, reading left to right, is the one
// reported. -h or --help stops the reading there with options->help set:
// true.
//
// True otherwise, and then: gap is 1..SPLIT_GAP_MAX; census_limit is not
// negative; 1 <= first_file <= argc, and argv[first_file..argc-1] are the
// file names.
bool plendor_options_parse(int argc, char** argv, PlendorOptions* options, PlendorOptionsError* error);

// The usage text that -h prints: what plendor does, every option with its
// default, and examples.
const char* plendor_usage();
