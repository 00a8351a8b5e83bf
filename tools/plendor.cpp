// plendor: prints the first pattern of every file named on the command line as
// one pattern line, one line per file, in the order of the arguments. Its
// output, gathered in a file, is a pattern file of many patterns.
//
//   plendor [-h | --help] [--] FILE...
//
// Options come before the file names: "-h" or "--help" prints a usage text
// and stops; "--" ends the options. Every other argument is a file name, one
// that begins with "-" too. No file names print nothing. A file that cannot
// be opened or read stops the program after the lines already printed, with
// the cause on standard error. A line cut at the writer's limit is said once
// on standard error, naming its file.
#include <cstdio>
#include <cstring>

#include "cell_table.h"
#include "fatal.h"
#include "pattern_read.h"
#include "pattern_text.h"
#include "thread_priority.h"

namespace {

const char USAGE[] =
    "Usage: plendor [--] FILE... > list.txt\n"
    "\n"
    "Prints the first pattern of each file as one pattern line (rows of \"*\" live\n"
    "and \".\" dead, each closed by \"!\"), one line per file in the order given, so\n"
    "that many patterns can be gathered in one pattern file for quarrix.\n"
    "\n"
    "  -h, --help  print this text and stop\n"
    "  --          end of options: every later argument is a file name\n"
    "\n"
    "Example:\n"
    "  plendor examples/still_lifes/*.txt > still.txt\n";

}  // namespace

int main(int argc, char** argv) {
    fatal_install_handlers();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);

    int first = 1;
    if (first < argc && (strcmp(argv[first], "-h") == 0 || strcmp(argv[first], "--help") == 0)) {
        fputs(USAGE, stdout);
        output_finish();
        return 0;
    }
    if (first < argc && strcmp(argv[first], "--") == 0) ++first;

    // One table for all files: the reader empties it before every pattern.
    CellTable table{};
    char text[PATTERN_TEXT_SIZE];
    bool cut_said = false;
    for (int i = first; i < argc; ++i) {
        // Only the first pattern is wanted; the rest of the file is not read.
        PatternError error;
        if (!pattern_read_first(argv[i], table.bucket, CELL_BUCKETS, &error)) {
            // The lines of the earlier files are already out, and stay.
            pattern_error_exit(error);
        }
        bool cut = false;
        printf("%s\n", pattern_format(1, text, table.bucket, CELL_BUCKETS, &cut));
        output_check();
        if (cut && !cut_said) {
            fflush(stdout);
            fprintf(stderr,
                    "plendor: %s: pattern line cut at the limit of %d characters; later cuts are "
                    "not reported\n",
                    argv[i], PATTERN_LINE_LIMIT);
            cut_said = true;
        }
    }
    cells_clear(LAYER_ALL, table.bucket, CELL_BUCKETS);
    output_finish();
    return 0;
}
