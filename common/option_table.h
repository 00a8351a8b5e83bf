// A command line read against a table of options: each entry an option's
// name, how many arguments follow it, how they are read and where they go.
// quarrix, plendor and tessary each build their table over the record they
// fill in, and this module reads the line and words every refusal, so the
// three programs refuse the same mistake in the same words.
//
// Options are matched as whole, case-sensitive arguments, left to right; an
// option's arguments are the next ones, taken as they stand even when they
// begin with a minus sign; a later occurrence overrides an earlier one. An
// integer must be wholly a decimal integer in the 32-bit range (an optional
// sign, then digits). The first bad argument, reading left to right, is the
// one reported, and nothing after it is read.
//
// The reader only says what is wrong and never prints or exits: a program's
// main prints the message and chooses the status, so that a test or a fuzz
// target can read any command line in one process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// How a command line was refused.
enum OptionFailure {
    OPTION_NO_FAILURE,
    OPTION_UNKNOWN,  // an argument that names no option: "Unknown option: "<argument>""
    OPTION_REFUSED,  // a known option with bad arguments, or options that do not go together
};

// The message holds no line end and no program name of its own; an argument
// it quotes is quoted as given, line breaks included.
struct OptionError {
    OptionFailure failure = OPTION_NO_FAILURE;
    std::string message;  // empty when failure is OPTION_NO_FAILURE
};

// How an option's arguments are read, and which of its targets it writes.
enum OptionKind {
    OPTION_SET,        // no argument: *flag = true
    OPTION_CLEAR,      // no argument: *flag = false
    OPTION_HELP,       // no argument: *flag = true, and the rest of the line is not read
    OPTION_END,        // no argument: the rest of the line is not read (plendor's "--")
    OPTION_INT,        // one integer within the bounds: *number
    OPTION_INT_PAIR,   // two integers, each within the bounds: *number, then *number2
    OPTION_TEXT,       // one argument as it stands: *text
    OPTION_TEXT_PAIR,  // two arguments as they stand: *text, *text2
    OPTION_LETTERS,    // one argument of at most max characters, copied into letters[]
    OPTION_OWN,        // `arguments` arguments, read by read(): what a program checks itself
};

// How an integer outside min..max is refused, "-cell" standing for the
// option and "0" for the argument.
enum OptionBounds {
    // option "-cell": number out of range: "0"; the same beyond 32 bits.
    OPTION_BOUNDS_RANGE,
    // option "-cgen" must not be negative: "-1"; min is 0, and beyond 32
    // bits is "number out of range".
    OPTION_BOUNDS_NEGATIVE,
    // option "-gap" must lie between 1 and 16: "0"; the same beyond 32 bits.
    OPTION_BOUNDS_BETWEEN,
};

struct OptionSpec;

// Reads one OPTION_OWN option whose arguments are arguments[0..arguments-1];
// false, with *error set (by option_refuse), when they are refused.
using OptionReader = bool (*)(const OptionSpec& option, char* const* arguments, OptionError* error);

// One option. Only the targets its kind names are set; each points into the
// record being filled in, so a table is built for one reading.
struct OptionSpec {
    const char* name;  // the argument exactly, case counting
    OptionKind kind;
    int arguments;     // how many arguments follow the name: 0, 1 or 2, as its kind reads
    bool* flag = nullptr;                     // OPTION_SET, OPTION_CLEAR, OPTION_HELP
    int32_t* number = nullptr;                // OPTION_INT, OPTION_INT_PAIR
    int32_t* number2 = nullptr;               // OPTION_INT_PAIR
    const char** text = nullptr;              // OPTION_TEXT, OPTION_TEXT_PAIR
    const char** text2 = nullptr;             // OPTION_TEXT_PAIR
    char* letters = nullptr;                  // OPTION_LETTERS: room for max + 1 bytes
    int32_t min = INT32_MIN;                  // the integers allowed: min..max
    int32_t max = INT32_MAX;                  // the same; for OPTION_LETTERS, the most characters
    OptionBounds bounds = OPTION_BOUNDS_RANGE;  // how an integer outside min..max is refused
    OptionReader read = nullptr;              // OPTION_OWN
    void* own = nullptr;                      // OPTION_OWN: the record read() fills in
};

// What an argument that names no option means.
enum OptionStray {
    OPTION_STRAY_REFUSED,  // a mistake: OPTION_UNKNOWN
    OPTION_STRAY_ENDS,     // the end of the options: it and all after it are operands
};

// Reads argv[1..argc-1] against `table`; true when every argument read is
// good. *next (unless next is null) is then the index of the first argument
// not read: argc when all were, the one after an OPTION_HELP or OPTION_END
// option, or a stray argument under OPTION_STRAY_ENDS. False, with *error
// saying why and the targets partly written (not to be used), for: a stray
// argument under OPTION_STRAY_REFUSED ("Unknown option: \"<argument>\"");
// an option missing its arguments ("option \"-pat\" needs 2 arguments"); an
// integer that is not wholly one ("option \"-gen\": not an integer: \"x\"")
// or is out of bounds, as its OptionBounds says; an OPTION_LETTERS argument
// too long ("option \"-filt\" takes at most 511 characters"); what an
// OptionReader refuses.
bool option_table_parse(std::span<const OptionSpec> table, OptionStray stray, int argc, char** argv,
                        int* next, OptionError* error);

// Reads `argument` as one integer within option's bounds into *target; false,
// with *error set, when it is not wholly an integer or out of bounds.
bool option_read_int(const OptionSpec& option, const char* argument, int32_t* target, OptionError* error);

// Sets *error to the refusal of an argument that is not wholly an integer,
// "option \"<name>\": not an integer: \"<argument>\""; false.
bool option_refuse_not_integer(const char* name, const char* argument, OptionError* error);

// Sets *error to an OPTION_REFUSED failure with the message printf would
// write for `format`; false, for the caller to return.
bool option_refuse(OptionError* error, const char* format, ...) __attribute__((format(printf, 2, 3)));
