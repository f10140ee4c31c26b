/*
 * Closes an owned descriptor when it is replaced, and writes a whole buffer despite short or
 * interrupted writes.
 */
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

void Descriptor::Reset(int fd)
{
    // A negative value means no descriptor is held, so nothing is closed.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // After a short write only the unwritten rest is tried again.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}
