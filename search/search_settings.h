// The collision searcher's settings, read once from the command line.
//
// Options are matched as whole, case-sensitive arguments, left to right; an
// option's arguments are the next one or two arguments taken as they stand,
// even when they begin with a minus sign; a later occurrence overrides an
// earlier one. An integer argument must be wholly a decimal integer in the
// 32-bit range (an optional sign, then digits).
#pragma once

#include <cstdint>
#include <string>

#include "option_table.h"
#include "report_result.h"

struct HeldFiles;
struct PatternNotes;

// The default -depth: every third glider of the published three-glider
// collisions touches within 618 generations of the first contact.
inline constexpr int32_t GLIDER_DEPTH_DEFAULT = 618;
// The largest -depth: the first two's evolution is kept generation by
// generation up to it.
inline constexpr int32_t GLIDER_DEPTH_MAX = 100000;

struct SearchSettings {
    const char* file_a = nullptr;      // -pat: patterns A
    const char* file_b = nullptr;      // -pat: patterns B
    int32_t phases = 1;                // -nph: B as read, then advanced 1, 2, ... generations
    int32_t contact_first = 5;         // -tc: first contact generation built
    int32_t contact_last = 5;          // -tc: last; contacts are collected for 1 to this
    int32_t eval_gen = 0;              // -gen: evaluation generation; 0 prints bare collisions
    bool delete_a = false;             // -del1: remove A before classifying
    bool delete_b = false;             // -del2: remove B before classifying
    bool synch = true;                 // removals use A and B advanced to eval_gen; -nosynch: as placed
    int32_t gen_after = 0;             // -genafter: generations run after the removals
    int32_t max_period = PERIOD_MAX;   // -maxper: the longest period classified, 1..PERIOD_LIMIT
    const char* test1_file = nullptr;  // -test1: first pattern removed too, placed like A
    const char* test2_file = nullptr;  // -test2: first pattern removed too, placed like B
    int32_t priority = -15;            // -prio: thread priority level; idle by default
    bool base0 = false;                // -base0: eval_gen counted from 0
    ReportFilter filter;               // -filt, -geq, -leq: which results are reported
    ReportFormat format;               // -where: what a report line holds
    bool help = false;                 // -h, --help: print the usage text and stop
    int32_t threads = 0;               // -threads: workers; 0 for the processors this process may use
    int64_t unit_first = 1;            // -units: the first unit run, from 1
    int64_t unit_last = 0;             // -units: the last unit run; 0 for the last of the run
    int32_t shard = 0;                 // -shard k/n: k, 1..n; 0 without -shard
    int32_t shards = 0;                // -shard k/n: n
    bool progress = false;             // -progress: report progress on standard error
    bool afar = false;                 // -afar: only placements A and B can reach from a distance
    int32_t orientations = 1;          // -orient: B's orientations tried, 1, 4 or 8 (orientations.h)
    int32_t gliders = 0;               // -gliders: the collisions of 2 or 3 gliders; 0 searches -pat
    int32_t depth = GLIDER_DEPTH_DEFAULT;  // -depth: generations after the first contact a third glider has
    bool summary = false;              // -summary: with -gliders, classes per outcome instead of lines
    const char* classify_file = nullptr;  // -classify: the class key of each collision of gliders in it
    // The first option given of those that act on an evaluation only (-census,
    // -cgen, -del1, -del2, -genafter, -test1, -test2, -maxper, -summary); null for none.
    const char* evaluation_option = nullptr;
    // Where the readers' notes on the pattern files go (pattern_read.h),
    // lent by the program; null drops them. Not an option.
    PatternNotes* notes = nullptr;
    // The pattern files that can be read only once, held whole for the run
    // (held_files.h); lent by the program like the notes. Null: none.
    const HeldFiles* held = nullptr;
    bool join = false;                 // -join: join the lines of split -key runs (join_lines.h)
};

// How a command line was refused. Either way quarrix prints the message as
// one line on standard error and exits with status 2, before anything is
// read: an unknown argument (SETTINGS_UNKNOWN_OPTION) as the message stands,
// a bad option (SETTINGS_BAD_OPTION) after "<program>: ", as fail() prints.
// The message holds no line end of its own; an argument it quotes is quoted
// as given, line breaks included.
using SettingsFailure = OptionFailure;
inline constexpr SettingsFailure SETTINGS_NO_FAILURE = OPTION_NO_FAILURE;
inline constexpr SettingsFailure SETTINGS_UNKNOWN_OPTION = OPTION_UNKNOWN;
inline constexpr SettingsFailure SETTINGS_BAD_OPTION = OPTION_REFUSED;
using SettingsError = OptionError;

// Reads argv[1..argc-1] into settings; true when the whole command line is
// good. False for a bad one, with *error saying why and settings partly
// filled in (not to be used): an unknown argument (SETTINGS_UNKNOWN_OPTION,
// "Unknown option: \"<argument>\""); an option missing its arguments, an
// integer that is not wholly one or is out of range, a negative -gen,
// -genafter or -cgen, a -nph or -threads below 1, a -maxper outside
// 1..PERIOD_LIMIT, bad -units or -shard numbers, an -orient other than 1, 4
// or 8, a -gliders other than 2 or 3, a -depth outside 0..GLIDER_DEPTH_MAX, a -filt over 511
// characters
// (SETTINGS_BAD_OPTION, the message naming the option and the argument).
// The first bad argument, reading left to right, is the one reported.
// -h or --help stops the reading there, with settings->help set: true.
bool search_settings_parse(int argc, char** argv, SearchSettings* settings, SettingsError* error);

// The usage text that -h prints: what quarrix does, every option with its
// default, and an example.
const char* search_usage();

// Starts a contact window below generation 1 at 1 (the same lines). Applies
// -base0 to eval_gen (an eval_gen of 0 stays 0; contact generations
// stay counted from 1). False, with *error set (SETTINGS_BAD_OPTION), for
// options that do not go together or would run to print nothing useful, each
// message naming the option: -units given with -shard; -gliders with -pat,
// -del1, -del2, -test1, -test2 or -genafter; -summary without -gliders;
// -classify with -pat or -gliders; -distinct with -units or -shard but
// without -key (the parts could not be joined); a -tc window whose first
// generation comes after its last; a -filt letter that names no class; a
// -geq above the -leq; an option that acts on an evaluation only
// (evaluation_option) without a -gen above 0, which -base0 leaves 0; and when
// the evaluation would run past the last generation a layer number can hold.
// Settings is then not to be used.
// True otherwise, and then: file_a and file_b are both set or both null;
// phases >= 1; contact_first >= 1, and at most contact_last unless
// contact_last < 1; every letter of filter.letters is a class letter;
// filter.population_min <= filter.population_max; evaluation_option is null
// when eval_gen is 0; eval_gen, gen_after, threads and format.census_limit
// are not negative; max_period is 1..PERIOD_LIMIT; eval_gen + gen_after +
// max_period <= INT32_MAX unless eval_gen is 0; 1 <= unit_first, and
// unit_last is 0 or at least unit_first; shard and shards are both 0, or
// 1 <= shard <= shards with the units left at 1 and 0; filter.letters holds
// at most FILTER_SIZE - 1 characters.
bool search_settings_finish(SearchSettings* settings, SettingsError* error);

// Whether -units leaves something to run in a run of `units` units: false,
// with *error set (SETTINGS_BAD_OPTION), when its first unit lies past the
// last, the message saying how many units the run has. Without -units, or
// with -shard (whose slices may be empty), true.
bool search_settings_check_units(const SearchSettings& settings, int64_t units, SettingsError* error);
