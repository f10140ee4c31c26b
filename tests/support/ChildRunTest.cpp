#include <atomic>
#include <chrono>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

#include "support/ChildRun.h"

// Another thread of the test holds a lock nearly all the time (as a thread measuring text holds the font
// cache's) and the work takes it: a forked child would wait for ever for a lock whose holder it never had.
// The runner refuses at once, naming the thread, and the test fails; once the thread has ended, the same
// work runs.
TEST(ChildRunTest, ALockHeldByAnotherThreadDoesNotHangTheChild)
{
    std::mutex lock;
    std::atomic<bool> stop{false};
    std::thread holder([&] {
        while (!stop) {
            {
                const std::lock_guard<std::mutex> held(lock);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto work = [&lock] {
        const std::lock_guard<std::mutex> held(lock);
        return std::string("locked");
    };
    EXPECT_EQ(pthread_setname_np(holder.native_handle(), "lock holder"), 0);
    ChildRun refused;
    EXPECT_NONFATAL_FAILURE(refused = RunInChild(work, 10),
                            "forks only a test process without other threads");
    EXPECT_FALSE(refused.finished);
    EXPECT_NE(refused.report.find("lock holder"), std::string::npos) << refused.report;
    stop = true;
    holder.join();
    const ChildRun run = RunInChild(work, 10);
    EXPECT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.report, "locked");
}
