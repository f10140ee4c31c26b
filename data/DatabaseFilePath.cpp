#include "data/DatabaseFilePath.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{
// How long the window waits for a path to be looked at: as long as for a source's stopped operation.
constexpr std::chrono::milliseconds PathAnswerWait(500);

DatabasePath ExamineName(const char* name, std::uint64_t* fileSize)
{
    struct stat status;
    if (stat(name, &status) != 0)
        return DatabasePath::Missing;
    if (S_ISDIR(status.st_mode))
        return DatabasePath::Folder;
    if (!S_ISREG(status.st_mode))
        return DatabasePath::NotRegular;
    if (fileSize)
        *fileSize = static_cast<std::uint64_t>(status.st_size);
    return DatabasePath::File;
}

// One look at a path, shared by the caller and the thread that makes it.
struct PathLook {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    DatabasePath kind = DatabasePath::Missing;
};

// What the path names, looked at on a thread of its own: none when that has not answered within
// PathAnswerWait (a share that stopped answering holds the look, not the caller). A look that does not
// answer is left to end by itself; it touches nothing but its own PathLook.
std::optional<DatabasePath> ExamineWithin(const wxString& path)
{
    auto look = std::make_shared<PathLook>();
    std::thread([look, name = std::string(path.fn_str())] {
        const DatabasePath kind = ExamineName(name.c_str(), nullptr);
        const std::lock_guard<std::mutex> lock(look->mutex);
        look->kind = kind;
        look->done = true;
        look->answered.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(look->mutex);
    if (!look->answered.wait_for(lock, PathAnswerWait, [&look] { return look->done; }))
        return std::nullopt;
    return look->kind;
}
} // namespace

DatabasePath ExamineDatabasePath(const wxString& path, std::uint64_t* fileSize)
{
    return ExamineName(path.fn_str(), fileSize);
}

wxString WhyNoDatabaseIn(DatabasePath kind)
{
    switch (kind) {
    case DatabasePath::Folder:
        return wxT("is a folder, not a database file. Choose the database file in it.");
    case DatabasePath::NotRegular:
        return wxT("is not a regular file (a FIFO, a device or a socket), so it holds no database. Choose "
                   "the database file itself.");
    case DatabasePath::Missing:
    case DatabasePath::File:
        break;
    }
    return wxString();
}

wxString WhyNotADatabaseFile(const wxString& path)
{
    if (path.empty())
        return wxT("Type the path of the database file, or choose it with Browse.");
    const std::optional<DatabasePath> looked = ExamineWithin(path);
    if (!looked)
        return wxString::Format(wxT("\"%s\" does not answer: the disk or network share it lies on may have ")
                                    wxT("stopped answering. Check it, then type the path again."),
                                path);
    const DatabasePath kind = *looked;
    if (kind == DatabasePath::Missing)
        return wxString::Format(wxT("\"%s\" does not exist."), path);
    const wxString why = WhyNoDatabaseIn(kind);
    return why.empty() ? why : wxT("\"") + path + wxT("\" ") + why;
}
