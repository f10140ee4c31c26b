#include "platform/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool Fail(const wxString& path, int errorNumber, wxString* error)
{
    if (error)
        *error = wxString::Format(wxT("Cannot write the file %s: %s."), path,
                                  wxString::FromUTF8(std::strerror(errorNumber)));
    return false;
}

// Writes everything, going on after short writes and interrupted calls; false with errno set otherwise.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error)
{
    const wxScopedCharBuffer target = path.fn_str();
    std::string temporary = std::string(target.data()) + ".XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0)
        return Fail(path, errno, error);
    // mkstemp makes the file private; an exported file gets the permissions any new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    bool written = WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    int failure = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && ::rename(temporary.c_str(), target.data()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return Fail(path, failure, error);
    }
    return true;
}
