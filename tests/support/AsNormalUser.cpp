/*
 * Runs a check in a forked child: when the tests run as root, the child becomes nobody (who owns
 * the folder), and otherwise it keeps the current user. The child writes the check's finding into
 * a pipe and exits. The parent reads until the pipe closes, waits for the child, and adds a note
 * when the child did not exit normally.
 */
#include "support/AsNormalUser.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

std::string AsNormalUser(const std::filesystem::path& folder, const std::function<std::string()>& check)
{
    const passwd* nobody = ::getpwnam("nobody");
    // The folder is handed to nobody only when running as root; any other user keeps its own
    // folder.
    if (::geteuid() == 0 && (!nobody || ::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0))
        return "no user nobody to run as";
    int report[2];
    if (::pipe(report) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::string found;
        if (::geteuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            found = "cannot become nobody";
        else
            found = check();
        (void)!::write(report[1], found.data(), found.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string found;
    char buffer[256];
    // The read returns 0 only once both write ends are closed: the parent's end just above, and
    // the child's end when it exits.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        found.append(buffer, static_cast<size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        found += " (the check did not end)";
    return found;
}
