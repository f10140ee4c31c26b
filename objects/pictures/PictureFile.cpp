#include "objects/pictures/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/wfstream.h>

std::unique_ptr<wxInputStream> OpenPictureFile(const wxString& path, ImageHeader* problem)
{
    // Opened without blocking, so that a named pipe is seen for what it is rather than waited on
    const int fd = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *problem = errno == EACCES || errno == EPERM ? ImageHeader::NoPermission : ImageHeader::Unopened;
        return nullptr;
    }
    struct stat status = {};
    const bool stated = fstat(fd, &status) == 0;
    if (!stated || !S_ISREG(status.st_mode)) {
        *problem = stated ? ImageHeader::NotRegular : ImageHeader::Unopened;
        close(fd);
        return nullptr;
    }
    FILE* file = fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 ? fdopen(fd, "rb") : nullptr;
    if (!file) {
        close(fd);
        *problem = ImageHeader::Unopened;
        return nullptr;
    }
    auto stream = std::make_unique<wxFFileInputStream>(file); // owns the file from here
    if (!stream->IsOk()) {
        *problem = ImageHeader::Unopened;
        return nullptr;
    }
    *problem = ImageHeader::Read;
    return stream;
}
