#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "ServerTestSupport.h"
#include "data/LoadBounds.h"
#include "data/odbc/CRelationalDB.h"
#include "data/odbc/ConnectionSettings.h"
#include "data/odbc/OdbcQuery.h"
#include "data/stores/CStringMemoryPool.h"
#include "support/ChildRun.h"
#include "support/CountingProxy.h"

// What a server load costs in round trips, bytes and memory: the server counts and measures a query in
// a query of its own, so no value crosses for the count and none for a load past its bound; PostgreSQL's
// rows come in batches sized by the widest row, whether the connection was built or typed.
namespace
{
const Server PostgreSql{"PostgreSQL", DB_POSTGRESQL, "QUILLON_TEST_PG_PORT"};
const Server MariaDb{"MariaDB", DB_MYSQL_UID, "QUILLON_TEST_MARIADB_PORT"};

std::unique_ptr<CRelationalDB> OpenAt(const Server& s, int port)
{
    return std::make_unique<CRelationalDB>(wxT("127.0.0.1"), wxString::Format(wxT("%d"), port),
                                           Env("QUILLON_TEST_DB_NAME"), Env("QUILLON_TEST_DB_USER"),
                                           Env("QUILLON_TEST_DB_PASSWORD"), s.type);
}

int PortOf(const Server& s)
{
    return wxAtoi(Env(s.portVariable));
}

// Describes the query and loads every column into text stores; the log's last error when refused.
std::string DescribeAndLoad(CRelationalDB& db, const wxString& query, std::vector<ColumnBinding>& bindings,
                            int& rows, CountingProxy* proxy = nullptr, std::uint64_t* countBytes = nullptr)
{
    LogCollector log;
    wxArrayString names;
    if (!db.GetColumnNames(query, names, bindings, rows))
        return "not described: " + db.m_strFailure.utf8_string();
    if (proxy && countBytes)
        *countBytes = proxy->BytesFromServer();
    for (ColumnBinding& b : bindings) {
        b.bSelected = true;
        b.pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
    }
    if (!db.GetDBData(query, bindings))
        return "refused: " + db.m_strFailure.utf8_string();
    return "loaded";
}
} // namespace

// 100,000 rows from PostgreSQL, counted and loaded, in no more round trips than a hundredth of the rows
// and a few (one a row before), yet in batches of no more than the most a batch may hold (a typed string
// without a cursor of its own would bring the whole result at once): the same through the fields'
// connection and a string typed in full. The values come whole and in order across the batches.
TEST(ServerLoadTest, PostgreSqlRowsComeInBatchesForBuiltAndTypedConnections)
{
    REQUIRE_SERVERS();
    constexpr int Rows = 100000;
    const wxString query = wxT("SELECT i, 'row ' || i AS t FROM generate_series(1, 100000) AS i");
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "built");
        CountingProxy proxy(PortOf(PostgreSql));
        std::unique_ptr<CRelationalDB> db =
            typed ? std::make_unique<CRelationalDB>(
                        wxString::Format(
                            wxT("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=%d;DATABASE=%s;")
                                wxT("UID=%s;PWD=%s"),
                            proxy.Port(), Env("QUILLON_TEST_DB_NAME"), Env("QUILLON_TEST_DB_USER"),
                            QuoteConnectionValue(Env("QUILLON_TEST_DB_PASSWORD"))),
                        DB_POSTGRESQL)
                  : OpenAt(PostgreSql, proxy.Port());
        ASSERT_TRUE(db->m_hDbc);
        proxy.Reset();
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        ASSERT_EQ(DescribeAndLoad(*db, query, bindings, rows), "loaded");
        EXPECT_EQ(rows, Rows);
        std::printf("%s: %llu round trips\n", typed ? "typed" : "built",
                    static_cast<unsigned long long>(proxy.RoundTrips()));
        EXPECT_LE(proxy.RoundTrips(), Rows / 100 + 20u);
        EXPECT_GE(proxy.RoundTrips(), Rows / MaxBoundBatchRows);
        ASSERT_EQ(bindings[1].pPool->GetValueCount(), static_cast<size_t>(Rows));
        for (const int row : {0, 1023, 1024, 50001, Rows - 1})
            EXPECT_EQ(bindings[1].pPool->GetStrings(row, 1)[0], wxString::Format(wxT("row %d"), row + 1));
    }
}

// 600 values of 1 MB: the count moves none of them (the server counts and measures), and the load,
// past its bound, is refused naming the bound before any moves: a few kilobytes cross, not 600 MB.
TEST(ServerLoadTest, ACountAndALoadPastTheBoundMoveNoValue)
{
    REQUIRE_SERVERS();
    const struct {
        const Server& server;
        const char* query;
    } cases[] = {
        {PostgreSql, "SELECT repeat('x', 1000000) AS v FROM generate_series(1, 600)"},
        {MariaDb, "SELECT repeat('x', 1000000) AS v FROM seq_1_to_600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.name);
        CountingProxy proxy(PortOf(c.server));
        auto db = OpenAt(c.server, proxy.Port());
        ASSERT_TRUE(db->m_hDbc);
        proxy.Reset();
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        std::uint64_t countBytes = 0;
        const std::string result =
            DescribeAndLoad(*db, wxString::FromUTF8(c.query), bindings, rows, &proxy, &countBytes);
        EXPECT_EQ(rows, 600);
        EXPECT_EQ(result, "refused: The query's values take more than 512 MB, more than a load may hold; the "
                          "field \"v\" takes the most. Select fewer fields or rows.");
        EXPECT_LT(countBytes, 64u * 1024);
        EXPECT_LT(proxy.BytesFromServer(), 128u * 1024);
    }
}

// The count's query over the user's keeps the user's text whole and one statement: a comment at its end
// takes in nothing of the program's, a ";" that ends a PostgreSQL query is left out, and names repeated
// or computed columns without a name are counted as they are.
TEST(ServerLoadTest, TheCountTakesTheQueryAsTheUserWroteIt)
{
    REQUIRE_SERVERS();
    const struct {
        const Server& server;
        const char* query;
        int rows;
    } cases[] = {
        {PostgreSql, "SELECT id, id, name FROM items -- the items", 3},
        {PostgreSql, "SELECT id + 1, 'x;' FROM items ; ;  /* end; */", 3},
        {PostgreSql, "SELECT * FROM texts ORDER BY id LIMIT 4", 4},
        {MariaDb, "SELECT id, id, name FROM items # the items", 3},
        {MariaDb, "SELECT id + 1, 'x;' FROM items -- end;", 3},
        {MariaDb, "SELECT t.* FROM texts t ORDER BY id LIMIT 4", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        CountingProxy proxy(PortOf(c.server));
        auto db = OpenAt(c.server, proxy.Port());
        ASSERT_TRUE(db->m_hDbc);
        proxy.Reset();
        std::vector<ColumnBinding> bindings;
        wxArrayString names;
        int rows = 0;
        ASSERT_TRUE(db->GetColumnNames(wxString::FromUTF8(c.query), names, bindings, rows))
            << db->m_strFailure;
        EXPECT_EQ(rows, c.rows);
        // One query to make the session read-only, one to describe, one to measure: no fetch a row.
        EXPECT_LE(proxy.RoundTrips(), 8u);
    }
}

// MariaDB's driver passes over all of a row's columns at each value asked of it: 1,500 columns of NULLs
// in 2,000 rows took 1,500 passes a row (some 30 s of processor time). Bound to buffers, each row's
// values come in its fetch: the processor time is bounded at four times and more its cost on a quiet
// machine (about 0.7 s).
TEST(ServerLoadTest, MariaDbWideRowsCostNoPassAValue)
{
    REQUIRE_SERVERS();
    wxString query = wxT("SELECT ");
    for (int i = 1; i <= 1500; ++i)
        query += wxString::Format(wxT("%sNULL AS c%d"), i > 1 ? wxT(", ") : wxT(""), i);
    query += wxT(", seq AS n FROM seq_1_to_2000");
    const ChildRun run = RunInChild(
        [&query] {
            auto db = OpenAt(MariaDb, PortOf(MariaDb));
            std::vector<ColumnBinding> bindings;
            int rows = 0;
            const std::string result = DescribeAndLoad(*db, query, bindings, rows);
            if (result != "loaded")
                return result;
            return result + " " + std::to_string(bindings[0].pPool->GetValueCount()) + " " +
                   bindings.back().pPool->GetStrings(1999, 1)[0].utf8_string();
        },
        240);
    std::printf("1,500 NULL columns by 2,000 rows: %ld ms of processor time\n", run.milliseconds);
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.report, "loaded 2000 2000");
    EXPECT_LT(run.milliseconds, 4000);
}

// MariaDB's driver keeps a copy of the whole result beside the stores: a load whose values and that
// copy would pass the bound is refused before it runs, within its memory (504 MB in 8 values of 63 MB
// took 1.18 GB at the peak when loaded), and a load within it loads within the bound and the margin of
// 256 MB (126 MB in 2 such values, copy and stores near twice that).
TEST(ServerLoadTest, MariaDbLoadsWithItsDriversCopyWithinTheBound)
{
    REQUIRE_SERVERS();
    const struct {
        const char* query;
        const char* report;
        long kilobytes;
    } cases[] = {
        {"SELECT repeat('x', 66060288) AS v FROM seq_1_to_8",
         "refused: The query's values take more than 512 MB together with the copy of the whole result that "
         "the server's driver keeps while they load, more than a load may hold. Select fewer fields or rows.",
         64 * 1024},
        {"SELECT repeat('x', 66060288) AS v FROM seq_1_to_2", "loaded", (512 + 256) * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const wxString query = wxString::FromUTF8(c.query);
        const ChildRun run = RunInChild(
            [&query] {
                auto db = OpenAt(MariaDb, PortOf(MariaDb));
                std::vector<ColumnBinding> bindings;
                int rows = 0;
                return DescribeAndLoad(*db, query, bindings, rows);
            },
            240);
        std::printf("%s: %ld KB added\n", c.query, run.addedKilobytes);
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_EQ(run.report, c.report);
        EXPECT_LT(run.addedKilobytes, c.kilobytes);
    }
}

// A server may run in Oracle's mode by default, where LENGTH counts characters: the measure still counts
// the bytes the driver receives, so 504 MB of three-byte characters (168 million of them) and the driver's
// copy of them are refused before any value crosses.
TEST(ServerLoadTest, MariaDbMeasuresBytesInOraclesMode)
{
    REQUIRE_SERVERS();
    CountingProxy proxy(PortOf(MariaDb));
    auto db = OpenAt(MariaDb, proxy.Port());
    ASSERT_TRUE(db->m_hDbc);
    ASSERT_TRUE(RunOdbcStatement(db->m_hDbc, wxT("SET SESSION sql_mode = 'ORACLE'")));
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    EXPECT_EQ(
        DescribeAndLoad(*db, wxString::FromUTF8("SELECT repeat('\u20ac', 22020096) AS v FROM seq_1_to_8"),
                        bindings, rows),
        "refused: The query's values take more than 512 MB together with the copy of the whole result that "
        "the server's driver keeps while they load, more than a load may hold. Select fewer fields or rows.");
    EXPECT_LT(proxy.BytesFromServer(), 64u * 1024);
}

// A PostgreSQL database of one byte a letter sends its text in UTF-8, two bytes an accented letter: 552 MB
// of them (276 MB in the database) are refused before any value crosses.
TEST(ServerLoadTest, PostgreSqlMeasuresTextAsTheDriverReceivesIt)
{
    REQUIRE_SERVERS();
    CountingProxy proxy(PortOf(PostgreSql));
    CRelationalDB db(wxT("127.0.0.1"), wxString::Format(wxT("%d"), proxy.Port()),
                     Env("QUILLON_TEST_PG_LATIN1_DB"), Env("QUILLON_TEST_DB_USER"),
                     Env("QUILLON_TEST_DB_PASSWORD"), DB_POSTGRESQL);
    ASSERT_TRUE(db.m_hDbc);
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    EXPECT_EQ(DescribeAndLoad(
                  db,
                  wxString::FromUTF8("SELECT repeat('\u00c4', 23000000) AS v FROM generate_series(1, 12)"),
                  bindings, rows),
              "refused: The query's values take more than 512 MB, more than a load may hold; the field \"v\" "
              "takes the most. Select fewer fields or rows.");
    EXPECT_LT(proxy.BytesFromServer(), 64u * 1024);
}

// A load of the query just counted is measured again just before it runs: rows or values the result
// gained since the count are refused before they cross, not copied whole by MariaDB's driver (504 MB of
// grown values took 1.08 GB when loaded by the count's measure). A variable of the session stands for a
// table written to.
TEST(ServerLoadTest, MariaDbLoadMeasuresAgainWhatChangedSinceTheCount)
{
    REQUIRE_SERVERS();
    const struct {
        const char* query;
        int counted;
        const char* later;
    } cases[] = {
        {"SELECT repeat('x', 100000) AS big FROM seq_1_to_100000 WHERE seq <= @changed LIMIT 100000", 10,
         "3000"},
        {"SELECT repeat('x', @changed) AS big FROM seq_1_to_8", 8, "66060288"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        CountingProxy proxy(PortOf(MariaDb));
        auto db = OpenAt(MariaDb, proxy.Port());
        ASSERT_TRUE(db->m_hDbc);
        ASSERT_TRUE(RunOdbcStatement(db->m_hDbc, wxT("SET @changed = 10")));
        const wxString query = wxString::FromUTF8(c.query);
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        ASSERT_TRUE(db->GetColumnNames(query, names, bindings, rows)) << db->m_strFailure;
        EXPECT_EQ(rows, c.counted);
        ASSERT_TRUE(RunOdbcStatement(db->m_hDbc, wxT("SET @changed = ") + wxString::FromUTF8(c.later)));
        for (ColumnBinding& b : bindings) {
            b.bSelected = true;
            b.pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
        }
        proxy.Reset();
        EXPECT_FALSE(db->GetDBData(query, bindings));
        EXPECT_TRUE(db->m_strFailure.StartsWith(wxT("The query's values take more than 512 MB")))
            << db->m_strFailure;
        EXPECT_LT(proxy.BytesFromServer(), 64u * 1024);
    }
}

// The server measures a query in a run of its own: a query of random rows or volatile values, or a table
// written to meanwhile, may give a value longer at the load than the widest one measured, longer than the
// place bound to it. Each value here grows at each run and row (a setting of the session that each value
// lengthens: n letters x and n) and loads whole from its own row, in a batch of several rows from
// PostgreSQL and row by row from MariaDB.
TEST(ServerLoadTest, AValueLongerThanMeasuredLoadsWhole)
{
    REQUIRE_SERVERS();
    const struct {
        const Server& server;
        const char* query;
    } cases[] = {
        {PostgreSql, "SELECT repeat('x', n) || n AS v FROM (SELECT length(set_config('quillon.grows', "
                     "COALESCE(current_setting('quillon.grows', true), '') || 'xxxxxxxxxx', false)) AS n "
                     "FROM generate_series(1, 3)) AS g"},
        {MariaDb, "SELECT CONCAT(REPEAT('x', n), n) AS v FROM (SELECT (@quillon_grows := "
                  "COALESCE(@quillon_grows, 0) + 10) AS n FROM seq_1_to_3) AS g"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto db = OpenAt(c.server, PortOf(c.server));
        ASSERT_TRUE(db->m_hDbc);
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        ASSERT_EQ(DescribeAndLoad(*db, wxString::FromUTF8(c.query), bindings, rows), "loaded");
        const wxArrayString values = bindings[0].pPool->GetStrings(0, 0);
        ASSERT_EQ(values.size(), 3u);
        // Each longer than the one before, the first than the widest of a measuring run before it.
        size_t last = 30;
        for (const wxString& value : values) {
            const size_t n = value.find_first_not_of(wxT('x'));
            EXPECT_EQ(value, wxString(wxT('x'), n) + wxString::Format(wxT("%zu"), n));
            EXPECT_GT(n, last);
            last = n;
        }
    }
}
