#include "search_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decimal_scan.h"
#include "fatal.h"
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
};

struct Option {
    const char* name;
    OptionKind kind;
    int arguments;
    // Where the option writes; only the members its kind uses are set.
    const char* SearchSettings::*path1;
    const char* SearchSettings::*path2;
    int32_t SearchSettings::*int1;
    int32_t SearchSettings::*int2;
    bool SearchSettings::*flag;
    int32_t ReportFilter::*bound;  // a population bound of the report filter
};

const Option OPTIONS[] = {
    {"-pat", OPTION_PATHS, 2, &SearchSettings::file_a, &SearchSettings::file_b, nullptr, nullptr, nullptr, nullptr},
    {"-nph", OPTION_INT, 1, nullptr, nullptr, &SearchSettings::phases, nullptr, nullptr, nullptr},
    {"-tc", OPTION_INT_PAIR, 2, nullptr, nullptr, &SearchSettings::contact_first, &SearchSettings::contact_last, nullptr, nullptr},
    {"-gen", OPTION_COUNT, 1, nullptr, nullptr, &SearchSettings::eval_gen, nullptr, nullptr, nullptr},
    {"-del1", OPTION_FLAG_ON, 0, nullptr, nullptr, nullptr, nullptr, &SearchSettings::delete_a, nullptr},
    {"-del2", OPTION_FLAG_ON, 0, nullptr, nullptr, nullptr, nullptr, &SearchSettings::delete_b, nullptr},
    {"-nosynch", OPTION_FLAG_OFF, 0, nullptr, nullptr, nullptr, nullptr, &SearchSettings::synch, nullptr},
    {"-genafter", OPTION_COUNT, 1, nullptr, nullptr, &SearchSettings::gen_after, nullptr, nullptr, nullptr},
    {"-test1", OPTION_PATH, 1, &SearchSettings::test1_file, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"-test2", OPTION_PATH, 1, &SearchSettings::test2_file, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"-leq", OPTION_INT, 1, nullptr, nullptr, nullptr, nullptr, nullptr, &ReportFilter::population_max},
    {"-geq", OPTION_INT, 1, nullptr, nullptr, nullptr, nullptr, nullptr, &ReportFilter::population_min},
    {"-filt", OPTION_FILTER, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"-prio", OPTION_INT, 1, nullptr, nullptr, &SearchSettings::priority, nullptr, nullptr, nullptr},
    {"-base0", OPTION_FLAG_ON, 0, nullptr, nullptr, nullptr, nullptr, &SearchSettings::base0, nullptr},
};

const Option* find_option(const char* argument) {
    for (const Option& option : OPTIONS) {
        if (strcmp(option.name, argument) == 0) return &option;
    }
    return nullptr;
}

// Converts one integer argument into *target as "%d" would; an argument that
// does not begin with a number leaves *target as it was.
void read_int(const Option& option, const char* argument, bool count, int32_t* target) {
    DecimalScan scan = scan_decimal(argument);
    if (scan.status == DECIMAL_NONE) return;
    if (scan.status == DECIMAL_OUT_OF_RANGE) {
        fail(2, "option \"%s\": number out of range: \"%s\"", option.name, argument);
    }
    if (count && scan.value < 0) {
        fail(2, "option \"%s\" must not be negative: \"%s\"", option.name, argument);
    }
    *target = scan.value;
}

}  // namespace

void search_settings_parse(int argc, char** argv, SearchSettings* settings) {
    for (int i = 1; i < argc; ++i) {
        const Option* option = find_option(argv[i]);
        if (option == nullptr) {
            fprintf(stderr, "Unknown option: \"%s\"\n", argv[i]);
            exit(2);
        }
        if (argc - 1 - i < option->arguments) {
            fail(2, "option \"%s\" needs %d argument%s", option->name, option->arguments,
                 option->arguments == 1 ? "" : "s");
        }
        const char* first = option->arguments > 0 ? argv[i + 1] : nullptr;
        const char* second = option->arguments > 1 ? argv[i + 2] : nullptr;
        switch (option->kind) {
            case OPTION_PATHS:
                settings->*option->path1 = first;
                settings->*option->path2 = second;
                break;
            case OPTION_PATH:
                settings->*option->path1 = first;
                break;
            case OPTION_INT:
                read_int(*option, first, false,
                         option->bound != nullptr ? &(settings->filter.*option->bound)
                                                  : &(settings->*option->int1));
                break;
            case OPTION_COUNT:
                read_int(*option, first, true, &(settings->*option->int1));
                break;
            case OPTION_INT_PAIR:
                read_int(*option, first, false, &(settings->*option->int1));
                read_int(*option, second, false, &(settings->*option->int2));
                break;
            case OPTION_FLAG_ON:
                settings->*option->flag = true;
                break;
            case OPTION_FLAG_OFF:
                settings->*option->flag = false;
                break;
            case OPTION_FILTER:
                if (strlen(first) >= FILTER_SIZE) {
                    fail(2, "option \"%s\" takes at most %d characters", option->name,
                         FILTER_SIZE - 1);
                }
                strcpy(settings->filter.letters, first);
                break;
        }
        i += option->arguments;
    }
}

void search_settings_finish(SearchSettings* settings) {
    int64_t eval_gen = settings->eval_gen;
    if (settings->base0 && eval_gen >= 1) ++eval_gen;
    // The period search looks up to four generations past eval_gen + gen_after.
    if (eval_gen != 0 && eval_gen + settings->gen_after + 4 > INT32_MAX) {
        fail(2, "options \"-gen\" and \"-genafter\" reach past generation %d", INT32_MAX);
    }
    settings->eval_gen = static_cast<int32_t>(eval_gen);
}
