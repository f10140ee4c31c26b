#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DataTestSupport.h"
#include "data/CRelationalDB.h"
#include "data/CSQLServer.h"
#include "data/DatabaseType.h"
#include "support/ChildRun.h"

namespace
{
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

    wxString Port() const { return wxString::Format(wxT("%d"), m_port); }
    bool Ready() const { return m_port != 0; }

  private:
    int m_socket = -1;
    int m_port = 0;
};

// A hostile source, what the source answers about it, and a part of that answer.
struct HostileCase {
    const char* name;
    std::function<wxString()> answer;
    const char* expected;
};

template <typename Source> wxString ServerAnswer(const std::function<std::unique_ptr<Source>()>& make)
{
    LogCollector log;
    const std::unique_ptr<Source> source = make();
    return source->m_hDbc ? wxString(wxT("connected")) : source->m_strFailure;
}
} // namespace

// Each source meets what it must refuse: a server that never answers, files that would block, mislead or
// load in part. Each is answered with its cause within a bounded processor time, and a server that never
// answers within its login timeout and a margin.
TEST(HostileSourcesTest, EachIsAnsweredWithItsCauseInBoundedTime)
{
    SilentListener silent;
    ASSERT_TRUE(silent.Ready());
    const wxString port = silent.Port();
    const auto relational = [port](int type) {
        return [port, type] {
            return ServerAnswer<CRelationalDB>([&] {
                return std::make_unique<CRelationalDB>(wxT("127.0.0.1"), port, wxT("labels"), wxT("me"),
                                                       wxT("pw"), type);
            });
        };
    };
    const char* const NoAnswer = "The server did not answer within 5 seconds";
    const HostileCase cases[] = {
        {"silent PostgreSQL", relational(DB_POSTGRESQL), NoAnswer},
        {"silent MariaDB", relational(DB_MYSQL), NoAnswer},
        {"silent MariaDB (UID and PWD)", relational(DB_MYSQL_UID), NoAnswer},
        {"silent SQL Server",
         [port] {
             return ServerAnswer<CSQLServer>([&] {
                 return std::make_unique<CSQLServer>(wxT("127.0.0.1"), port, wxT("master"), wxT("sa"),
                                                     wxT("pw"));
             });
         },
         NoAnswer},
    };
    const auto margin = std::chrono::seconds(10);
    const auto bound = std::chrono::seconds(OdbcServerSource::LoginTimeoutSeconds) + margin;
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildRun run = RunInChild(
            [&c, bound] {
                const auto start = std::chrono::steady_clock::now();
                const std::string answer(c.answer().utf8_str());
                return std::chrono::steady_clock::now() - start < bound ? answer : "too late: " + answer;
            },
            static_cast<unsigned>(std::chrono::seconds(bound).count()) + 5);
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_NE(run.report.find(c.expected), std::string::npos) << run.report;
        EXPECT_LT(run.milliseconds, 1000) << run.report;
    }
}
