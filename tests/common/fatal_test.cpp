#include "fatal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace {

// Threads that run out of memory together: the line comes once and whole,
// never run together with another's ("common_testcommon_test: out of ..."),
// and the status is 1.
TEST(FatalOutOfMemoryDeathTest, ManyThreadsSayItOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<bool> go{false};
            std::vector<std::thread> threads;
            for (int i = 0; i < 8; ++i) {
                threads.emplace_back([&go] {
                    while (!go.load()) {
                    }
                    fatal_out_of_memory();
                });
            }
            go = true;
            for (std::thread& t : threads) t.join();
        },
        testing::ExitedWithCode(1), "^common_test: out of memory\n$");
}

// A failed operator new stops with the same line, in place of std::bad_alloc.
TEST(FatalOutOfMemoryDeathTest, FailedNewSaysIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fatal_install_handlers();
            std::new_handler handler = std::get_new_handler();
            handler();
        },
        testing::ExitedWithCode(1), "^common_test: out of memory\n$");
}

}  // namespace
