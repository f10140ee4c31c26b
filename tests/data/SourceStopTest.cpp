// Stops of a server source's load at the moment a driver frees what is being read if its cancel comes then
// (between a fetch and the reading of the fetched row's values), and at moments the timing chooses: no
// crash, no error, and the source loads whole afterwards.
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <thread>

#include "DataTestSupport.h"
#include "ServerTestSupport.h"
#include "data/odbc/CRelationalDB.h"
#include "data/odbc/ConnectionSettings.h"
#include "data/stores/CStringMemoryPool.h"
#include "data/wizard/WizardSource.h"
#include "data/worker/LoadProgress.h"
#include "data/worker/RunControl.h"

namespace
{
const Server Servers[] = {
    {"PostgreSQL", DB_POSTGRESQL, "QUILLON_TEST_PG_PORT"},
    {"MariaDB", DB_MYSQL_UID, "QUILLON_TEST_MARIADB_PORT"},
};

// Rows of three values each, "row n" last, made by the server itself. PostgreSQL's source fetches through
// a cursor a row at a time, a round trip each; MariaDB's driver holds the whole result after the execute:
// each is given rows enough to be stopped at many moments of a load.
wxString Rows(const Server& server, int count)
{
    return server.type == DB_POSTGRESQL
               ? wxString::Format(wxT("SELECT g AS a, g * 2 AS b, 'row ' || g AS c FROM ")
                                      wxT("generate_series(1, %d) AS g"),
                                  count)
               : wxString::Format(
                     wxT("SELECT seq AS a, seq * 2 AS b, CONCAT('row ', seq) AS c FROM seq_1_to_%d"), count);
}

ConnectionSettings Settings(const Server& server)
{
    return ConnectionSettings{wxT("127.0.0.1"),
                              Env(server.portVariable),
                              Env("QUILLON_TEST_DB_NAME"),
                              Env("QUILLON_TEST_DB_USER"),
                              Env("QUILLON_TEST_DB_PASSWORD"),
                              wxString()};
}

// Gives every binding a store of its own and selects it.
void GiveStores(std::vector<ColumnBinding>& bindings, int rows)
{
    for (ColumnBinding& b : bindings) {
        b.bSelected = true;
        b.pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
    }
}

// The values each store holds, and the last value of the last store.
std::string Held(const std::vector<ColumnBinding>& bindings)
{
    std::string held;
    for (const ColumnBinding& b : bindings)
        held += std::to_string(b.pPool ? b.pPool->GetValueCount() : 0) + " ";
    const CMemoryPool* last = bindings.empty() ? nullptr : bindings.back().pPool.get();
    if (last && last->GetValueCount() > 0)
        held += last->GetStrings(last->GetValueCount() - 1, 1)[0].utf8_string();
    return held;
}

// A run stopped as the user's Cancel stops it, from a thread of its own, at the moment its `at`-th row was
// fetched and its values not yet read: the stop has ended before the operation goes on.
class StopAtFetchedRow : public RunControl
{
  public:
    explicit StopAtFetchedRow(std::uint64_t at) : m_at(at) {}

    void CountRow() override
    {
        RunControl::CountRow();
        if (Rows() == m_at)
            std::thread([this] { Stop(); }).join();
    }

  private:
    std::uint64_t m_at;
};

// The stop between the fetch of row 5 and the reading of its values: the row is read whole, nothing after
// it, nothing is reported, and the same connection then loads every row.
TEST(SourceStopTest, AStopBetweenAFetchAndItsValuesEndsTheLoadCleanly)
{
    REQUIRE_SERVERS();
    constexpr int Count = 50;
    for (const Server& server : Servers) {
        SCOPED_TRACE(server.name);
        const ConnectionSettings s = Settings(server);
        CRelationalDB db(s.strHost, s.strPort, s.strDatabase, s.strUser, s.strPassword, server.type);
        ASSERT_TRUE(db.m_hDbc) << db.m_strFailure;
        const wxString query = Rows(server, Count);
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        ASSERT_TRUE(db.GetColumnNames(query, names, bindings, rows));
        ASSERT_EQ(rows, Count);
        GiveStores(bindings, rows);
        LogCollector log;
        StopAtFetchedRow stop(5);
        EXPECT_FALSE(db.GetDBData(query, bindings, &stop));
        EXPECT_EQ(Held(bindings), "5 5 5 row 5");
        EXPECT_TRUE(log.messages.empty()) << log.messages[0];
        EXPECT_TRUE(db.m_strFailure.empty()) << db.m_strFailure;

        GiveStores(bindings, rows);
        EXPECT_TRUE(db.GetDBData(query, bindings));
        EXPECT_EQ(Held(bindings), "50 50 50 row 50");
        EXPECT_TRUE(log.messages.empty()) << log.messages[0];
    }
}

// Stops once the rows read reach a mark: the window's thread sees the count some hundredths of a second
// apart, so the stop meets the operation wherever it then is (in the execute, a fetch, the values).
class StopAtRows : public LoadProgress
{
  public:
    explicit StopAtRows(std::uint64_t mark) : m_mark(mark) {}
    bool Continue(std::uint64_t rowsSoFar) override { return rowsSoFar < m_mark; }

  private:
    std::uint64_t m_mark;
};

// Many stops at moments the timing chooses, each through the worker as the wizard's Cancel: each load
// ends stopped (or finished, had it ended first) with nothing reported, and afterwards the source loads
// every row.
TEST(SourceStopTest, StopsAtAnyMomentLeaveTheSourceWhole)
{
    REQUIRE_SERVERS();
    constexpr int Stops = 20;
    const struct {
        const Server& server;
        int rows;
    } cases[] = {{Servers[0], 50000}, {Servers[1], 50000}}; // PostgreSQL's rows come 16,384 a fetch
    std::mt19937 random(45);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.name);
        const auto connected = [&c] {
            auto made = std::make_unique<WizardSource>(c.server.type, Settings(c.server));
            wxArrayString tables;
            EXPECT_TRUE(made->Connect(tables, nullptr).succeeded);
            return made;
        };
        std::unique_ptr<WizardSource> source = connected();
        const wxString query = Rows(c.server, c.rows);
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        ASSERT_TRUE(source->ListColumns(query, names, bindings, rows, nullptr).succeeded);
        ASSERT_EQ(rows, c.rows);
        LogCollector log;
        int cancelled = 0;
        int givenUp = 0;
        for (int i = 0; i < Stops; ++i) {
            GiveStores(bindings, rows);
            StopAtRows progress(std::uniform_int_distribution<std::uint64_t>(0, c.rows / 2)(random));
            const SourceAnswer answer = source->Load(query, bindings, &progress);
            cancelled += answer.end == SourceWorker::RunEnd::Cancelled;
            // A stop the server took longer than the grace to answer (a machine busy beside the test) drops
            // the source, as the wizard does, and the next load connects anew.
            if (answer.end == SourceWorker::RunEnd::GivenUp) {
                ++givenUp;
                source = connected();
            }
            EXPECT_TRUE(answer.failure.empty()) << answer.failure;
            // A stopped load's bindings are dropped with their stores; a finished one's come back.
            EXPECT_EQ(bindings.size(), answer.end == SourceWorker::RunEnd::Finished ? 3u : 0u);
            bindings.clear();
            for (size_t k = 0; k < names.size(); ++k)
                bindings.emplace_back(static_cast<int>(k), names[k], COLUMN_TEXT);
        }
        EXPECT_GE(cancelled + givenUp, Stops / 2);
        EXPECT_TRUE(log.messages.empty()) << log.messages[0];
        GiveStores(bindings, rows);
        const SourceAnswer whole = source->Load(query, bindings, nullptr);
        EXPECT_TRUE(whole.succeeded) << whole.failure;
        EXPECT_EQ(Held(bindings), std::to_string(c.rows) + " " + std::to_string(c.rows) + " " +
                                      std::to_string(c.rows) + " row " + std::to_string(c.rows));
        std::printf("%s: %d of %d loads stopped (%d given up), then loaded whole\n", c.server.name,
                    cancelled + givenUp, Stops, givenUp);
    }
}
} // namespace
