// quarrix's option parser on any command line, read in this process as
// quarrix reads it: parsed, then finished unless refused or asked for help.
// A refusal must say why on one line; settings that pass must lie within the
// ranges search_settings.h promises.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "collision.h"
#include "fuzz_input.h"
#include "report_result.h"
#include "search_settings.h"

namespace {

size_t line_breaks(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

// The message may quote arguments as given, so the line breaks in it are at
// most those of the arguments; the kind decides how it begins.
void check_refusal(const SettingsError& error, size_t argument_breaks) {
    if (error.message.empty()) abort();
    if (line_breaks(error.message) > argument_breaks) abort();
    const bool unknown = error.message.rfind("Unknown option: \"", 0) == 0;
    if (error.failure == SETTINGS_UNKNOWN_OPTION && !unknown) abort();
    if (error.failure == SETTINGS_BAD_OPTION && (unknown || error.message.rfind("option", 0) != 0)) abort();
    if (error.failure == SETTINGS_NO_FAILURE) abort();
}

void check_ranges(const SearchSettings& s) {
    if ((s.file_a == nullptr) != (s.file_b == nullptr)) abort();
    if (s.contact_first < 1) abort();
    if (s.phases < 1) abort();
    if (s.contact_first > s.contact_last && s.contact_last >= 1) abort();
    if (strspn(s.filter.letters, "nap1234gsf") != strlen(s.filter.letters)) abort();
    if (s.filter.population_min > s.filter.population_max) abort();
    if (s.eval_gen == 0 && s.evaluation_option != nullptr) abort();
    if (s.eval_gen < 0 || s.gen_after < 0 || s.threads < 0 || s.format.census_limit < 0) abort();
    if (s.max_period < 1 || s.max_period > PERIOD_LIMIT) abort();
    if (s.eval_gen != 0 && int64_t{s.eval_gen} + s.gen_after + s.max_period > INT32_MAX) abort();
    if (s.unit_first < 1 || (s.unit_last != 0 && s.unit_last < s.unit_first)) abort();
    if (s.shards == 0 ? s.shard != 0 : (s.shard < 1 || s.shard > s.shards)) abort();
    if (s.shards != 0 && (s.unit_first != 1 || s.unit_last != 0)) abort();
    if (memchr(s.filter.letters, 0, FILTER_SIZE) == nullptr) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input's NUL bytes separate the arguments.
    FuzzArguments args("quarrix", data, size);
    const size_t argument_breaks = args.line_breaks;
    std::vector<char*>& argv = args.argv;
    const std::vector<std::string>& words = args.words;

    SearchSettings settings;
    SettingsError error;
    if (!search_settings_parse(static_cast<int>(words.size()), argv.data(), &settings, &error)) {
        check_refusal(error, argument_breaks);
        return 0;
    }
    if (error.failure != SETTINGS_NO_FAILURE) abort();
    if (settings.help) return 0;
    if (!search_settings_finish(&settings, &error)) {
        check_refusal(error, argument_breaks);
        return 0;
    }
    check_ranges(settings);
    return 0;
}
