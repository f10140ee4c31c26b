#include "platform/ErrorStreamCapture.h"

#include <iostream>
#include <unistd.h>

namespace
{
// More than any report worth reading; a library that writes on and on is not kept in memory.
constexpr size_t MaxCapturedBytes = 64 * 1024;

void FlushErrorStreams()
{
    std::cerr.flush();
    std::fflush(stderr);
}
} // namespace

ErrorStreamCapture::ErrorStreamCapture()
{
    FlushErrorStreams();
    m_file = std::tmpfile();
    if (!m_file)
        return;
    m_saved = dup(STDERR_FILENO);
    if (m_saved < 0 || dup2(fileno(m_file), STDERR_FILENO) < 0) {
        if (m_saved >= 0)
            close(m_saved);
        std::fclose(m_file);
        m_saved = -1;
        m_file = nullptr;
    }
}

const std::string& ErrorStreamCapture::Stop()
{
    if (m_stopped || !m_file)
        return m_text;
    m_stopped = true;
    FlushErrorStreams();
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    std::rewind(m_file);
    m_text.resize(MaxCapturedBytes);
    m_text.resize(std::fread(&m_text[0], 1, MaxCapturedBytes, m_file));
    std::fclose(m_file);
    // Straight to the descriptor: the stdio stream may be wide-oriented by then, and refuse bytes.
    for (size_t written = 0; written < m_text.size();) {
        const ssize_t n = write(STDERR_FILENO, m_text.data() + written, m_text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    return m_text;
}
