#include "platform/SafeFileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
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

// A file descriptor closed when it goes out of scope.
class Descriptor
{
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }

  private:
    int m_fd;
};

// Creates a new file named after `name` with six random letters added, in the folder; returns its
// descriptor and its name, or -1 with errno set. The mode 0666 goes through the umask, as for any new file.
int CreateTemporaryFile(int folder, const std::string& name, std::string& temporary)
{
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, sizeof Letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = name + '.';
        for (int k = 0; k < 6; ++k)
            temporary += Letters[pick(random)];
        const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     const std::function<void()>& beforeRename)
{
    const std::string target(path.fn_str());
    const size_t slash = target.rfind('/');
    const std::string folderPath = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty())
        return Fail(path, EISDIR, error);

    const Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return Fail(path, errno, error);
    std::string temporary;
    const int fd = CreateTemporaryFile(folder.Get(), name, temporary);
    if (fd < 0)
        return Fail(path, errno, error);

    bool written = WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    int failure = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && beforeRename)
        beforeRename();
    if (written && ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return Fail(path, failure, error);
    }
    return true;
}
