#pragma once

// Shared pieces of the tests that meet servers: the test servers' settings from the environment, the
// check that they run, a port that never answers, and a proxy that stops answering.

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/string.h>

#include "support/LoopbackSocket.h"

// A variable of the environment (the test servers' ports, names and password); empty when not set.
inline wxString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

// A test server: its name in a test's trace, its source type and the variable that holds its port.
struct Server {
    const char* name;
    int type;
    const char* portVariable;
};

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

// A TCP proxy on loopback in front of a test server: it passes every byte on both ways until told to
// stop answering (it then passes nothing), or to trickle (the server's bytes one a second). Its thread
// lives as long as the object.
class MisbehavingProxy : public SilentListener
{
  public:
    enum Mode { Forward, Silent, Trickle };

    MisbehavingProxy(int serverPort, Mode mode) : m_serverPort(serverPort), m_mode(mode)
    {
        m_thread = std::thread([this] { Relay(); });
    }
    ~MisbehavingProxy()
    {
        m_bEnd = true;
        m_thread.join();
        for (const Link& link : m_links) {
            close(link.client);
            close(link.server);
        }
    }

    void SetMode(Mode mode) { m_mode = mode; }
    // The connections it passes on at this moment: a client that closed its own has none.
    size_t OpenLinks() const { return m_nLinks; }

  private:
    struct Link {
        int client;
        int server;
    };

    // Passes up to `most` bytes from one end to the other; false when the end closed.
    static bool Pass(int from, int to, size_t most)
    {
        char buffer[16384];
        const ssize_t got = recv(from, buffer, std::min(most, sizeof buffer), 0);
        if (got <= 0)
            return false;
        return send(to, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) == got;
    }

    void Relay()
    {
        int tick = 0;
        while (!m_bEnd) {
            std::vector<pollfd> watched{{m_socket, POLLIN, 0}};
            const Mode mode = m_mode;
            for (const Link& link : m_links) {
                watched.push_back({link.client, static_cast<short>(mode == Silent ? 0 : POLLIN), 0});
                watched.push_back({link.server, static_cast<short>(mode == Forward ? POLLIN : 0), 0});
            }
            poll(watched.data(), watched.size(), 20);
            const bool trickleNow = mode == Trickle && ++tick % 50 == 0; // a byte a second
            std::vector<Link> open;
            for (size_t i = 0; i < m_links.size(); ++i) {
                const Link link = m_links[i];
                bool passing = true;
                if (watched[1 + 2 * i].revents & (POLLIN | POLLHUP))
                    passing = Pass(link.client, link.server, SIZE_MAX);
                if (passing && (watched[2 + 2 * i].revents & (POLLIN | POLLHUP)))
                    passing = Pass(link.server, link.client, SIZE_MAX);
                pollfd waiting{link.server, POLLIN, 0};
                if (passing && trickleNow && poll(&waiting, 1, 0) == 1)
                    passing = Pass(link.server, link.client, 1);
                // One end closed: so is the other, as a server's own end would be.
                if (passing) {
                    open.push_back(link);
                } else {
                    close(link.client);
                    close(link.server);
                }
            }
            m_links = open;
            // A new connection is watched from the next round on: this round's poll did not see it.
            if (watched[0].revents & POLLIN) {
                const int client = accept(m_socket, nullptr, nullptr);
                const int server = ConnectToLoopback(m_serverPort);
                if (client >= 0 && server >= 0) {
                    m_links.push_back({client, server});
                } else {
                    close(client);
                    close(server);
                }
            }
            m_nLinks = m_links.size();
        }
    }

    int m_serverPort;
    std::atomic<Mode> m_mode;
    std::atomic<bool> m_bEnd{false};
    std::vector<Link> m_links;
    std::atomic<size_t> m_nLinks{0};
    std::thread m_thread;
};
