#include "fatal.h"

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

void out_of_memory() {
    // No allocation here: stderr is unbuffered and fputs needs no memory.
    fputs(program(), stderr);
    fputs(": out of memory\n", stderr);
    _Exit(1);
}

}  // namespace

void fatal_install_handlers() {
    std::set_new_handler(out_of_memory);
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
