// The threads of a server source under ThreadSanitizer: the window's thread that waits and reads the
// locale, the source's worker that connects, loads and is stopped (the stops in SourceStopTest.cpp), and
// the thread that stops it.
#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <wx/init.h>

#include "data/DataTestSupport.h"
#include "data/DatabaseType.h"
#include "data/ServerTestSupport.h"
#include "data/odbc/DriverLocale.h"
#include "data/wizard/WizardSource.h"
#include "data/worker/LoadProgress.h"

namespace
{
// What the program does at its start, before any thread of the tests: the toolkit's base knows its main
// thread, which the worker's log is told apart from; the toolkit's windows are never started.
class ProgramStart : public testing::Environment
{
  public:
    void SetUp() override
    {
        SetLocaleForDrivers();
        ASSERT_TRUE(wxInitialize());
    }
    void TearDown() override { wxUninitialize(); }
};
const testing::Environment* const Started = testing::AddGlobalTestEnvironment(new ProgramStart);

// Reads the process's locale at each call, as the window's X11 calls do while a source works.
class ReadingTheLocale : public LoadProgress
{
  public:
    bool Continue(std::uint64_t) override
    {
        ++reads;
        return std::setlocale(LC_CTYPE, nullptr) != nullptr;
    }

    int reads = 0;
};

// Connections to both servers, each made on the source's worker while the window's thread reads the
// locale: none changes it (PostgreSQL's driver would set it at each connection, on the worker's thread,
// freeing the name the window reads), and no race is found between them.
TEST(SourceThreadsTest, ConnectionsLeaveTheLocaleToTheWindow)
{
    REQUIRE_SERVERS();
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const Server servers[] = {{"PostgreSQL", DB_POSTGRESQL, "QUILLON_TEST_PG_PORT"},
                              {"MariaDB", DB_MYSQL_UID, "QUILLON_TEST_MARIADB_PORT"}};
    for (const Server& server : servers) {
        SCOPED_TRACE(server.name);
        int reads = 0;
        for (int i = 0; i < 10; ++i) {
            WizardSource source(server.type,
                                ConnectionSettings{wxT("127.0.0.1"), Env(server.portVariable),
                                                   Env("QUILLON_TEST_DB_NAME"), Env("QUILLON_TEST_DB_USER"),
                                                   Env("QUILLON_TEST_DB_PASSWORD"), wxString()});
            ReadingTheLocale progress;
            wxArrayString tables;
            const SourceAnswer answer = source.Connect(tables, &progress);
            EXPECT_TRUE(answer.succeeded) << answer.failure;
            reads += progress.reads;
        }
        EXPECT_GT(reads, 0);
        EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
    }
}
} // namespace
