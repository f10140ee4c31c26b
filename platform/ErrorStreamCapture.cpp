#include "platform/ErrorStreamCapture.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <unistd.h>

#include "platform/FileDescriptor.h"

namespace
{
// How long the pipe must stay quiet after the stream was given back before the reader ends.
constexpr int QuietMilliseconds = 20;

void FlushErrorStreams()
{
    std::cerr.flush();
    std::fflush(stderr);
}

// The descriptor moved above the standard streams' (closed when it was below): a pipe made while the
// error stream was closed would otherwise take its number, and lose its end when the stream is redirected.
// -1 when it cannot be moved.
int AboveStandardStreams(int descriptor)
{
    if (descriptor > STDERR_FILENO)
        return descriptor;
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(descriptor);
    return moved;
}
} // namespace

ErrorStreamCapture::ErrorStreamCapture()
{
    FlushErrorStreams();
    // A stream closed when the program started is heard all the same, and closed again after.
    const bool streamOpen = fcntl(STDERR_FILENO, F_GETFD) >= 0;
    int ends[2], stop[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (pipe2(stop, O_CLOEXEC) != 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    for (int* descriptor : {&ends[0], &ends[1], &stop[0], &stop[1]})
        *descriptor = AboveStandardStreams(*descriptor);
    // Writers block on a full pipe as they would on a slow terminal, never fail.
    if (ends[1] >= 0)
        fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) & ~O_NONBLOCK);
    m_saved = streamOpen ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
    if (ends[0] < 0 || ends[1] < 0 || stop[0] < 0 || stop[1] < 0 || (streamOpen && m_saved < 0) ||
        dup2(ends[1], STDERR_FILENO) < 0) {
        for (const int descriptor : {m_saved, ends[0], ends[1], stop[0], stop[1]})
            if (descriptor >= 0)
                close(descriptor);
        m_saved = -1;
        return;
    }
    m_capturing = true;
    m_pipeRead = ends[0];
    m_pipeWrite = ends[1];
    m_stopRead = stop[0];
    m_stopWrite = stop[1];
    m_reader = std::thread([this] { PassOn(); });
}

bool ErrorStreamCapture::PassOnWaiting()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(m_pipeRead, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 && errno == EAGAIN;
        // Straight to the descriptor: the stdio stream may be wide-oriented by then, and refuse bytes. A
        // stream that takes no more loses the rest, and the capture goes on.
        if (m_saved >= 0)
            (void)WriteAll(m_saved, buffer, static_cast<size_t>(n));
        if (m_text.size() < MaxCapturedBytes)
            m_text.append(buffer, std::min(static_cast<size_t>(n), MaxCapturedBytes - m_text.size()));
    }
}

void ErrorStreamCapture::PassOn()
{
    // Once stopped, what still comes through the pipe was being written as the stream was given back
    // (another thread's write under way, a child process that holds a writing end): it is passed on until
    // the pipe has been quiet a moment, so that no writer is left with a pipe nobody reads.
    bool stopped = false;
    for (;;) {
        pollfd watched[2] = {{m_pipeRead, POLLIN, 0}, {m_stopRead, POLLIN, 0}};
        const int ready = poll(watched, stopped ? 1 : 2, stopped ? QuietMilliseconds : -1);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready == 0)
            return;
        stopped = stopped || (ready > 0 && watched[1].revents != 0);
        if (!PassOnWaiting())
            return;
    }
}

const std::string& ErrorStreamCapture::Stop()
{
    if (m_stopped || !m_capturing)
        return m_text;
    m_stopped = true;
    FlushErrorStreams();
    if (m_saved >= 0)
        dup2(m_saved, STDERR_FILENO);
    else
        close(STDERR_FILENO);
    close(m_pipeWrite);
    const char stop = 0;
    (void)WriteAll(m_stopWrite, &stop, 1);
    m_reader.join();
    for (const int descriptor : {m_pipeRead, m_stopRead, m_stopWrite, m_saved})
        if (descriptor >= 0)
            close(descriptor);
    return m_text;
}
