/*
 * Filters lines by key as byte ranges of the caller's buffer, so kept text is never assembled
 * here.
 */
#include "distinct_stage.h"

#include <cstring>

void distinct_write(DistinctStage* stage, OutputSink* to, const char* lines, size_t length,
                    const LineKey* keys, size_t count) {
    // Lines kept one after the other go out in one write.
    size_t run = 0, start = 0;
    for (size_t i = 0; i < count && start < length; ++i) {
        const void* newline = memchr(lines + start, '\n', length - start);
        const size_t end = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - lines) + 1
                                              : length;
        if (!stage->seen.insert(keys[i]).second) {
            if (start > run) sink_write(to, lines + run, start - run);
            run = end;
        }
        start = end;
    }
    // Nothing is pending when the last line was a repeat, since run then equals start.
    if (start > run) sink_write(to, lines + run, start - run);
}
