// tessary's line reader and layout on any input: every line read is printed
// as a block at the positions the layout gives, with settings taken from the
// input's first bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes bytes{data, size};
    int32_t numbers[2];
    for (int32_t& v : numbers) {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u = u << 8 | bytes.next();
        v = static_cast<int32_t>(u);
    }
    const LayoutSettings settings{numbers[0], numbers[1]};
    FILE* in = fmemopen(const_cast<uint8_t*>(bytes.data), bytes.size, "rb");
    if (bytes.size == 0 || in == nullptr) {
        if (in != nullptr) fclose(in);
        return 0;
    }
    std::string printed;
    OutputSink sink = sink_to_buffer(&printed);
    std::string line;
    LayoutPosition at{0, 0};
    bool room = true;
    while (room && layout_read_line(in, &line)) {
        if (line.find('\n') != std::string::npos) abort();
        layout_write_block(&sink, line, at);
        LayoutPosition next{0, 0};
        room = layout_advance(at, settings, &next);
        if (room) at = next;
    }
    fclose(in);
    return 0;
}
