#pragma once

// A TCP proxy on loopback in front of a server that counts what passes: the round trips (each time the
// client speaks again after the server answered) and the bytes each way; it can add a delay to each
// round trip, as a server on another machine has. It takes a few connections at a time, and its thread
// ends with the object or, at the latest, after its lifetime.

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/LoopbackSocket.h"

class CountingProxy
{
  public:
    CountingProxy(int serverPort, std::chrono::microseconds delay = std::chrono::microseconds(0),
                  std::chrono::seconds lifetime = std::chrono::seconds(900))
        : m_serverPort(serverPort), m_delay(delay), m_end(std::chrono::steady_clock::now() + lifetime)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            listen(m_listener, 4) == 0 &&
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Relay(); });
    }
    ~CountingProxy()
    {
        m_bEnd = true;
        m_thread.join();
        for (const Link& link : m_links) {
            close(link.client);
            close(link.server);
        }
        close(m_listener);
    }
    CountingProxy(const CountingProxy&) = delete;
    CountingProxy& operator=(const CountingProxy&) = delete;

    int Port() const { return m_port; }
    std::uint64_t RoundTrips() const { return m_nRoundTrips; }
    std::uint64_t BytesToServer() const { return m_nToServer; }
    std::uint64_t BytesFromServer() const { return m_nFromServer; }
    // Counts from nothing again (after a connection was made, to count one query's work).
    void Reset()
    {
        m_nRoundTrips = 0;
        m_nToServer = 0;
        m_nFromServer = 0;
    }

  private:
    static constexpr size_t MostLinks = 8;

    struct Link {
        int client;
        int server;
        bool answered; // the server spoke since the client last did
    };

    // Passes what one end sent to the other; the bytes passed, -1 when the end closed.
    static long Pass(int from, int to)
    {
        char buffer[65536];
        const ssize_t got = recv(from, buffer, sizeof buffer, 0);
        if (got <= 0)
            return -1;
        return send(to, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) == got ? got : -1;
    }

    void Relay()
    {
        while (!m_bEnd && std::chrono::steady_clock::now() < m_end) {
            std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
            for (const Link& link : m_links) {
                watched.push_back({link.client, POLLIN, 0});
                watched.push_back({link.server, POLLIN, 0});
            }
            if (poll(watched.data(), watched.size(), 20) <= 0)
                continue;
            std::vector<Link> open;
            for (size_t i = 0; i < m_links.size(); ++i) {
                Link link = m_links[i];
                long passed = 0;
                if (watched[1 + 2 * i].revents & (POLLIN | POLLHUP)) {
                    // The client speaks again after an answer: a round trip, which the delay lengthens.
                    if (link.answered) {
                        ++m_nRoundTrips;
                        link.answered = false;
                        if (m_delay.count() > 0)
                            std::this_thread::sleep_for(m_delay);
                    }
                    passed = Pass(link.client, link.server);
                    if (passed > 0)
                        m_nToServer += static_cast<std::uint64_t>(passed);
                }
                if (passed >= 0 && (watched[2 + 2 * i].revents & (POLLIN | POLLHUP))) {
                    passed = Pass(link.server, link.client);
                    if (passed > 0) {
                        m_nFromServer += static_cast<std::uint64_t>(passed);
                        link.answered = true;
                    }
                }
                if (passed >= 0) {
                    open.push_back(link);
                } else {
                    close(link.client);
                    close(link.server);
                }
            }
            m_links = open;
            if ((watched[0].revents & POLLIN) && m_links.size() < MostLinks) {
                const int client = accept(m_listener, nullptr, nullptr);
                const int server = ConnectToLoopback(m_serverPort);
                if (client >= 0 && server >= 0) {
                    // Passed on at once, as a router does: held back for an acknowledgement, the rest
                    // of an answer would wait for the client's delayed one.
                    const int on = 1;
                    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    m_links.push_back({client, server, true});
                } else {
                    close(client);
                    close(server);
                }
            }
        }
    }

    int m_serverPort;
    std::chrono::microseconds m_delay;
    std::chrono::steady_clock::time_point m_end;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_bEnd{false};
    std::atomic<std::uint64_t> m_nRoundTrips{0};
    std::atomic<std::uint64_t> m_nToServer{0};
    std::atomic<std::uint64_t> m_nFromServer{0};
    std::vector<Link> m_links;
    std::thread m_thread;
};
