/*
 * Finds the test print queue's output folder and waits on it. The folder is returned only when
 * QUILLON_TEST_PRINT_OUTPUT is set and lpstat reports the scheduler running. A test takes
 * PrintedFiles before printing, runs the print through WithinPrintTimeout, and then gives that
 * snapshot to WaitForPrintedFile to find the new job. Both waits use the same two-minute limit.
 */
#include "PrintQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "support/PdfRender.h"

namespace
{
constexpr auto PrintTimeout = std::chrono::seconds(120);
} // namespace

std::string PrintOutputFolder()
{
    const char* output = std::getenv("QUILLON_TEST_PRINT_OUTPUT");
    if (!output || RunAndCapture("lpstat -r 2>&1").find("is running") == std::string::npos)
        return std::string();
    return output;
}

std::set<std::string> PrintedFiles(const std::string& folder)
{
    std::set<std::string> files;
    // rfind with position 0 is a starts-with test, so only "job-*.pdf" files count.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf" && entry.path().filename().string().rfind("job-", 0) == 0)
            files.insert(entry.path().string());
    return files;
}

bool WithinPrintTimeout(const std::function<bool()>& print)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // The watchdog sleeps until done is set or the limit passes. On timeout, _Exit ends the
        // whole process at once, because the print call blocking the main thread cannot be
        // interrupted.
        if (!finished.wait_for(lock, PrintTimeout, [&] { return done; })) {
            std::fprintf(stderr, "The print did not return within %lld seconds.\n",
                         static_cast<long long>(PrintTimeout.count()));
            std::_Exit(3);
        }
    });
    const bool printed = print();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // done is set under the mutex, so the watchdog's predicate cannot miss the notification.
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    return printed;
}

std::string WaitForPrintedFile(const std::string& folder, const std::set<std::string>& before)
{
    const auto deadline = std::chrono::steady_clock::now() + PrintTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // New files are looked for only while lpstat lists no pending job. Otherwise the test
        // sleeps 200 ms and asks again.
        if (RunAndCapture("lpstat -o 2>/dev/null").empty()) {
            for (const std::string& file : PrintedFiles(folder))
                if (!before.count(file))
                    return file;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::string();
}
