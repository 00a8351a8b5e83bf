/*
 * Takes the patterns of both files one by one through a single table and stops at the first
 * without a motion inside the limit. On the way it notes the first resting pattern of each file,
 * and compares the two notes only once both files are read to their end.
 */
#include "afar_patterns.h"

#include <vector>

#include "cell_table.h"
#include "live_cells.h"
#include "pattern_motion.h"

AfarCheck afar_patterns_check(const SearchSettings& s, std::string* refusal, PatternError* error) {
    const char* paths[2] = {s.file_a, s.file_b};
    int64_t at_rest[2] = {0, 0};  // the first pattern of each file that stays put; 0 for none
    CellTable* table = new CellTable{};
    AfarCheck check = AFAR_PATTERNS_OK;
    for (int i = 0; i < 2 && check == AFAR_PATTERNS_OK; ++i) {
        PatternStream* stream = pattern_open(paths[i], error, nullptr, s.held);
        if (stream == nullptr) check = AFAR_READ_FAILED;
        PatternRead read = PATTERN_GOT;
        std::vector<LivePoint> cells;
        PatternMotion motion;
        // The check comes before the read, so a stream that failed to open is never read and a
        // refusal ends the loop at once.
        for (int64_t k = 1; check == AFAR_PATTERNS_OK &&
                            (read = pattern_next(stream, table->bucket, CELL_BUCKETS, error)) == PATTERN_GOT;
             ++k) {
            cells.clear();
            live_cells_append(LAYER_ALL, table->bucket, CELL_BUCKETS, &cells);
            if (!pattern_motion(cells, MOTION_PERIOD_MAX, &motion)) {
                *refusal = "option \"-afar\": pattern " + std::to_string(k) + " of " + paths[i] +
                           " is neither periodic nor a spaceship within " + std::to_string(MOTION_PERIOD_MAX) +
                           " generations";
                check = AFAR_PATTERN_REFUSED;
            } else if (!motion_moves(motion) && at_rest[i] == 0) {
                at_rest[i] = k;
            }
        }
        // Any other ending of the reads counts as the normal end of the file.
        if (check == AFAR_PATTERNS_OK && read == PATTERN_FAILED) check = AFAR_READ_FAILED;
        pattern_close(stream);
    }
    cells_clear(LAYER_ALL, table->bucket, CELL_BUCKETS);
    delete table;
    // One resting pattern in each file is enough: if A's second and B's third rest, the run is
    // refused naming 2 and 3, even when A's first moves.
    if (check == AFAR_PATTERNS_OK && at_rest[0] != 0 && at_rest[1] != 0) {
        *refusal = "option \"-afar\": pattern " + std::to_string(at_rest[0]) + " of " + paths[0] +
                   " and pattern " + std::to_string(at_rest[1]) + " of " + paths[1] +
                   " both stay where they are: nothing comes from afar";
        check = AFAR_PATTERN_REFUSED;
    }
    return check;
}
