#pragma once

// Shared pieces of the tests that meet servers: the test servers' settings from the environment, the
// check that they run, and a port that never answers.

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/string.h>

// A variable of the environment (the test servers' ports, names and password); empty when not set.
inline wxString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

// The servers scripts/test-servers.sh starts; a test run by hand without them skips, CI fails.
#define REQUIRE_SERVERS()                                                                                    \
    do {                                                                                                     \
        if (Env("QUILLON_TEST_PG_PORT").empty()) {                                                           \
            if (Env("CI") == wxT("true"))                                                                    \
                FAIL() << "the test servers are not running (scripts/test-servers.sh)";                      \
            GTEST_SKIP() << "no test servers: run the tests through scripts/test-servers.sh";                \
        }                                                                                                    \
    } while (0)

// A loopback port whose connections the kernel completes but nobody ever answers: a server that has
// stopped speaking. Closed with the object.
class SilentListener
{
  public:
    SilentListener()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_socket, 16) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(m_socket); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int PortNumber() const { return m_port; }
    wxString Port() const { return wxString::Format(wxT("%d"), m_port); }
    bool Ready() const { return m_port != 0; }

  protected:
    int m_socket = -1;
    int m_port = 0;
};
