#include "fatal.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char* program() {
    // glibc keeps the short name of argv[0]; no state of our own is needed.
    return program_invocation_short_name;
}

// Whether some thread has begun to say "out of memory". The one mutable
// file-scope value of the suite: running out of memory is a state of the
// process, met by any of its threads, and the message must be said once.
std::atomic_flag out_of_memory_said = ATOMIC_FLAG_INIT;

void out_of_memory_handler() {
    fatal_out_of_memory();
}

}  // namespace

void fatal_install_handlers() {
    std::set_new_handler(out_of_memory_handler);
}

void fatal_out_of_memory() {
    if (out_of_memory_said.test_and_set()) {
        // Another thread is saying it and ends the process; returning would
        // retry the allocation, and exiting now could cut its line off.
        for (;;) pause();
    }
    // No allocation here: the line is built on the stack and written by one
    // write(2), so that it reaches standard error whole.
    static constexpr char cause[] = ": out of memory\n";
    char line[256];
    const size_t name = std::min(strlen(program()), sizeof line - sizeof cause);
    memcpy(line, program(), name);
    memcpy(line + name, cause, sizeof cause - 1);
    const ssize_t written = write(STDERR_FILENO, line, name + sizeof cause - 1);
    (void)written;  // nothing more can be done when standard error fails
    _Exit(1);
}

void output_fail(int error) {
    fprintf(stderr, "%s: error writing standard output: %s\n", program(),
            error > 0 ? strerror(error) : "write failed");
    _Exit(1);
}

void output_check() {
    if (!ferror(stdout)) return;
    output_fail(errno);
}

void output_finish() {
    errno = 0;
    if (fflush(stdout) != 0 && !ferror(stdout)) {
        fprintf(stderr, "%s: error writing standard output: %s\n", program(), strerror(errno));
        _Exit(1);
    }
    output_check();
}

void fail(int status, const char* format, ...) {
    fflush(stdout);
    fprintf(stderr, "%s: ", program());
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    fputc('\n', stderr);
    exit(status);
}
