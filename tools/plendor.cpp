// plendor: prints the first pattern of every file named on the command line as
// one pattern line, one line per file, in the order of the arguments. Its
// output, gathered in a file, is a pattern file of many patterns.
//
// Every argument is a file name; there are no options. No arguments print
// nothing. A file that cannot be opened stops the program after the lines
// already printed, saying so on standard output.
#include <cstdio>

#include "cell_table.h"
#include "fatal.h"
#include "pattern_read.h"
#include "pattern_text.h"
#include "thread_priority.h"

int main(int argc, char** argv) {
    fatal_install_handlers();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);

    // One table for all files: the reader empties it before every pattern.
    CellTable table{};
    char text[PATTERN_TEXT_SIZE];
    for (int i = 1; i < argc; ++i) {
        // Only the first pattern is wanted; the rest of the file is not read.
        PatternError error;
        if (!pattern_read_first(argv[i], table.bucket, CELL_BUCKETS, &error)) {
            // The lines of the earlier files are already out, and stay.
            pattern_error_exit(error);
        }
        printf("%s\n", pattern_format(1, text, table.bucket, CELL_BUCKETS));
        output_check();
    }
    cells_clear(LAYER_ALL, table.bucket, CELL_BUCKETS);
    output_finish();
    return 0;
}
