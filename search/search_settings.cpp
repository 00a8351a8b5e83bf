/*
 * Turns the command line into the SearchSettings that the run works from, and refuses what makes
 * no sense, in stages that must run in order. search_settings_parse fills the settings one option
 * at a time through a table whose rows point into them; the small readers above it check what a
 * single option can tell about itself. search_settings_finish then holds the options against each
 * other and rewrites two of the values, the first contact generation and the evaluation
 * generation. search_settings_check_units comes last, once the number of units is known. The
 * stages share conventions within the settings: 0 in shards, unit_last and gliders means that the
 * option was not given, and evaluation_option names the first option that needs an evaluation. A
 * refusal is a message in *error and a return of false.
 */
#include "search_settings.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "decimal_scan.h"
#include "option_table.h"
#include "read_line.h"
#include "report_result.h"

namespace {

// The defaults in brackets and the limits, such as 1000 for -maxper, are written out here as plain
// text. Nothing ties them to SearchSettings, PERIOD_LIMIT or GLIDER_DEPTH_MAX, so a change to one
// of those needs a change here too.
const char USAGE[] =
    "Usage: quarrix -pat FILE_A FILE_B [options]\n"
    "       quarrix -gliders k [options]\n"
    "       quarrix -classify FILE [-depth T]\n"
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
    "                  generation 1 [5 5]. With -afar a window from 1 as long as\n"
    "                  A's period finds every collision (-tc 1 1 for a still life,\n"
    "                  1 2 for a blinker, 1 4 for a glider); longer ones list each\n"
    "                  again, the same classes. Without -afar the window decides:\n"
    "                  first contacts before 4 include placements B, traced back,\n"
    "                  would have touched before (two gliders: 88 classes from 2,\n"
    "                  71 from 4 on)\n"
    "  -afar           only placements A and B, each coming from a distance, can\n"
    "                  make: run back along their own motions they touch at no\n"
    "                  generation before the first contact. Every pattern must be\n"
    "                  a still life, an oscillator or a spaceship, not all at rest\n"
    "  -orient n       B in n orientations: 4 turns, 8 with mirror images, inside\n"
    "                  each unit (1 as read, 2-4 turned clockwise, 5-8 mirrored and\n"
    "                  turned); one whose phases were all tried is skipped [1]\n"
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
    "  -where          add fields: a, b, phase, tc, B's origin, where the rest lies,\n"
    "                  and with -orient B's orientation, o\n"
    "  -distinct       report only the first collision of each class: the same state\n"
    "                  at first contact up to moves, rotations and reflections\n"
    "  -key            add the class's key as the last field, key=<32 hex digits>\n"
    "  -threads n      units run on n threads [the processors this process may use]\n"
    "  -units f l      run units f to l only: a unit is one A with one B, numbered\n"
    "                  from 1 in output order\n"
    "  -shard k/n      run the k-th of n equal slices of the units\n"
    "  -progress       report progress on standard error, once a second\n"
    "  -join [-key]    read the lines of runs made with -key, parts of one run in\n"
    "                  unit order, on standard input; write the first line of each\n"
    "                  key, as -distinct would, without the key field unless -key\n"
    "  -gliders k      instead of -pat: every distinct collision of k = 2 or 3\n"
    "                  gliders from afar, one line each, the gliders at generation 1,\n"
    "                  first touching at generation 5; -where names each glider's\n"
    "                  direction, lane and timing; units are the two-glider classes\n"
    "  -depth T        with -gliders 3: the third glider touches what the first two\n"
    "                  have become within T generations of their first contact, and\n"
    "                  every glider changes the evolution by T + 9 [618: every third\n"
    "                  glider of the published enumeration]\n"
    "  -summary        with -gliders and -gen: instead of the lines, the classes\n"
    "                  per outcome (census), most frequent first, and the total;\n"
    "                  with -join, the same of the joined lines (made with -census)\n"
    "  -classify FILE  the class key of each collision of gliders in FILE (any\n"
    "                  pattern file, RLE bodies one per line, or RLE files one\n"
    "                  after another), or why it is none\n"
    "  -prio n         thread priority: -15 idle .. 0 normal .. 15 time-critical [-15]\n"
    "  -h, --help      this text\n"
    "\n"
    "Example: every distinct way a glider from afar hits a block, from any side,\n"
    "and what is left 200 generations on:\n"
    "  quarrix -pat examples/still_lifes/block.txt examples/lists/glider.txt \\\n"
    "          -orient 4 -nph 4 -afar -tc 1 4 -gen 200 -distinct\n";

// The class letters of -filt, as report_result reads them.
const char FILTER_ALPHABET[] = "nap1234gsf";

// A count of at least 1 of `what` ("thread", "phase").
bool read_at_least_one(const OptionSpec& option, const char* argument, const char* what,
                       OptionError* error) {
    // The number is read straight into the setting that option.number points at and is tested
    // there afterwards. A refused value therefore stays in the settings, which must not be used
    // after a failure.
    if (!option_read_int(option, argument, option.number, error)) return false;
    // For -threads this keeps 0 free: search_threads takes 0 to mean that no count was given, so a
    // 0 typed by the user is refused here and cannot pass for that. -nph has no lower bound in its
    // table row, so this test is also what stops a negative phase count.
    if (*option.number < 1) {
        return option_refuse(error, "option \"%s\" needs at least 1 %s: \"%s\"", option.name, what,
                             argument);
    }
    return true;
}

// -threads: a count of at least 1.
bool read_threads(const OptionSpec& option, char* const* arguments, OptionError* error) {
    return read_at_least_one(option, arguments[0], "thread", error);
}

// -nph: a count of at least 1; with none, no collision is built.
bool read_phases(const OptionSpec& option, char* const* arguments, OptionError* error) {
    return read_at_least_one(option, arguments[0], "phase", error);
}

// Keeps the first option met of those that act on an evaluation only.
void note_evaluation_option(const OptionSpec& option) {
    // own is an untyped pointer, and the cast is right only because the rows that lead here set it
    // to the SearchSettings being filled. A row that uses one of the evaluation readers must set
    // .own as well.
    SearchSettings* settings = static_cast<SearchSettings*>(option.own);
    // With -del1 -census the name kept is "-del1", and search_settings_finish puts that one in its
    // message if -gen is missing. The name is a string literal from the table, so the pointer
    // still holds after the table itself is gone.
    if (settings->evaluation_option == nullptr) settings->evaluation_option = option.name;
}

// -del1, -del2, -census: a flag set.
bool read_evaluation_flag(const OptionSpec& option, char* const*, OptionError*) {
    *option.flag = true;
    // Setting the flag alone would let the option pass without -gen and do nothing; the note is
    // what makes search_settings_finish refuse it. -summary goes through this reader too, and so
    // needs -gen above 0 like the others.
    note_evaluation_option(option);
    return true;
}

// -test1, -test2: a file name as it stands.
bool read_evaluation_file(const OptionSpec& option, char* const* arguments, OptionError*) {
    *option.text = arguments[0];
    // The setting points at the argument's own characters and no copy is made, so the argument
    // strings must live as long as the settings do. The file is not opened here.
    note_evaluation_option(option);
    return true;
}

// -genafter, -cgen: a count, not negative.
bool read_evaluation_count(const OptionSpec& option, char* const* arguments, OptionError* error) {
    // The option is noted because it was given, whatever its value: -genafter 0 without -gen is
    // refused just as -genafter 10 is, though 0 is the default.
    note_evaluation_option(option);
    return option_read_int(option, arguments[0], option.number, error);
}

// -maxper: a count within 1..PERIOD_LIMIT.
bool read_period(const OptionSpec& option, char* const* arguments, OptionError* error) {
    note_evaluation_option(option);
    if (!option_read_int(option, arguments[0], option.number, error)) return false;
    // The table row only sets a lower bound of 0, so this is where -maxper 0 is refused. The upper
    // limit also keeps max_period a small term in the sum that search_settings_finish compares
    // with INT32_MAX.
    if (*option.number < 1 || *option.number > PERIOD_LIMIT) {
        return option_refuse(error, "option \"%s\" takes a period of 1 to %d: \"%s\"", option.name,
                             PERIOD_LIMIT, arguments[0]);
    }
    return true;
}

// -orient: 1, 4 or 8 orientations of B.
bool read_orientations(const OptionSpec& option, char* const* arguments, OptionError* error) {
    if (!option_read_int(option, arguments[0], option.number, error)) return false;
    // Only whole sets are taken: B as read, its four turns, or the turns with their mirror images.
    // A count between them, such as 2, would leave out some of the turns.
    if (*option.number != 1 && *option.number != 4 && *option.number != 8) {
        return option_refuse(error, "option \"%s\" takes 1, 4 or 8 orientations: \"%s\"", option.name,
                             arguments[0]);
    }
    return true;
}

// -gliders: 2 or 3 gliders.
bool read_gliders(const OptionSpec& option, char* const* arguments, OptionError* error) {
    if (!option_read_int(option, arguments[0], option.number, error)) return false;
    // A glider run is recognised later by gliders being other than 0, so a 0 let through here
    // would look as if -gliders had never been given.
    if (*option.number != 2 && *option.number != 3) {
        return option_refuse(error, "option \"%s\" takes 2 or 3 gliders: \"%s\"", option.name, arguments[0]);
    }
    return true;
}

// A unit number: a whole decimal integer from 1.
bool read_unit(const OptionSpec& option, const char* argument, int64_t* target, OptionError* error) {
    // Parsing goes into a local, so *target keeps its former value when the argument is refused.
    int64_t value = 0;
    const DecimalStatus status = parse_int64(argument, &value);
    if (status == DECIMAL_NONE) return option_refuse_not_integer(option.name, argument, error);
    // 0 and negative numbers are integers like the others for the parser; value < 1 is what turns
    // them away. The later stages rely on it, since a unit_last of 0 stands for no -units at all.
    if (status == DECIMAL_OUT_OF_RANGE || value < 1) {
        return option_refuse(error, "option \"%s\": unit numbers start at 1: \"%s\"", option.name, argument);
    }
    *target = value;
    return true;
}

// -units f l: two unit numbers, f <= l.
bool read_units(const OptionSpec& option, char* const* arguments, OptionError* error) {
    SearchSettings* settings = static_cast<SearchSettings*>(option.own);
    // The first number is stored before the second is looked at, so a bad second argument leaves
    // unit_first already changed.
    if (!read_unit(option, arguments[0], &settings->unit_first, error) ||
        !read_unit(option, arguments[1], &settings->unit_last, error)) {
        return false;
    }
    // Equal numbers pass and ask for a single unit: -units 7 7 runs unit 7 alone. Whether the
    // units exist cannot be told yet; search_settings_check_units looks at that once they are
    // counted.
    if (settings->unit_last < settings->unit_first) {
        return option_refuse(error, "option \"%s\": the last unit comes before the first: \"%s\" \"%s\"",
                             option.name, arguments[0], arguments[1]);
    }
    return true;
}

// -shard k/n: "k/n" with 1 <= k <= n, both whole decimal integers.
bool read_shard(const OptionSpec& option, char* const* arguments, OptionError* error) {
    SearchSettings* settings = static_cast<SearchSettings*>(option.own);
    const char* argument = arguments[0];
    const char* slash = strchr(argument, '/');
    // For "3/8" this copies the "3" before the slash, as parse_int32 takes a terminated string;
    // the "8" after it already ends with the argument. Without a slash the copy is of length 0 and
    // is not parsed.
    std::string k(argument, slash != nullptr ? static_cast<size_t>(slash - argument) : 0);
    int32_t index = 0, count = 0;
    // The test for the slash must stay first: when there is none, the && chain ends there and
    // slash + 1 is never formed. Of the ranges, "4/4" passes, "0/4" fails on index >= 1 and "5/4"
    // on index <= count.
    const bool ok = slash != nullptr && parse_int32(k.c_str(), &index) == DECIMAL_OK &&
                    parse_int32(slash + 1, &count) == DECIMAL_OK && count >= 1 && index >= 1 &&
                    index <= count;
    if (!ok) {
        return option_refuse(error, "option \"%s\": not k/n with 1 <= k <= n: \"%s\"", option.name, argument);
    }
    // Both fields are set only after the whole argument has passed. As count is at least 1, shards
    // is no longer 0, which is how the later checks know that -shard was given.
    settings->shard = index;
    settings->shards = count;
    return true;
}

}  // namespace

// Builds the option table over the addresses of the fields of *settings and lets
// option_table_parse walk the arguments. Options can come in any order, so nothing here compares
// one with another; that waits for search_settings_finish, which the caller must run next.
bool search_settings_parse(int argc, char** argv, SearchSettings* settings, SettingsError* error) {
    SearchSettings* s = settings;
    // Counts are the integers that must not be negative.
    const OptionBounds count = OPTION_BOUNDS_NEGATIVE;
    // The table is local because its rows hold addresses inside this call's settings. Rows of kind
    // OPTION_OWN name the reader that checks the value; those whose reader needs more than its one
    // target also pass the settings in .own. The initialisers of a row must keep the order in
    // which OptionSpec declares its fields, or the row does not compile. For -filt, FILTER_SIZE -
    // 1 leaves room for the terminator that ends the loop over the letters later.
    const OptionSpec options[] = {
        {.name = "-pat", .kind = OPTION_TEXT_PAIR, .arguments = 2, .text = &s->file_a, .text2 = &s->file_b},
        {.name = "-nph", .kind = OPTION_OWN, .arguments = 1, .number = &s->phases, .read = read_phases},
        {.name = "-tc", .kind = OPTION_INT_PAIR, .arguments = 2, .number = &s->contact_first,
         .number2 = &s->contact_last},
        {.name = "-gen", .kind = OPTION_INT, .arguments = 1, .number = &s->eval_gen, .min = 0,
         .bounds = count},
        {.name = "-del1", .kind = OPTION_OWN, .arguments = 0, .flag = &s->delete_a,
         .read = read_evaluation_flag, .own = s},
        {.name = "-del2", .kind = OPTION_OWN, .arguments = 0, .flag = &s->delete_b,
         .read = read_evaluation_flag, .own = s},
        {.name = "-nosynch", .kind = OPTION_CLEAR, .arguments = 0, .flag = &s->synch},
        {.name = "-genafter", .kind = OPTION_OWN, .arguments = 1, .number = &s->gen_after, .min = 0,
         .bounds = count, .read = read_evaluation_count, .own = s},
        {.name = "-test1", .kind = OPTION_OWN, .arguments = 1, .text = &s->test1_file,
         .read = read_evaluation_file, .own = s},
        {.name = "-test2", .kind = OPTION_OWN, .arguments = 1, .text = &s->test2_file,
         .read = read_evaluation_file, .own = s},
        {.name = "-leq", .kind = OPTION_INT, .arguments = 1, .number = &s->filter.population_max},
        {.name = "-geq", .kind = OPTION_INT, .arguments = 1, .number = &s->filter.population_min},
        {.name = "-filt", .kind = OPTION_LETTERS, .arguments = 1, .letters = s->filter.letters,
         .max = FILTER_SIZE - 1},
        {.name = "-prio", .kind = OPTION_INT, .arguments = 1, .number = &s->priority},
        {.name = "-base0", .kind = OPTION_SET, .arguments = 0, .flag = &s->base0},
        {.name = "-where", .kind = OPTION_SET, .arguments = 0, .flag = &s->format.where},
        {.name = "-census", .kind = OPTION_OWN, .arguments = 0, .flag = &s->format.census,
         .read = read_evaluation_flag, .own = s},
        {.name = "-key", .kind = OPTION_SET, .arguments = 0, .flag = &s->format.key},
        {.name = "-distinct", .kind = OPTION_SET, .arguments = 0, .flag = &s->format.distinct},
        {.name = "-cgen", .kind = OPTION_OWN, .arguments = 1, .number = &s->format.census_limit, .min = 0,
         .bounds = count, .read = read_evaluation_count, .own = s},
        {.name = "-maxper", .kind = OPTION_OWN, .arguments = 1, .number = &s->max_period, .min = 0,
         .bounds = count, .read = read_period, .own = s},
        {.name = "-threads", .kind = OPTION_OWN, .arguments = 1, .number = &s->threads, .min = 0,
         .bounds = count, .read = read_threads},
        {.name = "-units", .kind = OPTION_OWN, .arguments = 2, .read = read_units, .own = s},
        {.name = "-shard", .kind = OPTION_OWN, .arguments = 1, .read = read_shard, .own = s},
        {.name = "-progress", .kind = OPTION_SET, .arguments = 0, .flag = &s->progress},
        {.name = "-afar", .kind = OPTION_SET, .arguments = 0, .flag = &s->afar},
        {.name = "-orient", .kind = OPTION_OWN, .arguments = 1, .number = &s->orientations,
         .read = read_orientations},
        {.name = "-join", .kind = OPTION_SET, .arguments = 0, .flag = &s->join},
        {.name = "-gliders", .kind = OPTION_OWN, .arguments = 1, .number = &s->gliders, .read = read_gliders},
        {.name = "-depth", .kind = OPTION_INT, .arguments = 1, .number = &s->depth, .min = 0,
         .max = GLIDER_DEPTH_MAX, .bounds = OPTION_BOUNDS_BETWEEN},
        {.name = "-summary", .kind = OPTION_OWN, .arguments = 0, .flag = &s->summary,
         .read = read_evaluation_flag, .own = s},
        {.name = "-classify", .kind = OPTION_TEXT, .arguments = 1, .text = &s->classify_file},
        {.name = "-h", .kind = OPTION_HELP, .arguments = 0, .flag = &s->help},
        {.name = "--help", .kind = OPTION_HELP, .arguments = 0, .flag = &s->help},
    };
    return option_table_parse(options, OPTION_STRAY_REFUSED, argc, argv, nullptr, error);
}

// The text is a constant that lives as long as the program, so the caller may keep the pointer and
// must not free it.
const char* search_usage() {
    return USAGE;
}

// Runs the checks that need more than one option, stopping at the first that fails, so their order
// decides which message the user sees. Call it once, after search_settings_parse and before
// search_run, which expects eval_gen already adjusted for -base0: a second call on the same
// settings would add that generation again.
bool search_settings_finish(SearchSettings* settings, SettingsError* error) {
    *error = SettingsError{};
    // -units is recognised by its fields having left their defaults of 1 and 0. read_units never
    // leaves unit_last at 0, so even -units 1 1 is noticed. Once this has passed, at most one of
    // the two options is in force, and the messages further down can name it by looking at shards
    // alone.
    if (settings->shards != 0 && (settings->unit_first != 1 || settings->unit_last != 0)) {
        return option_refuse(error, "options \"-units\" and \"-shard\" cannot be given together");
    }
    if (settings->gliders != 0 && settings->file_a != nullptr) {
        return option_refuse(error, "options \"-gliders\" and \"-pat\" cannot be given together");
    }
    if (settings->gliders != 0) {
        // A glider run evaluates what is left as it is: nothing is removed.
        const char* removal = settings->delete_a ? "-del1" : settings->delete_b ? "-del2"
                              : settings->test1_file != nullptr ? "-test1"
                              : settings->test2_file != nullptr ? "-test2"
                              : settings->gen_after != 0 ? "-genafter" : nullptr;
        // The chain above names the first removal option in its own fixed order, not in that of
        // the command line: -genafter 5 -del1 is reported as "-del1". -genafter 0 counts as not
        // given here, as it changes nothing.
        if (removal != nullptr) {
            return option_refuse(error, "option \"%s\" cannot be given with \"-gliders\"", removal);
        }
    }
    if (settings->summary && settings->gliders == 0) {
        return option_refuse(error, "option \"-summary\" needs \"-gliders\"");
    }
    // -classify, -pat and -gliders each choose what the program works on; with the check of
    // -gliders against -pat above, no two of them can be given together.
    if (settings->classify_file != nullptr && (settings->file_a != nullptr || settings->gliders != 0)) {
        return option_refuse(error, "option \"-classify\" cannot be given with \"-pat\" or \"-gliders\"");
    }
    // This compares the numbers as typed, before the first is raised to 1 further down. A window
    // that lies wholly before generation 1 therefore passes and ends up empty: first -3 and last 0
    // become first 1 and last 0.
    if (settings->contact_first > settings->contact_last) {
        return option_refuse(error,
                             "option \"-tc\": the first contact generation comes after the last: "
                             "\"%d\" \"%d\"",
                             settings->contact_first, settings->contact_last);
    }
    // One unknown letter refuses the whole option, so a mistyped class is reported and does not
    // silently show fewer lines. The alphabet must stay in step with the letters that
    // report_result reads.
    for (const char* p = settings->filter.letters; *p != '\0'; ++p) {
        if (strchr(FILTER_ALPHABET, *p) == nullptr) {
            return option_refuse(error,
                                 "option \"-filt\": %s is no class letter (n a p 1-4 g s f): \"%s\"",
                                 quoted_char(*p).c_str(), settings->filter.letters);
        }
    }
    // Defaults take part in this test too: -geq 9000 alone is refused, since the largest
    // population shown is still 8192 until -leq raises it. Equal bounds are allowed and show that
    // one population.
    if (settings->filter.population_min > settings->filter.population_max) {
        return option_refuse(error,
                             "options \"-geq\" and \"-leq\": the smallest population shown, %d, is "
                             "above the largest, %d",
                             settings->filter.population_min, settings->filter.population_max);
    }
    // An eval_gen of 0 means that collisions are only listed, so these options would have no
    // effect. The test comes before the -base0 step below, but would give the same answer after
    // it, as that step leaves 0 alone.
    if (settings->eval_gen == 0 && settings->evaluation_option != nullptr) {
        return option_refuse(error,
                             "option \"%s\" acts on an evaluation only: it needs \"-gen\" above 0",
                             settings->evaluation_option);
    }
    // No contact is met before generation 1, the patterns as read: a window
    // that begins earlier gives the same lines from 1 on, without walking
    // the empty generations before it.
    if (settings->contact_first < 1) settings->contact_first = 1;
    // A part's -distinct lines keep the first of each key within the part
    // only; without their keys they cannot be joined to the other parts'.
    const bool part = settings->shards != 0 || settings->unit_first != 1 || settings->unit_last != 0;
    // A part is known by the option, not by how much it covers: -shard 1/1, or -units from 1 to
    // the last unit, counts as one too, since the total is not known here. If two parts both meet
    // a class, each writes a line for it; the key field is what lets -join drop the second.
    if (settings->format.distinct && !settings->format.key && part) {
        return option_refuse(error,
                             "option \"-distinct\" with \"%s\" needs \"-key\": run every part with -distinct -key "
                             "and join their outputs, in unit order, with quarrix -join",
                             settings->shards != 0 ? "-shard" : "-units");
    }
    // A summary of a part counts that part only; the parts' lines, joined,
    // are counted once.
    if (settings->summary && part) {
        return option_refuse(error,
                             "option \"-summary\" with \"%s\" would count one part only: run every part with "
                             "-census -key in place of -summary and join their lines, in unit order, with "
                             "quarrix -join -summary",
                             settings->shards != 0 ? "-shard" : "-units");
    }
    // The sums are made in 64 bits, because eval_gen can be INT32_MAX and both the step for -base0
    // and the check after it would overflow 32. With -gen 200 -base0 the value becomes 201, as the
    // patterns as read are generation 1 inside the program; 0 stays 0 and still means list only.
    // With a max_period of 4 and no -genafter, the largest generation that passes is 2147483643.
    int64_t eval_gen = settings->eval_gen;
    if (settings->base0 && eval_gen >= 1) ++eval_gen;
    // The period search looks up to max_period generations past eval_gen +
    // gen_after.
    if (eval_gen != 0 && eval_gen + settings->gen_after + settings->max_period > INT32_MAX) {
        return option_refuse(error, "options \"-gen\" and \"-genafter\" reach past generation %d", INT32_MAX);
    }
    // The cast loses nothing: the value is 0, or it is part of a sum that was just found to fit
    // and whose other terms are not negative.
    settings->eval_gen = static_cast<int32_t>(eval_gen);
    return true;
}

// Kept apart from search_settings_finish because the total is known only after the units are
// counted, which for pattern files means reading them. Only the first unit is held against it: in
// a run of 12 units -units 10 50 passes this check, while -units 13 20 is refused. A unit_last of
// 0 means no -units, so a -shard run passes whatever the total, even 0.
bool search_settings_check_units(const SearchSettings& settings, int64_t units, SettingsError* error) {
    *error = SettingsError{};
    if (settings.unit_last == 0 || settings.unit_first <= units) return true;
    // The casts match %lld on platforms where int64_t is long and not long long.
    return option_refuse(error,
                         "option \"-units\": the first unit, %lld, lies past the last of the run, "
                         "which has %lld unit%s",
                         static_cast<long long>(settings.unit_first), static_cast<long long>(units),
                         units == 1 ? "" : "s");
}
