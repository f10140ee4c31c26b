#include "data/wizard/DatabasePathCheck.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

#include "data/DatabaseFilePath.h"

// What the window's thread and the looking thread share; the looking thread holds it while it runs.
struct DatabasePathCheck::Looks {
    std::mutex mutex;
    std::condition_variable answered;
    std::string wanted;       // the latest path asked for, in the file system's encoding
    std::uint64_t asked = 0;  // how many paths were asked for
    std::uint64_t looked = 0; // the number of the ask the last answer is for
    DatabasePath kind = DatabasePath::Missing;
    bool running = false; // the looking thread runs
    bool overdue = false; // the look under way outlasted a wait for it
    std::function<void()> lateAnswer;

    // The looking thread: looks at the latest path until none newer was asked for.
    void Look()
    {
        std::unique_lock<std::mutex> lock(mutex);
        bool late = false;
        while (looked != asked) {
            const std::uint64_t ask = asked;
            const std::string name = wanted;
            lock.unlock();
            const DatabasePath found = ExamineDatabasePath(name.c_str());
            lock.lock();
            late = late || overdue;
            looked = ask;
            kind = found;
            overdue = false;
            answered.notify_all();
        }
        running = false;
        if (late && lateAnswer)
            lateAnswer();
    }
};

DatabasePathCheck::DatabasePathCheck(std::function<void()> lateAnswer) : m_looks(std::make_shared<Looks>())
{
    m_looks->lateAnswer = std::move(lateAnswer);
}

DatabasePathCheck::~DatabasePathCheck()
{
    const std::lock_guard<std::mutex> lock(m_looks->mutex);
    m_looks->lateAnswer = nullptr;
}

wxString DatabasePathCheck::WhyNot(const wxString& path)
{
    if (path.empty())
        return wxT("Type the path of the database file, or choose it with Browse.");
    Looks& looks = *m_looks;
    std::unique_lock<std::mutex> lock(looks.mutex);
    looks.wanted = std::string(path.fn_str());
    const std::uint64_t ask = ++looks.asked;
    if (!looks.running) {
        looks.running = true;
        std::thread([looks = m_looks] {
            pthread_setname_np(pthread_self(), LookingThreadName);
            looks->Look();
        }).detach();
    }
    const bool answered =
        !looks.overdue && looks.answered.wait_for(lock, std::chrono::milliseconds(AnswerWaitMilliseconds),
                                                  [&looks, ask] { return looks.looked >= ask; });
    if (!answered) {
        looks.overdue = true;
        return wxString::Format(wxT("\"%s\" does not answer: the disk or network share it lies on may have ")
                                    wxT("stopped answering. Check it, then type the path again."),
                                path);
    }
    const DatabasePath kind = looks.kind;
    lock.unlock();
    if (kind == DatabasePath::Missing)
        return wxString::Format(wxT("\"%s\" does not exist."), path);
    const wxString why = WhyNoDatabaseIn(kind);
    return why.empty() ? why : wxT("\"") + path + wxT("\" ") + why;
}
