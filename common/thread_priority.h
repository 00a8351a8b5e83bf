// Scheduling priority of the running thread, in the levels the tools are
// written against: idle (-15), lowest (-2), below normal (-1), normal (0),
// above normal (1), highest (2) and time-critical (15).
//
// This platform has no such levels; each is mapped onto the thread's nice
// value (19 for idle down to -20 for time-critical). Any other number is no
// level and is refused, leaving the priority as it was, as is a raise that the
// process is not allowed. Callers ignore the result, as the tools do.
#pragma once

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

struct ThreadHandle {
    long tid;  // kernel thread id
};

// The calling thread.
ThreadHandle GetCurrentThread();

// Sets the thread's priority to `level`; false when the level is none of the
// seven above or the system refused it.
bool SetThreadPriority(ThreadHandle thread, int level);

// The nice value a level maps to; false when `level` is no level.
bool thread_priority_nice(int level, int* nice);
