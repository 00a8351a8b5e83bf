// tessary's option parser on any command line, read in this process as
// tessary reads it. A refusal must say why on one line, in the words its kind
// promises; options that pass must lie within the ranges tessary_options.h
// promises.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "svg_grid.h"
#include "tessary_options.h"

namespace {

size_t line_breaks(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

bool is_help(const char* argument) { return strcmp(argument, "-h") == 0 || strcmp(argument, "--help") == 0; }

// An unknown argument is quoted whole; any other refusal names an option.
void check_refusal(const TessaryOptionsError& error, const FuzzArguments& arguments) {
    if (error.message.empty()) abort();
    if (line_breaks(error.message) > arguments.line_breaks) abort();
    if (error.failure == TESSARY_UNKNOWN_OPTION) {
        bool quoted = false;
        for (size_t k = 1; k < arguments.words.size(); ++k) {
            quoted = quoted || error.message == "Unknown option: \"" + arguments.words[k] + "\"";
        }
        if (!quoted) abort();
    } else if (error.failure == TESSARY_BAD_OPTION) {
        if (error.message.rfind("option", 0) != 0) abort();
    } else {
        abort();
    }
}

void check_ranges(const TessaryOptions& o) {
    if (o.cell != 0 && (o.cell < SVG_CELL_MIN || o.cell > SVG_CELL_MAX)) abort();
    if (o.cell != 0 && !o.svg) abort();
    if (int{o.svg} + int{o.rle} + int{o.html} > 1) abort();
    if (o.header && (o.svg || o.rle || o.html)) abort();
    if (o.spread < -1) abort();
    if (o.spread >= 0 && (o.svg || o.html || o.space == 0)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input's NUL bytes separate the arguments.
    FuzzArguments arguments("tessary", data, size);
    TessaryOptions options;
    TessaryOptionsError error;
    if (!tessary_options_parse(arguments.argc(), arguments.argv.data(), &options, &error)) {
        check_refusal(error, arguments);
        return 0;
    }
    if (error.failure != TESSARY_NO_FAILURE || !error.message.empty()) abort();
    if (options.help) {
        bool asked = false;
        for (int k = 1; k < arguments.argc(); ++k) asked = asked || is_help(arguments.argv[k]);
        if (!asked) abort();
        return 0;
    }
    check_ranges(options);
    return 0;
}
