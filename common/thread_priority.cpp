/*
 * Levels become nice values, which are then set on one kernel thread by its id rather than on the
 * whole process.
 */
#include "thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

ThreadHandle GetCurrentThread() {
    return ThreadHandle{static_cast<long>(syscall(SYS_gettid))};
}

bool thread_priority_nice(int level, int* nice) {
    // Nice values run against the levels: a higher level gives a lower number, so level 2 becomes
    // -10 and level -2 becomes 10.
    switch (level) {
        case THREAD_PRIORITY_IDLE: *nice = 19; return true;
        case THREAD_PRIORITY_LOWEST: *nice = 10; return true;
        case THREAD_PRIORITY_BELOW_NORMAL: *nice = 5; return true;
        case THREAD_PRIORITY_NORMAL: *nice = 0; return true;
        case THREAD_PRIORITY_ABOVE_NORMAL: *nice = -5; return true;
        case THREAD_PRIORITY_HIGHEST: *nice = -10; return true;
        case THREAD_PRIORITY_TIME_CRITICAL: *nice = -20; return true;
        // *nice keeps its old value here.
        default: return false;
    }
}

bool SetThreadPriority(ThreadHandle thread, int level) {
    int nice = 0;
    if (!thread_priority_nice(level, &nice)) return false;
    // On Linux the nice value belongs to the thread named by its id.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(thread.tid), nice) == 0;
}
