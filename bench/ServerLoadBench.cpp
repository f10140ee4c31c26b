// Server loads through the wizard's two runs of a query (count and measure, then load into stores),
// against the servers' own command-line clients reading the same rows in the same run: PostgreSQL's
// psql -At and MariaDB's mariadb -N -B, each started as a process of its own.
//
// Processor time is each process's time for the query less its time for one row of the same query (the
// connection and start-up drop out): the rows' cost. Targets: PostgreSQL within 3 times psql's; through
// a proxy that adds 1 ms to each round trip, the clock within 2 times psql's through the same proxy, with
// no more round trips than a hundredth of the rows and a few. The memory cases each run in a process of
// their own (forked before any thread starts), whose peak above its start is reported: within 800 MB.
//
// Run it inside scripts/test-servers.sh (it reads the servers' ports and password from there).

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "data/DatabaseType.h"
#include "data/odbc/CRelationalDB.h"
#include "data/stores/CStringMemoryPool.h"
#include "support/CountingProxy.h"

namespace
{
using Clock = std::chrono::steady_clock;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

int PgPort()
{
    return std::atoi(Env("QUILLON_TEST_PG_PORT").c_str());
}

int MariaDbPort()
{
    return std::atoi(Env("QUILLON_TEST_MARIADB_PORT").c_str());
}

// What a piece of work took: processor seconds and seconds of the clock.
struct Cost {
    double cpu = 0;
    double wall = 0;
};

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double ProcessCpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// A desktop session's locale is UTF-8, in which PostgreSQL's driver gives its text as it came.
const bool Utf8Locale = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;

// Connects, counts and loads every column of the query into stores, as the wizard does.
Cost LoadOurs(int type, int port, const std::string& query, std::string* outcome = nullptr)
{
    const double cpu = ProcessCpu();
    const auto start = Clock::now();
    if (!Utf8Locale)
        std::abort();
    {
        CRelationalDB db(wxT("127.0.0.1"), wxString::Format(wxT("%d"), port),
                         wxString::FromUTF8(Env("QUILLON_TEST_DB_NAME")),
                         wxString::FromUTF8(Env("QUILLON_TEST_DB_USER")),
                         wxString::FromUTF8(Env("QUILLON_TEST_DB_PASSWORD")), type);
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        const wxString text = wxString::FromUTF8(query);
        bool loaded = db.m_hDbc && db.GetColumnNames(text, names, bindings, rows);
        if (loaded) {
            for (ColumnBinding& b : bindings) {
                b.bSelected = true;
                b.pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
            }
            loaded = db.GetDBData(text, bindings);
        }
        if (outcome)
            *outcome =
                loaded ? "loaded " + std::to_string(bindings.empty() ? 0 : bindings[0].pPool->GetValueCount())
                       : "refused";
    }
    return {ProcessCpu() - cpu, std::chrono::duration<double>(Clock::now() - start).count()};
}

// Runs a client program with its output thrown away, HOME in a folder of its own; its processor time
// from the system's account of the child. Spawned without a copy of this process's pages, whose
// copy-on-write would charge our next load for every page it writes.
Cost RunClient(const std::vector<std::string>& arguments, const std::string& passwordVariable)
{
    // Removed when the program ends.
    struct HomeFolder {
        std::string path;
        HomeFolder()
        {
            char folder[] = "/tmp/quillon-bench-home-XXXXXX";
            if (!mkdtemp(folder))
                std::abort();
            path = folder;
        }
        ~HomeFolder() { std::filesystem::remove_all(path); }
    };
    static const HomeFolder folder;
    const std::string& home = folder.path;
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "HOME=", 5) != 0)
            environment.push_back(*variable);
    environment.push_back("HOME=" + home);
    if (!passwordVariable.empty())
        environment.push_back(passwordVariable + "=" + Env("QUILLON_TEST_DB_PASSWORD"));
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
            std::chrono::duration<double>(Clock::now() - start).count()};
}

Cost Psql(int port, const std::string& query)
{
    return RunClient({"psql", "-At", "-h", "127.0.0.1", "-p", std::to_string(port), "-U",
                      Env("QUILLON_TEST_DB_USER"), "-d", Env("QUILLON_TEST_DB_NAME"), "-c", query},
                     "PGPASSWORD");
}

Cost MariaDbClient(int port, const std::string& query)
{
    return RunClient({"mariadb", "-N", "-B", "--protocol=TCP", "-h", "127.0.0.1", "-P", std::to_string(port),
                      "-u", Env("QUILLON_TEST_DB_USER"), Env("QUILLON_TEST_DB_NAME"), "-e", query},
                     "MYSQL_PWD");
}

// The rows' cost against the peer's, each the query's less one row of it, over the iterations.
void AgainstPeer(benchmark::State& state, int type, const std::string& query, const std::string& oneRow,
                 Cost (*peer)(int, const std::string&), int port)
{
    Cost ours, ourOne, theirs, theirOne;
    for (auto _ : state) {
        const Cost o = LoadOurs(type, port, query), o1 = LoadOurs(type, port, oneRow);
        const Cost p = peer(port, query), p1 = peer(port, oneRow);
        ours.cpu += o.cpu, ours.wall += o.wall, ourOne.cpu += o1.cpu;
        theirs.cpu += p.cpu, theirs.wall += p.wall, theirOne.cpu += p1.cpu;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_cpu_s"] = ours.cpu / n;
    state.counters["ours_rows_cpu_s"] = (ours.cpu - ourOne.cpu) / n;
    state.counters["ours_wall_s"] = ours.wall / n;
    state.counters["peer_cpu_s"] = theirs.cpu / n;
    state.counters["peer_rows_cpu_s"] = (theirs.cpu - theirOne.cpu) / n;
    state.counters["peer_wall_s"] = theirs.wall / n;
    state.counters["rows_cpu_ratio"] =
        theirs.cpu > theirOne.cpu ? (ours.cpu - ourOne.cpu) / (theirs.cpu - theirOne.cpu) : 0;
    state.counters["wall_ratio"] = theirs.wall > 0 ? ours.wall / theirs.wall : 0;
}

const char* const SmallRows = "SELECT i, 'label ' || i AS name FROM generate_series(1, 100000) AS i";
const char* const SmallRow = "SELECT i, 'label ' || i AS name FROM generate_series(1, 1) AS i";
const char* const FiveColumns = "SELECT i, 'name ' || i AS name, 'street ' || (i % 977) AS street, "
                                "(i * 7) % 100000 AS code, 'city ' || (i % 31) AS city "
                                "FROM generate_series(1, 500000) AS i";
const char* const FiveColumnsOne = "SELECT i, 'name ' || i AS name, 'street ' || (i % 977) AS street, "
                                   "(i * 7) % 100000 AS code, 'city ' || (i % 31) AS city "
                                   "FROM generate_series(1, 1) AS i";

void BM_PostgreSql100000SmallRows(benchmark::State& state)
{
    AgainstPeer(state, DB_POSTGRESQL, SmallRows, SmallRow, Psql, PgPort());
}
BENCHMARK(BM_PostgreSql100000SmallRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostgreSql500000RowsOf5Columns(benchmark::State& state)
{
    AgainstPeer(state, DB_POSTGRESQL, FiveColumns, FiveColumnsOne, Psql, PgPort());
}
BENCHMARK(BM_PostgreSql500000RowsOf5Columns)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Through a proxy that adds 1 ms to each round trip, as a server on the office network: the clock
// against psql through the same proxy, and the round trips of the count and the load.
void BM_PostgreSql100000RowsAt1msRoundTrip(benchmark::State& state)
{
    double ours = 0, theirs = 0, trips = 0;
    for (auto _ : state) {
        CountingProxy proxy(PgPort(), std::chrono::microseconds(1000));
        ours += LoadOurs(DB_POSTGRESQL, proxy.Port(), SmallRows).wall;
        trips += static_cast<double>(proxy.RoundTrips());
        theirs += Psql(proxy.Port(), SmallRows).wall;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_wall_s"] = ours / n;
    state.counters["psql_wall_s"] = theirs / n;
    state.counters["wall_ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["round_trips"] = trips / n;
}
BENCHMARK(BM_PostgreSql100000RowsAt1msRoundTrip)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MariaDb100000SmallRows(benchmark::State& state)
{
    AgainstPeer(state, DB_MYSQL_UID, "SELECT seq, CONCAT('label ', seq) AS name FROM seq_1_to_100000",
                "SELECT seq, CONCAT('label ', seq) AS name FROM seq_1_to_1", MariaDbClient, MariaDbPort());
}
BENCHMARK(BM_MariaDb100000SmallRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string NullColumns(const char* rows)
{
    std::string query = "SELECT ";
    for (int i = 1; i <= 1500; ++i)
        query += (i > 1 ? ", NULL AS c" : "NULL AS c") + std::to_string(i);
    return query + " FROM " + rows;
}

// 1,500 columns of NULLs in 2,000 rows: MariaDB against PostgreSQL, each through the program.
void BM_WideNullRowsMariaDbAgainstPostgreSql(benchmark::State& state)
{
    Cost maria, pg;
    for (auto _ : state) {
        const Cost m = LoadOurs(DB_MYSQL_UID, MariaDbPort(), NullColumns("seq_1_to_2000"));
        const Cost p = LoadOurs(DB_POSTGRESQL, PgPort(), NullColumns("generate_series(1, 2000)"));
        maria.cpu += m.cpu, maria.wall += m.wall, pg.cpu += p.cpu, pg.wall += p.wall;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["mariadb_wall_s"] = maria.wall / n;
    state.counters["postgresql_wall_s"] = pg.wall / n;
    state.counters["mariadb_cpu_s"] = maria.cpu / n;
    state.counters["postgresql_cpu_s"] = pg.cpu / n;
    state.counters["wall_ratio"] = pg.wall > 0 ? maria.wall / pg.wall : 0;
}
BENCHMARK(BM_WideNullRowsMariaDbAgainstPostgreSql)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A field of /proc/self/status in kilobytes.
long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// The load in a process of its own: its peak resident memory above its start, its processor time and
// how it ended, told through a pipe.
void MemoryCase(benchmark::State& state, int type, int port, const std::string& query)
{
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            std::abort();
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            const long before = StatusKilobytes("VmRSS:");
            std::string outcome;
            const Cost cost = LoadOurs(type, port, query, &outcome);
            const std::string report = std::to_string(StatusKilobytes("VmHWM:") - before) + " " +
                                       std::to_string(cost.cpu) + " " + outcome;
            if (write(pipeEnds[1], report.c_str(), report.size()) < 0)
                _exit(1);
            _exit(0);
        }
        close(pipeEnds[1]);
        char text[256] = {0};
        const ssize_t got = read(pipeEnds[0], text, sizeof text - 1);
        close(pipeEnds[0]);
        waitpid(child, nullptr, 0);
        long kilobytes = 0;
        double cpu = 0;
        char outcome[128] = {0};
        if (got > 0)
            std::sscanf(text, "%ld %lf %127[^\n]", &kilobytes, &cpu, outcome);
        state.counters["peak_added_MB"] = static_cast<double>(kilobytes) / 1024.0;
        state.counters["cpu_s"] = cpu;
        state.SetLabel(outcome);
    }
}

void BM_Memory_PostgreSql8ValuesOf63MB(benchmark::State& state)
{
    MemoryCase(state, DB_POSTGRESQL, PgPort(),
               "SELECT repeat('x', 66060288) AS v FROM generate_series(1, 8)");
}
BENCHMARK(BM_Memory_PostgreSql8ValuesOf63MB)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memory_MariaDb8ValuesOf63MB(benchmark::State& state)
{
    MemoryCase(state, DB_MYSQL_UID, MariaDbPort(), "SELECT repeat('x', 66060288) AS v FROM seq_1_to_8");
}
BENCHMARK(BM_Memory_MariaDb8ValuesOf63MB)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memory_PostgreSql600ValuesOf1MBRefused(benchmark::State& state)
{
    MemoryCase(state, DB_POSTGRESQL, PgPort(),
               "SELECT repeat('x', 1000000) AS v FROM generate_series(1, 600)");
}
BENCHMARK(BM_Memory_PostgreSql600ValuesOf1MBRefused)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Memory_MariaDb600ValuesOf1MBRefused(benchmark::State& state)
{
    MemoryCase(state, DB_MYSQL_UID, MariaDbPort(), "SELECT repeat('x', 1000000) AS v FROM seq_1_to_600");
}
BENCHMARK(BM_Memory_MariaDb600ValuesOf1MBRefused)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
