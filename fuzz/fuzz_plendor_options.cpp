// plendor's option parser on any command line, read in this process as
// plendor reads it. A refusal must say why on one line, naming the option;
// options that pass must lie within the ranges plendor_options.h promises,
// and the file names must start where the options end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "plendor_options.h"
#include "split_objects.h"

namespace {

size_t line_breaks(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

bool is_option(const char* argument) {
    for (const char* name : {"-h", "--help", "-split", "-gap", "-census", "-cgen", "--"}) {
        if (strcmp(argument, name) == 0) return true;
    }
    return false;
}

// Only -gap and -cgen take a value, so only they can be refused.
void check_refusal(const PlendorOptionsError& error, size_t argument_breaks) {
    if (error.failure != PLENDOR_BAD_OPTION) abort();
    if (error.message.empty()) abort();
    if (line_breaks(error.message) > argument_breaks) abort();
    if (error.message.rfind("option \"-gap\"", 0) != 0 && error.message.rfind("option \"-cgen\"", 0) != 0) {
        abort();
    }
}

void check_options(const PlendorOptions& o, const FuzzArguments& arguments) {
    if (o.gap < 1 || o.gap > SPLIT_GAP_MAX) abort();
    if (o.census_limit < 0) abort();
    if (o.first_file < 1 || o.first_file > arguments.argc()) abort();
    const char* before = o.first_file > 1 ? arguments.argv[o.first_file - 1] : "";
    if (o.help) {
        if (strcmp(before, "-h") != 0 && strcmp(before, "--help") != 0) abort();
        return;
    }
    // The options end at "--" or at the first argument that is none; "--"
    // is never a value, for the values are integers.
    if (o.first_file < arguments.argc() && strcmp(before, "--") != 0 &&
        is_option(arguments.argv[o.first_file])) {
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input's NUL bytes separate the arguments.
    FuzzArguments arguments("plendor", data, size);
    PlendorOptions options;
    PlendorOptionsError error;
    if (!plendor_options_parse(arguments.argc(), arguments.argv.data(), &options, &error)) {
        check_refusal(error, arguments.line_breaks);
        return 0;
    }
    if (error.failure != PLENDOR_NO_FAILURE || !error.message.empty()) abort();
    check_options(options, arguments);
    return 0;
}
