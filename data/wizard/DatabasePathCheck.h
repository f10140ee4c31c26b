#pragma once

#include <functional>
#include <memory>
#include <wx/string.h>

// Tells, as a path is typed, why it cannot be opened as a database file. Each look at a path is made on a
// thread of the check's own, one look at a time: a disk or share that stopped answering holds that one
// thread and not the window, and the keys typed meanwhile start no more threads; once the look returns,
// the thread looks at the latest path typed. A look under way is left to end by itself when the check is
// destroyed: it touches only what the thread holds.
class DatabasePathCheck
{
  public:
    // How long the window waits for a look it asked for: as long as for a source's stopped operation.
    static constexpr int AnswerWaitMilliseconds = 500;
    // The name the looking thread runs under (in a debugger, top, /proc).
    static constexpr const char* LookingThreadName = "path-look";

    // `lateAnswer`, when given, is called on the looking thread once a look the window stopped waiting
    // for has answered, and no later one is asked for: the window may ask again. Never called after the
    // check was destroyed.
    explicit DatabasePathCheck(std::function<void()> lateAnswer = {});
    ~DatabasePathCheck();
    DatabasePathCheck(const DatabasePathCheck&) = delete;
    DatabasePathCheck& operator=(const DatabasePathCheck&) = delete;

    // Why the typed path cannot be opened as a database file, for the user to read beside the path: none
    // typed, missing, a folder, not a regular file, or not answering; empty when it names a regular file.
    // Waits for the look at most AnswerWaitMilliseconds, and not at all while a look has already outlasted
    // that wait: the path then does not answer.
    wxString WhyNot(const wxString& path);

  private:
    struct Looks;
    std::shared_ptr<Looks> m_looks;
};
