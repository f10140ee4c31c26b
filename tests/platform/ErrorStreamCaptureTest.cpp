#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/ErrorStreamCapture.h"
#include "support/PdfRender.h"

namespace
{
// The size of the file open as the descriptor.
long long SizeOf(int descriptor)
{
    struct stat status;
    return fstat(descriptor, &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}
} // namespace

// What a library writes on the standard error stream while it is heard passes on as it comes, however
// much it writes: nothing waits in a file until the capture stops. The capture keeps only its first
// MaxCapturedBytes, and gives the stream back when it stops.
TEST(ErrorStreamCaptureTest, PassesEveryByteOnAsItComesAndKeepsOnlyItsFirstBytes)
{
    const std::string path = TemporaryPath(".log");
    const int sink = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(sink, 0);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    ASSERT_EQ(dup2(sink, STDERR_FILENO), STDERR_FILENO);

    constexpr long long Written = 1024 * 1024;
    long long passedWhileHeard = 0;
    std::string kept;
    {
        ErrorStreamCapture capture;
        const std::string part(4096, 'e');
        for (long long done = 0; done < Written; done += static_cast<long long>(part.size()))
            ASSERT_EQ(write(STDERR_FILENO, part.data(), part.size()), static_cast<ssize_t>(part.size()));
        // The capture's reader passes the bytes on: wait until it has, or give up after a long while (a
        // guard against a hang, not a bound of the work).
        for (int wait = 0; wait < 1000 && SizeOf(sink) < Written; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        passedWhileHeard = SizeOf(sink);
        kept = capture.Stop();
    }
    const char after[] = "after";
    ASSERT_EQ(write(STDERR_FILENO, after, 5), 5);
    dup2(saved, STDERR_FILENO);
    close(saved);

    EXPECT_EQ(passedWhileHeard, Written);
    EXPECT_EQ(kept, std::string(ErrorStreamCapture::MaxCapturedBytes, 'e'));
    EXPECT_EQ(SizeOf(sink), Written + 5); // the stream given back: written to straight
    close(sink);
    std::remove(path.c_str());
}

// A program started with its error stream closed: the capture's own pipe must not take the stream's
// descriptor, or its reader would wait on the wrong end while a driver that writes more than the pipe
// holds waits for it. Everything written is heard and the stream is closed again after.
TEST(ErrorStreamCaptureTest, HearsEverythingWhenTheStreamWasClosed)
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    close(STDERR_FILENO);

    constexpr size_t Written = 256 * 1024; // four times what a pipe holds
    size_t written = 0;
    bool closedAfter = false;
    std::string kept;
    {
        ErrorStreamCapture capture;
        // Written without blocking, so that a reader that never reads fails the test rather than hangs
        // it: a writer that cannot go on for ten seconds has been left with a pipe nobody reads.
        const int flags = fcntl(STDERR_FILENO, F_GETFL);
        fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
        const std::string part(4096, 'd');
        for (int waits = 0; written < Written && waits < 1000;) {
            const ssize_t n = write(STDERR_FILENO, part.data(), std::min(part.size(), Written - written));
            if (n > 0) {
                written += static_cast<size_t>(n);
            } else {
                ++waits;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        fcntl(STDERR_FILENO, F_SETFL, flags);
        kept = capture.Stop();
        closedAfter = fcntl(STDERR_FILENO, F_GETFD) < 0;
    }
    dup2(saved, STDERR_FILENO);
    close(saved);

    EXPECT_EQ(written, Written);
    EXPECT_EQ(kept, std::string(ErrorStreamCapture::MaxCapturedBytes, 'd'));
    EXPECT_TRUE(closedAfter);
}
