// Loaded into a program by the tests with LD_PRELOAD, it makes the faults that QUILLON_SAVE_FAULTS names
// happen to the program's saves: "folder-sync" fails the sync of a folder with EIO, as on a failing disk;
// "proc-links" refuses links made through /proc with ENOENT, as where /proc is not mounted.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool Injected(const char* fault)
{
    const char* faults = std::getenv("QUILLON_SAVE_FAULTS");
    return faults && std::strstr(faults, fault);
}
} // namespace

extern "C" int fsync(int fd)
{
    static const auto librarySync = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat status;
    if (Injected("folder-sync") && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    return librarySync(fd);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const auto libraryLink =
        reinterpret_cast<int (*)(int, const char*, int, const char*, int)>(::dlsym(RTLD_NEXT, "linkat"));
    if (Injected("proc-links") && std::strncmp(from, "/proc/", 6) == 0) {
        errno = ENOENT;
        return -1;
    }
    return libraryLink(fromFolder, from, toFolder, to, flags);
}
