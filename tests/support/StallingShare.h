#pragma once

#include <string>
#include <sys/types.h>

// Skips the test, saying why, where the system offers no FUSE; fails it where the share did not mount
// for another cause.
#define REQUIRE_SHARE(share)                                                                                 \
    do {                                                                                                     \
        if (!(share).Ready()) {                                                                              \
            if ((share).Unavailable())                                                                       \
                GTEST_SKIP() << (share).Why();                                                               \
            FAIL() << (share).Why();                                                                         \
        }                                                                                                    \
    } while (0)

// A copy of a file on a network share that can stop answering: the test's stalling_share program (FUSE)
// mounted in a temporary folder, driven through a socket. While it stalls, reads of the file at a given
// byte or past it wait until it answers again, as on a share whose server has gone; a reader that is
// killed meanwhile ends, as on a share mounted interruptible. The object unmounts the share and removes
// the folder when it goes; the program does so by itself if the test ends first. Copies share the program:
// a forked child may drive it, as long as only the parent destroys the object.
class StallingShare
{
  public:
    // `program`: the stalling_share program; `source`: the file the share holds a copy of.
    StallingShare(const std::string& program, const std::string& source);
    ~StallingShare();
    StallingShare(const StallingShare&) = delete;
    StallingShare& operator=(const StallingShare&) = delete;

    // Whether the share is mounted; otherwise Why says why. Unavailable: because this system offers no
    // FUSE to this user (no /dev/fuse, or the mount refused), not because the program failed.
    bool Ready() const { return m_bReady; }
    bool Unavailable() const { return m_bUnavailable; }
    const std::string& Why() const { return m_strWhy; }
    // The file on the share.
    const std::string& Path() const { return m_strPath; }

    // Reads at byte `from` of the file or past it wait from now on.
    void Stall(long long from = 0);
    // Every request waits from now on, a look at the file's name or attributes too: the share's server
    // has gone.
    void Silence();
    // The waiting requests are answered, and all later ones.
    void Answer();
    // The requests waiting at this moment.
    int Held();
    // How many times the file is open at this moment.
    int Open();

  private:
    std::string Tell(const std::string& command);

    bool m_bReady = false;
    bool m_bUnavailable = false;
    std::string m_strWhy;
    std::string m_strFolder;
    std::string m_strPath;
    pid_t m_program = -1;
    int m_socket = -1; // the program's input and output
};
