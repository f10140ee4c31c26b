/*
 * Presents a picture file as a wxInputStream over a POSIX descriptor, and opens such files so that
 * only a regular file yields a stream. OpenPictureFile opens without blocking, checks the file's
 * type with fstat, clears O_NONBLOCK and hands the descriptor to PictureFileStream, which closes
 * it when destroyed. A read retries after a signal; the errno of the first failed read is kept,
 * and ReadFailure returns it for any stream of this type.
 */
#include "objects/pictures/PictureFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PictureFileStream::PictureFileStream(int descriptor) : m_descriptor(descriptor) {}

PictureFileStream::~PictureFileStream()
{
    close(m_descriptor);
}

wxFileOffset PictureFileStream::GetLength() const
{
    struct stat status = {};
    return fstat(m_descriptor, &status) == 0 ? wxFileOffset(status.st_size) : wxInvalidOffset;
}

size_t PictureFileStream::OnSysRead(void* buffer, size_t size)
{
    ssize_t got;
    // A read interrupted by a signal is retried; a result of 0 is the end of the file, reported as
    // wxSTREAM_EOF.
    do
        got = read(m_descriptor, buffer, size);
    while (got < 0 && errno == EINTR);
    if (got > 0)
        return size_t(got);
    // Only the first failure is kept: later ones do not overwrite it.
    if (got < 0 && m_failure == 0)
        m_failure = errno;
    m_lasterror = got < 0 ? wxSTREAM_READ_ERROR : wxSTREAM_EOF;
    return 0;
}

wxFileOffset PictureFileStream::OnSysSeek(wxFileOffset position, wxSeekMode mode)
{
    const int whence = mode == wxFromStart ? SEEK_SET : mode == wxFromCurrent ? SEEK_CUR : SEEK_END;
    const off_t at = lseek(m_descriptor, off_t(position), whence);
    return at < 0 ? wxInvalidOffset : wxFileOffset(at);
}

wxFileOffset PictureFileStream::OnSysTell() const
{
    const off_t at = lseek(m_descriptor, 0, SEEK_CUR);
    return at < 0 ? wxInvalidOffset : wxFileOffset(at);
}

int ReadFailure(const wxInputStream& stream)
{
    // Any other kind of stream casts to null and reports 0.
    const auto* file = dynamic_cast<const PictureFileStream*>(&stream);
    return file ? file->Failure() : 0;
}

std::unique_ptr<wxInputStream> OpenPictureFile(const wxString& path, ImageHeader* problem, int* failure)
{
    const auto fail = [problem, failure](ImageHeader why, int error) {
        *problem = why;
        if (failure)
            *failure = error;
        return nullptr;
    };
    // Opened without blocking, so that a named pipe is seen for what it is rather than waited on
    const int fd = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Until a stream owns the descriptor, every failure below closes it itself.
    if (fd < 0) {
        const int error = errno;
        return fail(error == EACCES || error == EPERM     ? ImageHeader::NoPermission
                    : error == ENOENT || error == ENOTDIR ? ImageHeader::Unopened
                                                          : ImageHeader::ReadFailed,
                    error);
    }
    struct stat status = {};
    if (fstat(fd, &status) != 0) {
        const int error = errno;
        close(fd);
        return fail(ImageHeader::ReadFailed, error);
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        return fail(ImageHeader::NotRegular, 0);
    }
    // Clearing O_NONBLOCK makes later reads of the regular file ordinary blocking reads.
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        return fail(ImageHeader::ReadFailed, error);
    }
    *problem = ImageHeader::Read;
    return std::make_unique<PictureFileStream>(fd);
}
