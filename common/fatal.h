// The few ways a program of the suite stops on its own: out of memory, a
// failed write to standard output, and errors it reports itself. Each prints
// one line on standard error naming the program and the cause.
#pragma once

// Makes every failed allocation stop the program with "<program>: out of
// memory" and status 1, in place of an exception nobody catches.
void fatal_install_handlers();

// Stops the program with "<program>: out of memory" and status 1: what every
// failed allocation comes to, whether of operator new, malloc or a thread's
// start. Safe from any thread, and from several at once: the line is written
// whole, by one write, and only by the first caller; the others wait for the
// exit it makes.
[[noreturn]] void fatal_out_of_memory();

// Stops with "<program>: error writing standard output: <cause>" and status 1
// when an earlier write to standard output failed. A closed pipe still ends
// the program by its signal, as usual.
void output_check();

// Flushes standard output, then output_check(). Call before a normal exit.
void output_finish();

// Stops with "<program>: error writing standard output: <cause>" and status 1,
// the cause being strerror(error), or "write failed" when error is not an
// errno value (-1): what a program says when its output sink failed.
[[noreturn]] void output_fail(int error);

// Prints "<program>: " and the formatted message and a newline on standard
// error, then exits with `status`.
[[noreturn]] void fail(int status, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
