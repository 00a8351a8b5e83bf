// A small whole search: the input is split at its first NUL byte into the two
// pattern files; the settings come from its last bytes. The search must end
// without fault, and with one thread and with two it must print the same.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "output_sink.h"
#include "search_run.h"
#include "search_settings.h"

namespace {

std::string searched(SearchSettings s, int threads) {
    s.threads = threads;
    std::string out;
    OutputSink sink = sink_to_buffer(&out);
    std::atomic<bool> stop{false};
    SearchReport report;
    search_run(s, &sink, &stop, &report);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 600) return 0;
    const uint8_t* end = data + size - 4;
    const uint8_t* split = data;
    while (split < end && *split != 0) ++split;
    FuzzFile a(data, static_cast<size_t>(split - data));
    FuzzFile b(split < end ? split + 1 : end, static_cast<size_t>(split < end ? end - split - 1 : 0));
    SearchSettings s;
    s.file_a = a.path.c_str();
    s.file_b = b.path.c_str();
    s.phases = 1 + end[0] % 3;
    s.contact_first = 1 + end[1] % 4;
    s.contact_last = s.contact_first + end[2] % 3;
    s.eval_gen = (end[3] & 3) == 0 ? 0 : end[3] % 120;
    s.delete_a = (end[3] & 4) != 0;
    s.delete_b = (end[3] & 8) != 0;
    s.format.key = (end[1] & 4) != 0;
    s.format.distinct = (end[1] & 8) != 0;
    s.priority = 0;
    if (searched(s, 1) != searched(s, 2)) abort();
    return 0;
}
