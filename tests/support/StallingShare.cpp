/*
 * Makes a stalling_share program mount a copy of a file in a fresh temporary folder and drives it
 * over a socket. The constructor probes /dev/fuse, starts the program with one socket end as its
 * standard input and output, and reads its first line to learn whether it mounted. Each command
 * method sends one line through Tell and gets one answer line back; Held and Open turn that answer
 * into a number. The destructor asks the program to quit, reaps it, closes the socket and removes
 * the folder, detaching a mount left behind first.
 */
#include "support/StallingShare.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

StallingShare::StallingShare(const std::string& program, const std::string& source)
{
    // /dev/fuse is only opened as a probe and closed at once; failing here sets Unavailable, so
    // REQUIRE_SHARE skips the test instead of failing it.
    const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
        m_bUnavailable = true;
        m_strWhy = std::string("FUSE is not offered here: /dev/fuse cannot be opened (") +
                   std::strerror(errno) + "; a container needs it given, as with --device /dev/fuse)";
        return;
    }
    close(fuse);
    char folder[] = "/tmp/quillon-share.XXXXXX";
    if (!mkdtemp(folder)) {
        m_strWhy = "no temporary folder";
        return;
    }
    m_strFolder = folder;
    // The copy keeps the source's last path part, slash included: a source "/data/pic.png" gives
    // "<folder>/pic.png".
    m_strPath = m_strFolder + source.substr(source.rfind('/'));
    // A socket rather than pipes: a command sent to a program that has ended fails, without a signal.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        m_strWhy = "no socket";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The same socket end serves as both the program's input and its output, so one descriptor
    // carries commands and answers.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::string name = program, from = source, at = m_strFolder;
    char* const argv[] = {name.data(), from.data(), at.data(), nullptr};
    const int spawned = posix_spawn(&m_program, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the child's end is closed so that a read sees end of file once the
    // program ends, instead of waiting for ever.
    close(ends[1]);
    m_socket = ends[0];
    if (spawned != 0) {
        m_program = -1;
        m_strWhy = "cannot start " + program;
        return;
    }
    // With an empty command nothing is sent: this only reads the first line the program writes
    // after mounting.
    const std::string said = Tell(std::string());
    m_bReady = said == "ready";
    // Any other answer, the empty one of a program that ended among them, leaves both flags false,
    // so the test fails instead of skipping.
    m_bUnavailable = said == "cannot mount";
    if (m_bUnavailable)
        m_strWhy = "FUSE is not offered to this user here: the system refused the mount (libfuse said why "
                   "above); it is allowed to root, and to other users through fuse3's fusermount3";
    else if (!m_bReady)
        m_strWhy = program + " did not start its share (it said \"" + said + "\")";
}

StallingShare::~StallingShare()
{
    if (m_program > 0) {
        // The program answers what it holds, unmounts and ends: its output ends with it.
        Tell("quit");
        int status = 0;
        // A wait cut short by a signal is tried again, so the program is always reaped.
        while (waitpid(m_program, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (m_socket >= 0)
        close(m_socket);
    // A program that died leaves its mount without a server: it is taken off here.
    if (!m_strFolder.empty() && rmdir(m_strFolder.c_str()) != 0 &&
        umount2(m_strFolder.c_str(), MNT_DETACH) == 0)
        rmdir(m_strFolder.c_str());
}

void StallingShare::Stall(long long from)
{
    Tell("stall " + std::to_string(from));
}

void StallingShare::Silence()
{
    Tell("silent");
}

void StallingShare::Answer()
{
    Tell("answer");
}

int StallingShare::Held()
{
    // An empty answer from a program that ended reads as 0.
    return std::atoi(Tell("held").c_str());
}

int StallingShare::Open()
{
    return std::atoi(Tell("open").c_str());
}

// Sends the command (none when empty) and returns the line the program answers; empty once it ended.
std::string StallingShare::Tell(const std::string& command)
{
    if (!command.empty()) {
        const std::string line = command + "\n";
        if (send(m_socket, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
            return std::string();
    }
    std::string answer;
    char c = 0;
    ssize_t got = 0;
    // One byte at a time, so nothing past the newline is taken from the socket; a read cut short
    // by a signal is tried again.
    while ((got = read(m_socket, &c, 1)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0 && c == '\n')
            return answer;
        else if (got > 0)
            answer += c;
    return answer;
}
