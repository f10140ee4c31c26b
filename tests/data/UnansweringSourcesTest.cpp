// Sources that stop answering, met through the wizard's own path (WizardSource, the source on a thread of
// its own) with a progress that says stop after a few calls: each is answered within a bounded count of
// progress calls, however long the driver's or SQLite's call would run, and gives the caller nothing.
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DataTestSupport.h"
#include "ServerTestSupport.h"
#include "data/DatabaseType.h"
#include "data/odbc/OdbcServerSource.h"
#include "data/wizard/WizardSource.h"
#include "data/worker/RunControl.h"
#include "platform/LimitedChild.h"
#include "support/ChildRun.h"
#include "support/PdfRender.h"
#include "support/StallingShare.h"

namespace
{
// The calls a stopped operation may take to be answered: those until the stop, the grace the worker gives
// a stopped call, and one for the wait that saw it end.
int AnsweredWithin(int stopAt)
{
    return stopAt + SourceWorker::GraceCalls + 1;
}

const char* EndName(SourceWorker::RunEnd end)
{
    switch (end) {
    case SourceWorker::RunEnd::Finished:
        return "finished";
    case SourceWorker::RunEnd::Cancelled:
        return "cancelled";
    default:
        return "given up";
    }
}

// How an operation ended, its progress calls, what it gave the caller, and the log's messages.
std::string Told(const SourceAnswer& answer, const StoppingProgress& progress, size_t kept,
                 const LogCollector& log)
{
    return std::string(EndName(answer.end)) + (answer.succeeded ? " succeeded" : "") + " calls " +
           std::to_string(progress.calls) + " kept " + std::to_string(kept) + " logged " +
           std::to_string(log.messages.size()) +
           (answer.failure.empty() ? std::string() : " because " + answer.failure.utf8_string()) +
           (log.messages.empty() ? std::string() : " said " + wxJoin(log.messages, '|').utf8_string());
}

// Counts the query's rows through the source as the execute button does.
std::string Count(WizardSource& source, const wxString& query, int stopAt)
{
    LogCollector log;
    StoppingProgress progress(stopAt);
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    const SourceAnswer answer = source.ListColumns(query, names, bindings, rows, &progress);
    return Told(answer, progress, names.size() + bindings.size(), log);
}

// Loads the query's first column as the wizard's last step does, into a store the operation owns.
std::string Load(WizardSource& source, const wxString& query, const wxString& column, int stopAt)
{
    LogCollector log;
    StoppingProgress progress(stopAt);
    std::vector<ColumnBinding> bindings;
    bindings.emplace_back(0, column, COLUMN_TEXT);
    bindings[0].bSelected = true;
    bindings[0].pPool = std::make_unique<CStringMemoryPool>(64, 1, UINT64_MAX);
    const SourceAnswer answer = source.Load(query, bindings, &progress);
    return Told(answer, progress, bindings.size(), log);
}

std::string Connect(WizardSource& source, int stopAt)
{
    LogCollector log;
    StoppingProgress progress(stopAt);
    wxArrayString tables;
    const SourceAnswer answer = source.Connect(tables, &progress);
    return Told(answer, progress, tables.size(), log);
}

// The threads the process runs at this moment.
int Threads()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Waits until the process runs `count` threads, checking every 20 ms; false after 30 seconds (a hang, not
// a measure).
bool ThreadsBecome(int count)
{
    for (int i = 0; i < 1500 && Threads() != count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Threads() == count;
}

// The progress calls a report tells.
int Calls(const std::string& report)
{
    const size_t at = report.find(" calls ");
    return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + 7);
}

void Execute(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The SQLite files the cases read, made once for them all.
class UnansweringFilesTest : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // One row whose generated column searches 4 million characters for a needle of 400,000 that is
        // almost found at every place: minutes of work inside one call of SQLite's.
        s_instr = TemporaryPath(".sqlite");
        Execute(s_instr, "CREATE TABLE T (a TEXT, b TEXT, g INTEGER GENERATED ALWAYS AS (instr(a, b)) "
                         "VIRTUAL); INSERT INTO T (a, b) VALUES (printf('%.*c', 4000000, 'a'), "
                         "printf('%.*c', 400000, 'a') || 'b');");
        // A chain of 4,000 views, each reading the one before: seconds to prepare, not stepped at all.
        s_views = TemporaryPath(".sqlite");
        std::string chain = "BEGIN; CREATE TABLE T (a TEXT); INSERT INTO T VALUES ('x'); CREATE VIEW v0 AS "
                            "SELECT a FROM T;";
        for (int i = 1; i < 4000; ++i)
            chain +=
                "CREATE VIEW v" + std::to_string(i) + " AS SELECT a FROM v" + std::to_string(i - 1) + ";";
        Execute(s_views, chain + "COMMIT;");
        // A view whose one row takes many seconds, stepped all along.
        s_slow = TemporaryPath(".sqlite");
        Execute(s_slow,
                "CREATE TABLE T (a TEXT); CREATE VIEW Slow AS SELECT (WITH RECURSIVE r(i) AS (SELECT 1 "
                "UNION ALL SELECT i + 1 FROM r WHERE i < 1000000000) SELECT count(*) FROM r) AS n;");
    }
    static void TearDownTestSuite()
    {
        for (const std::string& path : {s_instr, s_views, s_slow})
            std::remove(path.c_str());
    }

    static std::string s_instr, s_views, s_slow;
};
std::string UnansweringFilesTest::s_instr, UnansweringFilesTest::s_views, UnansweringFilesTest::s_slow;

// The SQLite file the share holds: a table whose rows lie on pages of their own, past those the table
// list reads. Small, and made apart from the files above, which take long to make.
class UnansweringShareTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        Execute(m_rows, "CREATE TABLE T (v TEXT); WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                        "FROM r WHERE i < 2000) INSERT INTO T SELECT printf('row %d', i) FROM r;");
    }
    void TearDown() override { std::remove(m_rows.c_str()); }

    const std::string m_rows = TemporaryPath(".sqlite");
};

// Stops the run once the share holds one of its reads, so that the stop meets a call that waits on the
// share (or after MostCalls, should the run never meet the share); counts the calls after the stop.
struct StopWhenTheShareHolds : LoadProgress {
    static constexpr int MostCalls = 500;
    explicit StopWhenTheShareHolds(StallingShare& share) : share(share) {}
    bool Continue(std::uint64_t) override
    {
        if (stopped)
            ++callsAfterStop;
        else
            stopped = ++calls >= MostCalls || share.Held() > 0;
        return !stopped;
    }
    StallingShare& share;
    bool stopped = false;
    int calls = 0;
    int callsAfterStop = 0;
};

ConnectionSettings TestServer(int port)
{
    return ConnectionSettings{wxT("127.0.0.1"),
                              wxString::Format(wxT("%d"), port),
                              Env("QUILLON_TEST_DB_NAME"),
                              Env("QUILLON_TEST_DB_USER"),
                              Env("QUILLON_TEST_DB_PASSWORD"),
                              wxString()};
}

const Server Servers[] = {
    {"PostgreSQL", DB_POSTGRESQL, "QUILLON_TEST_PG_PORT"},
    {"MariaDB", DB_MYSQL_UID, "QUILLON_TEST_MARIADB_PORT"},
};

int ServerPort(const Server& s)
{
    return std::atoi(Env(s.portVariable).utf8_str());
}
} // namespace

// Work inside one call of SQLite's (a generated column searching millions of characters, a chain of views
// being prepared) and a slow row stepped along: the progress stops the count and the load after 5 calls,
// and each is answered within the grace, cancelled where SQLite heard the interrupt and given up where its
// call runs on, with nothing kept and nothing logged. The processor time is the work until the answer:
// under four times what it takes on a quiet machine (about half a second: the calls until the stop and
// the grace, while SQLite computes), where the work itself would take seconds to minutes.
TEST_F(UnansweringFilesTest, SQLiteWorkInOneCallIsAnsweredWithinTheGrace)
{
    const struct {
        const char* name;
        std::string path;
        const char* query;
        const char* column;
    } cases[] = {
        {"instr over millions of characters", s_instr, "SELECT g FROM T", "g"},
        {"a chain of views", s_views, "SELECT a FROM v3999", "a"},
        {"a slow row", s_slow, "SELECT n FROM Slow", "n"},
    };
    for (const auto& c : cases)
        for (const bool load : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (load ? " (load)" : " (count)"));
            const wxString path = wxString::FromUTF8(c.path);
            const wxString query = wxString::FromUTF8(c.query);
            const wxString column = wxString::FromUTF8(c.column);
            const ChildRun run = RunInChild(
                [&] {
                    WizardSource source(DB_SQLITE, path);
                    return load ? Load(source, query, column, 5) : Count(source, query, 5);
                },
                60);
            std::printf("%s%s: %s, %ld ms of processor time\n", c.name, load ? " (load)" : "",
                        run.report.c_str(), run.milliseconds);
            ASSERT_TRUE(run.finished) << run.report;
            EXPECT_TRUE(run.report.rfind("cancelled calls", 0) == 0 ||
                        run.report.rfind("given up calls", 0) == 0)
                << run.report;
            EXPECT_NE(run.report.find(" kept 0 logged 0"), std::string::npos) << run.report;
            EXPECT_LE(Calls(run.report), AnsweredWithin(5)) << run.report;
            EXPECT_LT(run.milliseconds, 2500) << run.report;
        }
}

// Files on a share that stops answering (a FUSE file whose reads wait until the test lets them through),
// met where the source's own thread reads them: the table list and the count of an SQLite file, and the
// count of an Access file, wait in a read of the worker, and are given up within the grace after the stop,
// the read still held; the connection to an Access file waits in its checker's read, and the stop kills
// the checker, which is reaped (the process has no child left) and holds the share no more. Nothing is
// kept and nothing logged.
TEST_F(UnansweringShareTest, FilesOnAShareThatStopsAnsweringAreAnsweredWithinTheGrace)
{
    const std::string access = QUILLON_FIXTURES_DIR "/access/numeric-2003.mdb";
    const struct {
        const char* name;
        int type;
        std::string file;
        const char* query;   // counted once connected while the share answered; none: the connection
        long long stallFrom; // the byte of the file from which reads wait
        const char* told;
    } cases[] = {
        {"SQLite table list", DB_SQLITE, m_rows, nullptr, 0, "given up held 1"},
        {"SQLite count", DB_SQLITE, m_rows, "SELECT v FROM T", 0, "given up held 1"},
        // The header check reads the first page: the checker waits on the next ones.
        {"Access connection", DB_ACCESS, access, nullptr, 4096, "cancelled held 0"},
        {"Access count", DB_ACCESS, access, "SELECT * FROM [test]", 0, "given up held 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StallingShare share(STALLING_SHARE, c.file);
        REQUIRE_SHARE(share);
        const ChildRun run = RunInChild(
            [&] {
                WizardSource source(c.type, wxString::FromUTF8(share.Path()));
                if (c.query) {
                    const std::string connected = Connect(source, 100000);
                    if (connected.rfind("finished succeeded", 0) != 0)
                        return "not connected: " + connected;
                }
                share.Stall(c.stallFrom);
                LogCollector log;
                StopWhenTheShareHolds progress(share);
                wxArrayString names;
                std::vector<ColumnBinding> bindings;
                int rows = 0;
                const SourceAnswer answer = c.query ? source.ListColumns(wxString::FromUTF8(c.query), names,
                                                                         bindings, rows, &progress)
                                                    : source.Connect(names, &progress);
                const bool childLeft = !(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
                return std::string(EndName(answer.end)) + " held " + std::to_string(share.Held()) +
                       (childLeft ? " a child left" : "") + " kept " +
                       std::to_string(names.size() + bindings.size() + rows) + " logged " +
                       std::to_string(log.messages.size()) + " calls after the stop " +
                       std::to_string(progress.callsAfterStop) + (progress.stopped ? "" : " never stopped");
            },
            60);
        std::printf("%s: %s\n", c.name, run.report.c_str());
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_EQ(run.report.rfind(std::string(c.told) + " kept 0 logged 0 calls after the stop ", 0), 0u)
            << run.report;
        const size_t after = run.report.rfind(' ');
        EXPECT_LE(std::atoi(run.report.c_str() + after + 1), SourceWorker::GraceCalls + 1) << run.report;
    }
}

// A typed MariaDB connection string to a server that never answers gets the login timeout too, whatever
// timeouts it gives: it is answered as a server that did not answer within it, by itself, within the calls
// of its 5 seconds and well before the deadline that would give it up.
TEST(UnansweringServersTest, ATypedMariaDbStringGetsTheLoginTimeout)
{
    SilentListener silent;
    ASSERT_TRUE(silent.Ready());
    const int port = silent.PortNumber();
    // Whatever timeouts the string gives: none would let the driver wait for ever, its thread with it.
    for (const wxString typed : {wxT(""), wxT("CONN_TIMEOUT=0;READ_TIMEOUT=0;WRITE_TIMEOUT=0;")}) {
        SCOPED_TRACE(typed.utf8_string());
        const ChildRun run = RunInChild(
            [port, &typed] {
                ConnectionSettings settings;
                settings.strDataSource = wxString::Format(
                    wxT("DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=%d;UID=me;PWD=pw;"), port);
                settings.strDataSource += typed;
                WizardSource source(DB_MYSQL_UID, settings);
                return Connect(source, 100000);
            },
            60);
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_EQ(run.report.rfind("finished calls", 0), 0u) << run.report;
        EXPECT_NE(run.report.find("The server did not answer within 5 seconds"), std::string::npos)
            << run.report;
        // 5 seconds are at most 250 waits of 20 ms; the deadline would come at 500.
        EXPECT_LT(Calls(run.report), 2 * OdbcServerSource::LoginTimeoutSeconds * 1000 /
                                         SourceWorker::ProgressEveryMilliseconds * 8 / 10)
            << run.report;
    }
}

// Servers that stop answering, or answer a byte a second, behind a proxy: the connection and the count
// are answered within the grace after the progress says stop; two statements on MariaDB, which its
// driver ties to the thread that used them, are refused at once with the server's own words.
TEST(UnansweringServersTest, ServersThatStopAnsweringAreAnsweredWithinTheGrace)
{
    REQUIRE_SERVERS();
    using Mode = MisbehavingProxy::Mode;
    const struct {
        const char* name;
        Mode atConnect;  // the proxy while the source connects
        Mode afterLogin; // the proxy for the count
        const char* query;
        const char* told; // the start of the report
    } cases[] = {
        {"trickling from the start", Mode::Trickle, Mode::Trickle, nullptr, "given up calls"},
        {"silent after the login", Mode::Forward, Mode::Silent, "SELECT * FROM items", "given up calls"},
        {"trickling after the login", Mode::Forward, Mode::Trickle, "SELECT * FROM texts", ""},
        {"a slow query", Mode::Forward, Mode::Forward, "SLEEP", ""},
    };
    for (const Server& server : Servers)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(server.name) + ": " + c.name);
            const int port = ServerPort(server);
            const int type = server.type;
            const ChildRun run = RunInChild(
                [&c, port, type] {
                    MisbehavingProxy proxy(port, c.atConnect);
                    WizardSource source(type, TestServer(proxy.PortNumber()));
                    // Stopped after 10 calls where the connection is what meets the proxy's ways.
                    const std::string connected = Connect(source, c.query ? 100000 : 10);
                    if (!c.query)
                        return connected;
                    if (connected.rfind("finished succeeded", 0) != 0)
                        return "not connected: " + connected;
                    proxy.SetMode(c.afterLogin);
                    const wxString query =
                        wxString::FromUTF8(c.query) == wxT("SLEEP")
                            ? wxString(type == DB_POSTGRESQL ? wxT("SELECT pg_sleep(600) AS s")
                                                             : wxT("SELECT SLEEP(600) AS s"))
                            : wxString::FromUTF8(c.query);
                    return Count(source, query, 10);
                },
                60);
            std::printf("%s %s: %s\n", server.name, c.name, run.report.c_str());
            ASSERT_TRUE(run.finished) << run.report;
            EXPECT_EQ(run.report.rfind(c.told, 0), 0u) << run.report;
            EXPECT_NE(run.report.find(" kept 0 logged 0"), std::string::npos) << run.report;
            EXPECT_LE(Calls(run.report), AnsweredWithin(10)) << run.report;
        }

    const ChildRun twoStatements = RunInChild(
        [] {
            WizardSource source(DB_MYSQL_UID, TestServer(ServerPort(Servers[1])));
            const std::string connected = Connect(source, 1000);
            if (connected.rfind("finished succeeded", 0) != 0)
                return "not connected: " + connected;
            return Count(source, wxT("SELECT 1; SELECT 2"), 1000) + " | then " +
                   Count(source, wxT("SELECT id FROM items"), 1000);
        },
        60);
    ASSERT_TRUE(twoStatements.finished) << twoStatements.report;
    EXPECT_EQ(twoStatements.report.rfind("finished calls", 0), 0u) << twoStatements.report;
    EXPECT_NE(twoStatements.report.find("near 'SELECT 2'"), std::string::npos) << twoStatements.report;
    EXPECT_NE(twoStatements.report.find("| then finished succeeded"), std::string::npos)
        << twoStatements.report;
    EXPECT_LE(Calls(twoStatements.report), AnsweredWithin(0)) << twoStatements.report;
}

// A count given up on a server that stopped answering leaves the threads whose calls wait on it: the
// source's worker and the thread that sent the stop, while the driver's cancel waits on the server too.
// Once the server answers, the stop's thread ends by itself, and the worker once its source is dropped.
TEST(UnansweringServersTest, GivenUpWorkEndsOnceTheServerAnswers)
{
    REQUIRE_SERVERS();
    for (const Server& server : Servers) {
        SCOPED_TRACE(server.name);
        const int port = ServerPort(server);
        const int type = server.type;
        const ChildRun run = RunInChild(
            [port, type] {
                MisbehavingProxy proxy(port, MisbehavingProxy::Forward);
                const int before = Threads();
                auto source = std::make_unique<WizardSource>(type, TestServer(proxy.PortNumber()));
                const std::string connected = Connect(*source, 100000);
                if (connected.rfind("finished succeeded", 0) != 0)
                    return "not connected: " + connected;
                proxy.SetMode(MisbehavingProxy::Silent);
                const std::string counted = Count(*source, wxT("SELECT * FROM items"), 10);
                const int givenUp = Threads() - before;
                proxy.SetMode(MisbehavingProxy::Forward);
                const bool answered = ThreadsBecome(before + 1);
                source.reset();
                const bool dropped = ThreadsBecome(before);
                return counted.substr(0, counted.find(" calls")) + ", left at the give-up " +
                       std::to_string(givenUp) + (answered ? ", the worker alone once answered" : "") +
                       (dropped ? ", none once dropped" : "");
            },
            90);
        std::printf("%s: %s\n", server.name, run.report.c_str());
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_EQ(run.report.rfind("given up, left at the give-up ", 0), 0u) << run.report;
        EXPECT_NE(run.report.find(", the worker alone once answered, none once dropped"), std::string::npos)
            << run.report;
    }
}

// The program that reads Access files apart may sleep in a read of a file that never answers, as one on a
// share that hangs, spending no processor time: here a program that sleeps. A stop kills it at once;
// without one, its clock limit does; either way it is reaped, nothing left behind.
TEST(UnansweringAccessTest, AProgramAsleepIsKilledOnStopOrAtItsClockLimit)
{
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "left to its clock limit");
        const ChildRun run = RunInChild(
            [stopped] {
                RunControl control;
                if (stopped)
                    control.Stop();
                std::optional<RunControl::Interruptible> killOnStop;
                LimitedChildWatch watch;
                watch.started = [&](int child) {
                    killOnStop.emplace(control, [child] { kill(child, SIGKILL); });
                };
                watch.ending = [&] { killOnStop.reset(); };
                const LimitedChildEnd end = RunLimitedChild("/usr/bin/sleep", {"600"}, -1,
                                                            ProcessLimits{5, 1 << 30, 1 << 20, 1}, watch);
                const bool reaped = waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
                return std::string(reaped ? "reaped" : "left behind") + (end.timedOut ? " timed out" : "") +
                       " signal " + std::to_string(end.signal);
            },
            30);
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_EQ(run.report, stopped ? "reaped signal 9" : "reaped timed out signal 9");
        EXPECT_LT(run.milliseconds, 1000) << run.report; // a wait: a few milliseconds of work
    }
}
