/*
 * Turns a command line into writes through the pointers of an option table. option_table_parse
 * walks argv once, finds each name, checks that enough arguments remain and lets read_option store
 * them by kind. Integers go through option_read_int, which hands a number outside its limits to
 * refuse_bounds. Refusals return false, so callers pass the result straight up; the first one ends
 * the reading, with the targets of earlier options already written.
 */
#include "option_table.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "decimal_scan.h"
#include "format_text.h"

namespace {

// A linear search: of two entries with the same name the first wins. The result points into the
// caller's table.
const OptionSpec* find_option(std::span<const OptionSpec> table, const char* argument) {
    for (const OptionSpec& option : table) {
        if (strcmp(option.name, argument) == 0) return &option;
    }
    return nullptr;
}

// An integer that is one but lies outside option's min..max, or beyond the
// 32-bit range (beyond_32_bits), refused in the words option.bounds names.
bool refuse_bounds(const OptionSpec& option, const char* argument, bool beyond_32_bits, OptionError* error) {
    switch (option.bounds) {
        case OPTION_BOUNDS_NEGATIVE:
            // Beyond 32 bits the number may just as well be a huge positive one, such as
            // "2147483648", so that case falls through to the neutral wording at the end.
            if (!beyond_32_bits) {
                return option_refuse(error, "option \"%s\" must not be negative: \"%s\"", option.name,
                                     argument);
            }
            break;
        case OPTION_BOUNDS_BETWEEN:
            return option_refuse(error, "option \"%s\" must lie between %d and %d: \"%s\"", option.name,
                                 option.min, option.max, argument);
        case OPTION_BOUNDS_RANGE:
            break;
    }
    return option_refuse(error, "option \"%s\": number out of range: \"%s\"", option.name, argument);
}

// Reads one option's arguments, arguments[0..option.arguments-1], into its
// targets; false, with *error set, when they are refused.
bool read_option(const OptionSpec& option, char* const* arguments, OptionError* error) {
    switch (option.kind) {
        case OPTION_SET:
        case OPTION_HELP:
            *option.flag = true;
            return true;
        case OPTION_CLEAR:
            *option.flag = false;
            return true;
        case OPTION_END:
            return true;
        case OPTION_INT:
            return option_read_int(option, arguments[0], option.number, error);
        case OPTION_INT_PAIR:
            // The && stops at a bad first number, leaving *number2 untouched; a bad second one
            // leaves *number already written.
            return option_read_int(option, arguments[0], option.number, error) &&
                   option_read_int(option, arguments[1], option.number2, error);
        case OPTION_TEXT:
            *option.text = arguments[0];
            return true;
        case OPTION_TEXT_PAIR:
            *option.text = arguments[0];
            *option.text2 = arguments[1];
            return true;
        case OPTION_LETTERS:
            // A text of exactly max characters passes, and its NUL then takes the last of the max
            // + 1 bytes of letters.
            if (strlen(arguments[0]) > static_cast<size_t>(option.max)) {
                return option_refuse(error, "option \"%s\" takes at most %d characters", option.name,
                                     option.max);
            }
            strcpy(option.letters, arguments[0]);
            return true;
        case OPTION_OWN:
            return option.read(option, arguments, error);
    }
    return true;
}

}  // namespace

bool option_table_parse(std::span<const OptionSpec> table, OptionStray stray, int argc, char** argv,
                        int* next, OptionError* error) {
    *error = OptionError{};
    int i = 1;
    while (i < argc) {
        const OptionSpec* option = find_option(table, argv[i]);
        if (option == nullptr) {
            if (stray == OPTION_STRAY_ENDS) break;
            error->failure = OPTION_UNKNOWN;
            error->message = std::string("Unknown option: \"") + argv[i] + "\"";
            return false;
        }
        // argc - 1 - i arguments follow the name: with argc 4 and i 2 that is 1, too few for a
        // pair. Checking here keeps read_option from reading past the line's arguments.
        if (argc - 1 - i < option->arguments) {
            return option_refuse(error, "option \"%s\" needs %d argument%s", option->name, option->arguments,
                                 option->arguments == 1 ? "" : "s");
        }
        if (!read_option(*option, argv + i + 1, error)) return false;
        // Steps over the name and its arguments before the break below, so that *next lies past a
        // help or end option too.
        i += 1 + option->arguments;
        // The rest of the line is not read: "-h" after a bad option reports
        // the option, before it the help wins.
        if (option->kind == OPTION_HELP || option->kind == OPTION_END) break;
    }
    if (next != nullptr) *next = i;
    return true;
}

bool option_read_int(const OptionSpec& option, const char* argument, int32_t* target, OptionError* error) {
    // Parsed into a local first, so a refused argument leaves *target as it was.
    int32_t value = 0;
    switch (parse_int32(argument, &value)) {
        case DECIMAL_NONE:
            return option_refuse_not_integer(option.name, argument, error);
        case DECIMAL_OUT_OF_RANGE:
            return refuse_bounds(option, argument, true, error);
        case DECIMAL_OK:
            break;
    }
    if (value < option.min || value > option.max) return refuse_bounds(option, argument, false, error);
    *target = value;
    return true;
}

bool option_refuse_not_integer(const char* name, const char* argument, OptionError* error) {
    return option_refuse(error, "option \"%s\": not an integer: \"%s\"", name, argument);
}

bool option_refuse(OptionError* error, const char* format, ...) {
    va_list args;
    va_start(args, format);
    error->failure = OPTION_REFUSED;
    error->message = format_text(format, args);
    va_end(args);
    return false;
}
