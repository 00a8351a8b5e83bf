#include "search_settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "decimal_scan.h"
#include "format_text.h"
#include "report_result.h"

namespace {

enum OptionKind {
    OPTION_PATHS,     // two paths
    OPTION_PATH,      // one path
    OPTION_INT,       // one integer
    OPTION_COUNT,     // one integer that must not be negative
    OPTION_INT_PAIR,  // two integers
    OPTION_FLAG_ON,   // no argument: sets a flag
    OPTION_FLAG_OFF,  // no argument: clears a flag
    OPTION_FILTER,    // one text of at most FILTER_SIZE - 1 characters
    OPTION_FIELD,     // no argument: the report lines gain a field
    OPTION_HELP,      // no argument: the usage text is wanted; the rest is not read
    OPTION_THREADS,   // one integer, at least 1
    OPTION_UNITS,     // two 64-bit integers, 1 <= first <= last
    OPTION_SHARD,     // one text "k/n", 1 <= k <= n
    OPTION_CENSUS_LIMIT,  // one integer, not negative: the census's settling limit
    OPTION_PERIOD,    // one integer, 1..PERIOD_LIMIT
};

struct Option {
    const char* name;
    OptionKind kind;
    int arguments;
    // Where the option writes; only the members its kind uses are set.
    const char* SearchSettings::*path1 = nullptr;
    const char* SearchSettings::*path2 = nullptr;
    int32_t SearchSettings::*int1 = nullptr;
    int32_t SearchSettings::*int2 = nullptr;
    bool SearchSettings::*flag = nullptr;
    int32_t ReportFilter::*bound = nullptr;  // a population bound of the report filter
    bool ReportFormat::*field = nullptr;     // a field of the report lines
};

using S = SearchSettings;

const Option OPTIONS[] = {
    {.name = "-pat", .kind = OPTION_PATHS, .arguments = 2, .path1 = &S::file_a, .path2 = &S::file_b},
    {.name = "-nph", .kind = OPTION_INT, .arguments = 1, .int1 = &S::phases},
    {.name = "-tc", .kind = OPTION_INT_PAIR, .arguments = 2, .int1 = &S::contact_first,
     .int2 = &S::contact_last},
    {.name = "-gen", .kind = OPTION_COUNT, .arguments = 1, .int1 = &S::eval_gen},
    {.name = "-del1", .kind = OPTION_FLAG_ON, .arguments = 0, .flag = &S::delete_a},
    {.name = "-del2", .kind = OPTION_FLAG_ON, .arguments = 0, .flag = &S::delete_b},
    {.name = "-nosynch", .kind = OPTION_FLAG_OFF, .arguments = 0, .flag = &S::synch},
    {.name = "-genafter", .kind = OPTION_COUNT, .arguments = 1, .int1 = &S::gen_after},
    {.name = "-test1", .kind = OPTION_PATH, .arguments = 1, .path1 = &S::test1_file},
    {.name = "-test2", .kind = OPTION_PATH, .arguments = 1, .path1 = &S::test2_file},
    {.name = "-leq", .kind = OPTION_INT, .arguments = 1, .bound = &ReportFilter::population_max},
    {.name = "-geq", .kind = OPTION_INT, .arguments = 1, .bound = &ReportFilter::population_min},
    {.name = "-filt", .kind = OPTION_FILTER, .arguments = 1},
    {.name = "-prio", .kind = OPTION_INT, .arguments = 1, .int1 = &S::priority},
    {.name = "-base0", .kind = OPTION_FLAG_ON, .arguments = 0, .flag = &S::base0},
    {.name = "-where", .kind = OPTION_FIELD, .arguments = 0, .field = &ReportFormat::where},
    {.name = "-census", .kind = OPTION_FIELD, .arguments = 0, .field = &ReportFormat::census},
    {.name = "-key", .kind = OPTION_FIELD, .arguments = 0, .field = &ReportFormat::key},
    {.name = "-distinct", .kind = OPTION_FIELD, .arguments = 0, .field = &ReportFormat::distinct},
    {.name = "-cgen", .kind = OPTION_CENSUS_LIMIT, .arguments = 1},
    {.name = "-maxper", .kind = OPTION_PERIOD, .arguments = 1, .int1 = &S::max_period},
    {.name = "-threads", .kind = OPTION_THREADS, .arguments = 1, .int1 = &S::threads},
    {.name = "-units", .kind = OPTION_UNITS, .arguments = 2},
    {.name = "-shard", .kind = OPTION_SHARD, .arguments = 1},
    {.name = "-progress", .kind = OPTION_FLAG_ON, .arguments = 0, .flag = &S::progress},
    {.name = "-h", .kind = OPTION_HELP, .arguments = 0},
    {.name = "--help", .kind = OPTION_HELP, .arguments = 0},
};

const char USAGE[] =
    "Usage: quarrix -pat FILE_A FILE_B [options]\n"
    "\n"
    "Finds every placement at which a pattern A of FILE_A and a pattern B of FILE_B,\n"
    "in each phase of B, first touch within a window of generations. Each collision\n"
    "is printed as a pattern line, or evaluated and printed as a report line:\n"
    "  collision remainder|not_shown population (period,dx,dy)|none|other|remove_failed\n"
    "\n"
    "Options [default]:\n"
    "  -pat A B        the pattern files A and B (required)\n"
    "  -nph n          phases of B tried: B as read, then advanced 1, 2, ... [1]\n"
    "  -tc first last  contact generations built; the patterns as read are\n"
    "                  generation 1, so real collisions start at 2 or later [5 5]\n"
    "  -gen n          evaluate each collision at generation n; 0 only lists [0]\n"
    "  -base0          count -gen from 0\n"
    "  -del1, -del2    remove A, or B, as it would be at generation n alone\n"
    "  -nosynch        remove A and B as placed instead\n"
    "  -genafter n     generations run after the removals [0]\n"
    "  -test1 FILE     also remove the first pattern of FILE, placed like A\n"
    "  -test2 FILE     the same, placed like B and in B's phase\n"
    "  -filt letters   classes shown: n none, a other, p periodic, 1-4 that period,\n"
    "                  g/s moving one/two cells a period, f failed removals [apnf]\n"
    "  -geq n, -leq n  smallest and largest population shown [-1, 8192]\n"
    "  -maxper n       classify periods 1 to n (at most 1000); -filt's digits stay 1-4 [4]\n"
    "  -census         add a field: what is left, object by object, as apgcodes\n"
    "                  (xs4_33 block, xq4_153 glider, ...), e.g. xq4_153*2+xs4_33\n"
    "  -cgen n         generations the census runs what is left to settle it [1000]\n"
    "  -where          add fields: a, b, phase, tc, B's origin, where the rest lies\n"
    "  -distinct       report only the first collision of each class: the same state\n"
    "                  at first contact up to moves, rotations and reflections\n"
    "  -key            add the class's key as the last field, key=<32 hex digits>\n"
    "  -threads n      units run on n threads [the processors this process may use]\n"
    "  -units f l      run units f to l only: a unit is one A with one B, numbered\n"
    "                  from 1 in output order\n"
    "  -shard k/n      run the k-th of n equal slices of the units\n"
    "  -progress       report progress on standard error, once a second\n"
    "  -prio n         thread priority: -15 idle .. 0 normal .. 15 time-critical [-15]\n"
    "  -h, --help      this text\n"
    "\n"
    "Example: every way a glider hits a block, and what is left 200 generations on:\n"
    "  quarrix -pat examples/still_lifes/block.txt examples/lists/glider.txt \\\n"
    "          -nph 4 -tc 5 5 -gen 200\n";

const Option* find_option(const char* argument) {
    for (const Option& option : OPTIONS) {
        if (strcmp(option.name, argument) == 0) return &option;
    }
    return nullptr;
}

// Sets *error to the refusal of a known option, in the words that follow
// the program's name on quarrix's standard error; false, for the caller to
// return. The parser only says what is wrong: quarrix's main prints it and
// exits, so that a fuzz target or a test can read any command line in one
// process.
bool refuse(SettingsError* error, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool refuse(SettingsError* error, const char* format, ...) {
    va_list args;
    va_start(args, format);
    error->failure = SETTINGS_BAD_OPTION;
    error->message = format_text(format, args);
    va_end(args);
    return false;
}

// Converts one integer argument into *target. The whole argument must be a
// decimal integer in the 32-bit range; anything else is refused with a
// message naming the option and the argument.
bool read_int(const Option& option, const char* argument, bool count, int32_t* target,
              SettingsError* error) {
    int32_t value = 0;
    const DecimalStatus status = parse_int32(argument, &value);
    if (status == DECIMAL_NONE) {
        return refuse(error, "option \"%s\": not an integer: \"%s\"", option.name, argument);
    }
    if (status == DECIMAL_OUT_OF_RANGE) {
        return refuse(error, "option \"%s\": number out of range: \"%s\"", option.name, argument);
    }
    if (count && value < 0) {
        return refuse(error, "option \"%s\" must not be negative: \"%s\"", option.name, argument);
    }
    *target = value;
    return true;
}

// A unit number: a whole decimal integer from 1.
bool read_unit(const Option& option, const char* argument, int64_t* target, SettingsError* error) {
    int64_t value = 0;
    const DecimalStatus status = parse_int64(argument, &value);
    if (status == DECIMAL_NONE) {
        return refuse(error, "option \"%s\": not an integer: \"%s\"", option.name, argument);
    }
    if (status == DECIMAL_OUT_OF_RANGE || value < 1) {
        return refuse(error, "option \"%s\": unit numbers start at 1: \"%s\"", option.name, argument);
    }
    *target = value;
    return true;
}

// "k/n" with 1 <= k <= n, both whole decimal integers.
bool read_shard(const Option& option, const char* argument, SearchSettings* settings,
                SettingsError* error) {
    const char* slash = strchr(argument, '/');
    std::string k(argument, slash != nullptr ? static_cast<size_t>(slash - argument) : 0);
    int32_t index = 0, count = 0;
    const bool ok = slash != nullptr && parse_int32(k.c_str(), &index) == DECIMAL_OK &&
                    parse_int32(slash + 1, &count) == DECIMAL_OK && count >= 1 && index >= 1 &&
                    index <= count;
    if (!ok) return refuse(error, "option \"%s\": not k/n with 1 <= k <= n: \"%s\"", option.name, argument);
    settings->shard = index;
    settings->shards = count;
    return true;
}

// Reads one option's arguments into settings; false, with *error set, when
// they are refused.
bool read_option(const Option& option, const char* first, const char* second, SearchSettings* settings,
                 SettingsError* error) {
    switch (option.kind) {
        case OPTION_PATHS:
            settings->*option.path1 = first;
            settings->*option.path2 = second;
            return true;
        case OPTION_PATH:
            settings->*option.path1 = first;
            return true;
        case OPTION_INT:
            return read_int(option, first, false,
                            option.bound != nullptr ? &(settings->filter.*option.bound)
                                                    : &(settings->*option.int1),
                            error);
        case OPTION_COUNT:
            return read_int(option, first, true, &(settings->*option.int1), error);
        case OPTION_INT_PAIR:
            return read_int(option, first, false, &(settings->*option.int1), error) &&
                   read_int(option, second, false, &(settings->*option.int2), error);
        case OPTION_FLAG_ON:
            settings->*option.flag = true;
            return true;
        case OPTION_FLAG_OFF:
            settings->*option.flag = false;
            return true;
        case OPTION_THREADS:
            if (!read_int(option, first, true, &(settings->*option.int1), error)) return false;
            if (settings->threads < 1) {
                return refuse(error, "option \"%s\" needs at least 1 thread: \"%s\"", option.name, first);
            }
            return true;
        case OPTION_UNITS:
            if (!read_unit(option, first, &settings->unit_first, error) ||
                !read_unit(option, second, &settings->unit_last, error)) {
                return false;
            }
            if (settings->unit_last < settings->unit_first) {
                return refuse(error, "option \"%s\": the last unit comes before the first: \"%s\" \"%s\"",
                              option.name, first, second);
            }
            return true;
        case OPTION_CENSUS_LIMIT:
            return read_int(option, first, true, &settings->format.census_limit, error);
        case OPTION_PERIOD:
            if (!read_int(option, first, true, &(settings->*option.int1), error)) return false;
            if (settings->max_period < 1 || settings->max_period > PERIOD_LIMIT) {
                return refuse(error, "option \"%s\" takes a period of 1 to %d: \"%s\"", option.name,
                              PERIOD_LIMIT, first);
            }
            return true;
        case OPTION_SHARD:
            return read_shard(option, first, settings, error);
        case OPTION_HELP:
            settings->help = true;
            return true;
        case OPTION_FIELD:
            settings->format.*option.field = true;
            return true;
        case OPTION_FILTER:
            if (strlen(first) >= FILTER_SIZE) {
                return refuse(error, "option \"%s\" takes at most %d characters", option.name,
                              FILTER_SIZE - 1);
            }
            strcpy(settings->filter.letters, first);
            return true;
    }
    return true;
}

}  // namespace

bool search_settings_parse(int argc, char** argv, SearchSettings* settings, SettingsError* error) {
    *error = SettingsError{};
    for (int i = 1; i < argc; ++i) {
        const Option* option = find_option(argv[i]);
        if (option == nullptr) {
            // Said without the program's name, as it always was, and as
            // tessary says it.
            error->failure = SETTINGS_UNKNOWN_OPTION;
            error->message = std::string("Unknown option: \"") + argv[i] + "\"";
            return false;
        }
        if (argc - 1 - i < option->arguments) {
            return refuse(error, "option \"%s\" needs %d argument%s", option->name, option->arguments,
                          option->arguments == 1 ? "" : "s");
        }
        const char* first = option->arguments > 0 ? argv[i + 1] : nullptr;
        const char* second = option->arguments > 1 ? argv[i + 2] : nullptr;
        if (!read_option(*option, first, second, settings, error)) return false;
        // The rest of the line is not read: -h after a bad option reports
        // the option, before it the help wins.
        if (option->kind == OPTION_HELP) return true;
        i += option->arguments;
    }
    return true;
}

const char* search_usage() {
    return USAGE;
}

bool search_settings_finish(SearchSettings* settings, SettingsError* error) {
    *error = SettingsError{};
    // No contact is met before generation 1, the patterns as read: a window
    // that begins earlier gives the same lines from 1 on, without walking
    // the empty generations before it.
    if (settings->contact_first < 1) settings->contact_first = 1;
    if (settings->shards != 0 && (settings->unit_first != 1 || settings->unit_last != 0)) {
        return refuse(error, "options \"-units\" and \"-shard\" cannot be given together");
    }
    int64_t eval_gen = settings->eval_gen;
    if (settings->base0 && eval_gen >= 1) ++eval_gen;
    // The period search looks up to max_period generations past eval_gen +
    // gen_after.
    if (eval_gen != 0 && eval_gen + settings->gen_after + settings->max_period > INT32_MAX) {
        return refuse(error, "options \"-gen\" and \"-genafter\" reach past generation %d", INT32_MAX);
    }
    settings->eval_gen = static_cast<int32_t>(eval_gen);
    return true;
}
