#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "DataTestSupport.h"
#include "ServerLoad.h"
#include "ServerTestSupport.h"
#include "data/odbc/CRelationalDB.h"
#include "data/odbc/CSQLServer.h"
#include "data/odbc/ConnectionSettings.h"
#include "data/stores/CBlobMemoryPool.h"
#include "support/ChildRun.h"
#include "support/CommaLocale.h"

namespace
{
// Connects to the server with the test password and loads the query as Load does; nothing when the
// connection fails.
std::vector<ColumnBinding> ConnectAndLoad(const Server& s, const wxString& query, int& rows)
{
    auto db = Open(s, Env("QUILLON_TEST_DB_PASSWORD"));
    EXPECT_TRUE(db->m_hDbc);
    return db->m_hDbc ? Load(*db, query, rows) : std::vector<ColumnBinding>();
}

// Counts the query's rows and loads its first column in a child process, as the wizard does; the
// report tells "loaded: " or "refused: " and the last message logged. The alarm ends only a run that never
// ends, before the test's own time limit would.
ChildRun LoadFirstColumnInChild(const Server& server, const wxString& query)
{
    return RunInChild(
        [&server, &query] {
            auto db = Open(server, Env("QUILLON_TEST_DB_PASSWORD"));
            std::vector<ColumnBinding> bindings;
            wxArrayString names;
            int rows = 0;
            if (!db->GetColumnNames(query, names, bindings, rows))
                return std::string("not described");
            bindings[0].bSelected = true;
            bindings[0].pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
            LogCollector log;
            const bool loaded = db->GetDBData(query, bindings);
            return std::string(loaded ? "loaded" : "refused") + ": " +
                   (log.messages.empty() ? std::string() : log.messages.back().utf8_string());
        },
        240);
}

bool LogHolds(const LogCollector& log, const wxString& part)
{
    for (const wxString& m : log.messages)
        if (m.Contains(part))
            return true;
    return false;
}

TEST(ServerSourcesTest, ListsTablesAndLoadsEveryColumnType)
{
    REQUIRE_SERVERS();
    for (const Server& s : Servers) {
        SCOPED_TRACE(s.name);
        auto db = Open(s, Env("QUILLON_TEST_DB_PASSWORD"));
        ASSERT_TRUE(db->m_hDbc);
        // The tables of the test database only: none of the server's own, none of a database whose name
        // its own matches as a pattern.
        const wxArrayString seeded = wxSplit(
            wxT("items,victim,texts,x\"; DROP TABLE items; --,x`; DROP TABLE items; ") wxT("--,counters"),
            ',');
        EXPECT_NE(db->m_tableNames.Index(wxT("items")), wxNOT_FOUND);
        for (const wxString& table : db->m_tableNames)
            EXPECT_NE(seeded.Index(table), wxNOT_FOUND) << table;
        int rows = 0;
        const std::vector<ColumnBinding> b =
            Load(*db, wxT("SELECT id, small, big, price, flag, name, data FROM items ORDER BY id"), rows);
        EXPECT_EQ(rows, 3);
        ASSERT_EQ(b.size(), 7u);
        const char* expected[7][3] = {{"1", "2", "42"},     {"7", "", "-3"}, {"9000000000", "", "-1"},
                                      {"3.14", "", "2.50"}, {"1", "", "0"},  {"", "", "plain"},
                                      {"Af8AQQ==", "", ""}};
        for (size_t c = 0; c < b.size(); ++c) {
            EXPECT_EQ(b[c].nColumnType, c == 6 ? COLUMN_BINARY : COLUMN_TEXT) << b[c].strColumnName;
            const wxArrayString values = b[c].pPool->GetStrings(0, 0);
            ASSERT_EQ(values.size(), 3u) << b[c].strColumnName;
            for (size_t r = 0; r < 3; ++r)
                if (c != 5 || r != 0) {
                    EXPECT_EQ(values[r], wxString::FromUTF8(expected[c][r]))
                        << b[c].strColumnName << " row " << r;
                }
        }
        EXPECT_EQ(b[5].pPool->GetStrings(0, 1)[0], wxString::FromUTF8("Ærø straße 北京"));
    }
}

// A decimal column reads with a point under a desktop locale whose decimal separator is a comma.
TEST(ServerSourcesTest, DecimalsKeepTheirPointUnderACommaLocale)
{
    REQUIRE_SERVERS();
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "the comma-decimal test locale could not be made";
    for (const Server& s : Servers) {
        SCOPED_TRACE(s.name);
        int rows = 0;
        const std::vector<ColumnBinding> b =
            ConnectAndLoad(s, wxT("SELECT price FROM items ORDER BY id"), rows);
        ASSERT_EQ(b.size(), 1u);
        const wxArrayString values = b[0].pPool->GetStrings(0, 0);
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0], wxT("3.14"));
        EXPECT_EQ(values[2], wxT("2.50"));
    }
}

// Unsigned integers load whole past the signed range of their size (MariaDB's; PostgreSQL has none).
TEST(ServerSourcesTest, UnsignedIntegersLoadWhole)
{
    REQUIRE_SERVERS();
    for (const Server& s : Servers) {
        if (s.type == DB_POSTGRESQL)
            continue;
        SCOPED_TRACE(s.name);
        int rows = 0;
        const std::vector<ColumnBinding> b =
            ConnectAndLoad(s, wxT("SELECT n, m FROM counters ORDER BY id"), rows);
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(Values(b[0]),
                  (std::vector<wxString>{wxT("18446744073709551615"), wxT("9223372036854775808")}));
        EXPECT_EQ(Values(b[1]), (std::vector<wxString>{wxT("4294967295"), wxT("0")}));
    }
}

TEST(ServerSourcesTest, AnInjectedTableNameStaysAName)
{
    REQUIRE_SERVERS();
    for (const Server& s : Servers) {
        SCOPED_TRACE(s.name);
        auto db = Open(s, Env("QUILLON_TEST_DB_PASSWORD"));
        ASSERT_TRUE(db->m_hDbc);
        const wxString name =
            s.type == DB_POSTGRESQL ? wxT("x\"; DROP TABLE items; --") : wxT("x`; DROP TABLE items; --");
        ASSERT_NE(db->m_tableNames.Index(name), wxNOT_FOUND);
        int rows = 0;
        const std::vector<ColumnBinding> b =
            Load(*db, wxT("SELECT v FROM ") + QuoteTableName(s.type, name), rows);
        EXPECT_EQ(rows, 1);
        wxArrayString names;
        std::vector<ColumnBinding> items;
        EXPECT_TRUE(db->GetColumnNames(wxT("SELECT * FROM items"), names, items, rows));
        EXPECT_EQ(rows, 3);
    }
}

// PostgreSQL user and database names holding ";" and "}", which a connection string gives a meaning.
TEST(ServerSourcesTest, PostgreSqlNamesWithSeparatorsConnect)
{
    REQUIRE_SERVERS();
    LogCollector log;
    CRelationalDB db(wxT("127.0.0.1"), Env("QUILLON_TEST_PG_PORT"), Env("QUILLON_TEST_PG_ODD_DB"),
                     Env("QUILLON_TEST_PG_ODD_USER"), Env("QUILLON_TEST_DB_PASSWORD"), DB_POSTGRESQL);
    EXPECT_TRUE(db.m_hDbc) << db.m_strFailure;
    int rows = 0;
    const std::vector<ColumnBinding> b =
        Load(db, wxT("SELECT current_user AS u, current_database() AS d"), rows);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(Values(b[0]), std::vector<wxString>{Env("QUILLON_TEST_PG_ODD_USER")});
    EXPECT_EQ(Values(b[1]), std::vector<wxString>{Env("QUILLON_TEST_PG_ODD_DB")});
}

TEST(ServerSourcesTest, RefusesAQueryThatIsNotASelect)
{
    REQUIRE_SERVERS();
    auto db = Open(Servers[0], Env("QUILLON_TEST_DB_PASSWORD"));
    ASSERT_TRUE(db->m_hDbc);
    LogCollector log;
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    EXPECT_FALSE(db->GetColumnNames(wxT("DROP TABLE items"), names, bindings, rows));
    EXPECT_FALSE(db->GetDBData(wxT("DELETE FROM items"), bindings));
    EXPECT_TRUE(log.Holds(wxLOG_Error, wxT("Only a SELECT query can be run.")));
}

// A text longer than a part of the read (65,536 units, of UTF-8 or UTF-16 as the driver gives its text)
// loads whole from each server: 16,400 times "ab" and a face outside the Basic Multilingual Plane (98,400
// bytes of UTF-8, 65,600 units of UTF-16), whose face falls across the end of the first part either way,
// then 1,250 letters e with acute.
TEST(ServerSourcesTest, LongTextsLoadWhole)
{
    REQUIRE_SERVERS();
    const wxString repeated = wxString::FromUTF8("ab\xF0\x9F\x98\x80"); // "ab" and a face
    wxString expected;
    for (int k = 0; k < 16400; ++k)
        expected += repeated;
    expected += wxString(wxT('\u00E9'), 1250);
    ASSERT_EQ(expected.utf8_string().size(), 16400u * 6 + 1250 * 2);
    for (const Server& s : Servers) {
        SCOPED_TRACE(s.name);
        int rows = 0;
        const std::vector<ColumnBinding> b = ConnectAndLoad(
            s, wxT("SELECT CONCAT(REPEAT('") + repeated + wxT("', 16400), REPEAT('\u00E9', 1250)) AS t"),
            rows);
        ASSERT_EQ(b.size(), 1u);
        const wxArrayString values = b[0].pPool->GetStrings(0, 0);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0].length(), expected.length());
        EXPECT_TRUE(values[0] == expected) << values[0].Left(40);
    }
}

TEST(ServerSourcesTest, AFetchThatFailsPartWayIsAFailure)
{
    REQUIRE_SERVERS();
    // Fetching one row at a time makes the division by zero of row 3 fail in a fetch, not in the query.
    CRelationalDB db(
        wxString::Format(wxT("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=%s;DATABASE=%s;UID=%s;"
                             "PWD=%s;UseDeclareFetch=1;Fetch=1;"),
                         Env("QUILLON_TEST_PG_PORT"), Env("QUILLON_TEST_DB_NAME"),
                         Env("QUILLON_TEST_DB_USER"), QuoteConnectionValue(Env("QUILLON_TEST_DB_PASSWORD"))),
        DB_POSTGRESQL);
    ASSERT_TRUE(db.m_hDbc);
    std::vector<ColumnBinding> bindings;
    bindings.emplace_back(0, wxT("v"), COLUMN_TEXT);
    bindings[0].bSelected = true;
    bindings[0].pPool = std::make_unique<CStringMemoryPool>(4096, 5, UINT64_MAX);
    LogCollector log;
    EXPECT_FALSE(db.GetDBData(wxT("SELECT 6 / (3 - x) AS v FROM generate_series(1, 5) AS x"), bindings));
    EXPECT_TRUE(log.Holds(wxLOG_Error, wxT("ODBC Error: SQLSTATE[")));
    EXPECT_EQ(bindings[0].pPool->GetStrings(0, 0).size(), 2u);
}

TEST(ServerSourcesTest, FailedConnectionsAreFalseWithoutThePassword)
{
    REQUIRE_SERVERS();
    const wxString password = Env("QUILLON_TEST_DB_PASSWORD");
    for (const Server& s : Servers) {
        SCOPED_TRACE(s.name);
        for (const bool wrongPort : {false, true}) {
            LogCollector log;
            auto db = wrongPort ? Open(s, password, wxT("1")) : Open(s, password + wxT("x"));
            EXPECT_FALSE(db->m_hDbc);
            EXPECT_TRUE(db->m_tableNames.empty());
            EXPECT_TRUE(log.Holds(wxLOG_Error, wxT("ODBC Error: SQLSTATE[")));
            EXPECT_FALSE(LogHolds(log, password));
            // The user's message gives the driver's reason: the refused login, the server not reached.
            EXPECT_TRUE(db->m_strFailure.Contains(wrongPort ? wxT("connect") : wxT("authentication")) ||
                        db->m_strFailure.Contains(wxT("Access denied")))
                << db->m_strFailure;
            EXPECT_FALSE(db->m_strFailure.Contains(password));
            EXPECT_FALSE(db->m_strFailure.EndsWith(wxT("\n"))) << db->m_strFailure;
        }
    }
    // A password of one letter, which the driver's words hold everywhere: they stay readable.
    LogCollector log;
    auto db = Open(Servers[0], wxT("a"));
    EXPECT_FALSE(db->m_hDbc);
    EXPECT_TRUE(db->m_strFailure.Contains(wxT("password authentication failed for user \"") +
                                          Env("QUILLON_TEST_DB_USER") + wxT("\"")))
        << db->m_strFailure;
    EXPECT_FALSE(db->m_strFailure.Contains(wxT("*"))) << db->m_strFailure;
    EXPECT_TRUE(log.Holds(wxLOG_Error, wxT("password authentication failed")));
}

TEST(ServerSourcesTest, SQLServerWithoutDriverOrHostFailsClearly)
{
    const wxString password = wxT("Sql;Secret}pw");
    const struct {
        bool structured;
        wxString connection;
    } cases[] = {
        {true, wxString()},
        {false, wxT("DRIVER={PostgreSQL Unicode};SERVER=host.invalid;PORT=1;UID=sa;PWD=") +
                    QuoteConnectionValue(password) + wxT(";")},
    };
    for (const auto& c : cases) {
        LogCollector log;
        std::unique_ptr<CSQLServer> db =
            c.structured ? std::make_unique<CSQLServer>(wxT("127.0.0.1"), wxT("1433"), wxT("master"),
                                                        wxT("sa"), password)
                         : std::make_unique<CSQLServer>(c.connection);
        EXPECT_FALSE(db->m_hDbc);
        // FreeTDS, the driver registered for SQL Server here, would read such a password cut short.
        EXPECT_TRUE(log.Holds(wxLOG_Error, c.structured ? wxT("The FreeTDS driver cannot take a host")
                                                        : wxT("ODBC Error: SQLSTATE[")));
        EXPECT_FALSE(LogHolds(log, password));
        EXPECT_FALSE(LogHolds(log, wxT("Secret")));
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        EXPECT_FALSE(db->GetColumnNames(wxT("SELECT 1"), names, bindings, rows));
        EXPECT_TRUE(log.Holds(wxLOG_Error, wxT("ODBC connection is not established.")));
    }
}
// Texts with a character whose UTF-16 unit ends in a byte D8 to DB (O with stroke, U with grave, Hebrew
// yod, Cyrillic schwa, the ideograph of "date"), which MariaDB's driver counts short in wide text, load
// whole from each server through the driver its package registered: short ones and 70,000 of them, more
// than a part of the read holds.
TEST(ServerSourcesTest, EveryTextLoadsWhole)
{
    REQUIRE_SERVERS();
    const std::vector<wxString> expected = {
        wxString::FromUTF8("ØSTERGADE 12"), wxString::FromUTF8("Ørsted A/S"),
        wxString::FromUTF8("日付 2024"),    wxString::FromUTF8("יוסי כהן"),
        wxString::FromUTF8("Әлем Ù Ú Û"),   wxString(wxUniChar(0xD8), 70000)};
    for (const Server& s : Servers) {
        SCOPED_TRACE(s.name);
        int rows = 0;
        const std::vector<ColumnBinding> b = ConnectAndLoad(s, wxT("SELECT t FROM texts ORDER BY id"), rows);
        ASSERT_EQ(b.size(), 1u);
        const std::vector<wxString> values = Values(b[0]);
        ASSERT_EQ(values.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(values[i] == expected[i])
                << i << ": " << values[i].Left(20) << " (" << values[i].length() << " characters)";
    }
}

// No SQL Server runs here: SQL Server's source reaches it through FreeTDS, as Debian's tdsodbc registers
// it, up to the refused connection, which FreeTDS itself reports, the password hidden.
TEST(ServerSourcesTest, SQLServerGoesThroughFreeTdsAsDebianRegistersIt)
{
    const wxString password = wxT("Sw0rdf1sh-tds");
    LogCollector log;
    CSQLServer db(wxT("127.0.0.1"), wxT("1"), wxT("master"), wxT("sa"), password);
    EXPECT_FALSE(db.m_hDbc);
    EXPECT_TRUE(db.BuildConnectionString().StartsWith(wxT("DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=1;")))
        << MaskConnectionString(db.BuildConnectionString());
    EXPECT_TRUE(db.m_strFailure.Contains(wxT("[FreeTDS]"))) << db.m_strFailure;
    EXPECT_FALSE(db.m_strFailure.Contains(password));
    EXPECT_FALSE(LogHolds(log, password));
}

// A machine without the source's driver: no connection is tried, and the message names the drivers
// looked for and the package that provides them. The test runs itself again in a process of its own
// with an empty driver registry: the driver manager keeps the registry's place once it has read it.
TEST(ServerSourcesTest, NoRegisteredDriverIsNamedWithItsPackage)
{
    if (!Env("QUILLON_TEST_EMPTY_ODBC_REGISTRY").empty()) {
        LogCollector log;
        CRelationalDB db(wxT("127.0.0.1"), wxT("1"), wxT("labels"), wxT("me"), wxT("pw"), DB_MYSQL);
        EXPECT_FALSE(db.m_hDbc);
        EXPECT_TRUE(db.m_strFailure.Contains(wxT("\"MySQL ODBC ...\""))) << db.m_strFailure;
        EXPECT_TRUE(db.m_strFailure.Contains(wxT("\"MariaDB ...\""))) << db.m_strFailure;
        EXPECT_TRUE(db.m_strFailure.Contains(wxT("odbc-mariadb"))) << db.m_strFailure;
        EXPECT_TRUE(log.Holds(wxLOG_Error, db.m_strFailure));
        EXPECT_FALSE(LogHolds(log, wxT("SQLSTATE"))) << "a connection was tried";
        return;
    }
    const wxString empty = wxFileName::CreateTempFileName(wxT("odbc"));
    wxRemoveFile(empty);
    ASSERT_TRUE(wxMkdir(empty));
    char self[4096] = {0};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string command =
        "QUILLON_TEST_EMPTY_ODBC_REGISTRY=1 ODBCSYSINI='" + std::string(empty.utf8_str()) + "' '" + self +
        "' --gtest_filter=ServerSourcesTest.NoRegisteredDriverIsNamedWithItsPackage 2>&1";
    std::string output;
    FILE* run = popen(command.c_str(), "r");
    ASSERT_TRUE(run);
    char line[1024];
    while (fgets(line, sizeof line, run))
        output += line;
    const int status = pclose(run);
    std::filesystem::remove_all(std::string(empty.utf8_str())); // the driver manager may have written there
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
} // namespace

// Server values are bounded as the SQLite ones are: one value at 64 MB, the values of a query (each with
// its offset in the store) at 512 MB; each refusal names the field, within a bounded processor time. A
// value the driver says is too long is not read at all. The server measures the query before its load
// runs: the 600 values of 1 MB are refused before any crosses (they took 13 s and 11 s when the driver
// took them in, for the counting run and again for the load; now well under a second). The processor
// time of each run is bounded at four times and more what it took then on a quiet machine (about 2 s for
// the long value), a bound that a machine half as fast and busy keeps; the memory is what the run held,
// which no machine changes.
// Each case is a test of its own, so that each holds its time limit on a busy machine by itself.
namespace
{
struct LongValueCase {
    const char* name;
    const Server& server;
    const char* query;
    const char* message;
    long cpuMilliseconds;
    long kilobytes; // the memory the run may add
};

const LongValueCase LongValueCases[] = {
    {"PostgreSQLLongValue", Servers[0], "SELECT repeat('x', 70000000) AS big",
     "The value of the field \"big\" in row 1 is longer than 64 MB, more than a label can hold", 15000,
     400 * 1024},
    {"PostgreSQLLargeLoad", Servers[0], "SELECT repeat('x', 1000000) AS v FROM generate_series(1, 600)",
     "The query's values take more than 512 MB, more than a load may hold; the field \"v\" takes the most.",
     60000, 1000 * 1024},
    {"MariaDBLargeLoad", Servers[1], "SELECT repeat('x', 1000000) AS v FROM seq_1_to_600",
     "The query's values take more than 512 MB, more than a load may hold; the field \"v\" takes the most.",
     60000, 300 * 1024},
};

// Named by its case in the test's name.
void PrintTo(const LongValueCase& c, std::ostream* out)
{
    *out << c.query;
}

class LongValuesAndLargeLoads : public testing::TestWithParam<LongValueCase>
{
};
} // namespace

TEST_P(LongValuesAndLargeLoads, AreRefusedNamingTheField)
{
    REQUIRE_SERVERS();
    const LongValueCase& c = GetParam();
    const wxString query = wxString::FromUTF8(c.query);
    const ChildRun run = LoadFirstColumnInChild(c.server, query);
    std::printf("%s: %ld ms of processor time, %ld KB added\n", c.query, run.milliseconds,
                run.addedKilobytes);
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.report.rfind("refused: ", 0), 0u) << run.report;
    EXPECT_NE(run.report.find(c.message), std::string::npos) << run.report;
    EXPECT_LT(run.milliseconds, c.cpuMilliseconds);
    EXPECT_LT(run.addedKilobytes, c.kilobytes);
}

INSTANTIATE_TEST_SUITE_P(ServerSourcesTest, LongValuesAndLargeLoads, testing::ValuesIn(LongValueCases),
                         [](const testing::TestParamInfo<LongValueCase>& info) {
                             return std::string(info.param.name);
                         });

// Values within the load's bound load whole, into their stores without a whole copy of them beside:
// the run's peak memory stays within the bound (512 MB) and a margin of 256 MB for the driver's row and
// the stores' growth, however large each value: 504 MB in 8 values of 63 MB from PostgreSQL, whose
// driver holds one row at a time (it held the 8 rows beside their stores, near 1.2 GB, when it fetched
// 100 at a time). The memory is what the run held, which no machine changes. MariaDB's driver keeps a
// copy of the whole result of its own: see ServerLoadTest.
TEST(ServerSourcesTest, ALoadWithinTheBoundStaysWithinItsMemory)
{
    REQUIRE_SERVERS();
    const struct {
        const Server& server;
        const char* query;
    } cases[] = {
        {Servers[0], "SELECT repeat('x', 66060288) AS v FROM generate_series(1, 8)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const wxString query = wxString::FromUTF8(c.query);
        const ChildRun run = LoadFirstColumnInChild(c.server, query);
        std::printf("%s: %ld KB added\n", c.query, run.addedKilobytes);
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_EQ(run.report, "loaded: ");
        EXPECT_LT(run.addedKilobytes, (512 + 256) * 1024);
    }
}

// MariaDB gives a computed value over max_allowed_packet as NULL (UNCOMPRESS too), and a GROUP_CONCAT cut at
// group_concat_max_len, each with no more than a warning: the counting run and the load are refused, and a
// later query that names no table, which the server leaves those warnings standing through, still loads.
TEST(ServerSourcesTest, ValuesTheServerGaveEmptyOrCutAreRefusedNamingTheField)
{
    REQUIRE_SERVERS();
    const struct {
        const char* query;
        const char* message;
    } cases[] = {
        {"SELECT repeat('x', 90000000) AS big",
         "The server gave the value of the field \"big\" empty, since it was larger than the server's "
         "max_allowed_packet; nothing was loaded."},
        {"SELECT 7 AS n, repeat('x', 90000000) AS big",
         "The server gave a value of the query empty, since it was larger than the server's "
         "max_allowed_packet"},
        {"SELECT seq + 'x' AS a, IF(seq = 100, repeat('x', 90000000), 'b') AS big FROM seq_1_to_100",
         "The server gave a value of the query empty, since it was larger than the server's "
         "max_allowed_packet"},
        // A compressed value whose length header says 96 MB: UNCOMPRESS gives NULL with warning 1256.
        {"SELECT UNCOMPRESS(X'0000000678') AS u",
         "The server gave the value of the field \"u\" empty, cut short or changed, with its warning 1256"},
        {"SELECT GROUP_CONCAT(repeat('y', 1000)) AS joined FROM seq_1_to_2000",
         "The server cut the value of the field \"joined\" short at its group_concat_max_len; nothing was "
         "loaded."},
    };
    auto db = Open(Servers[1], Env("QUILLON_TEST_DB_PASSWORD"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const wxString query = wxString::FromUTF8(c.query);
        const wxString message = wxString::FromUTF8(c.message);
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        {
            LogCollector log;
            EXPECT_FALSE(db->GetColumnNames(query, names, bindings, rows));
            EXPECT_TRUE(log.Holds(wxLOG_Error, message));
        }
        // The columns as described, all loaded: the load reads the server's warnings on its own.
        ASSERT_FALSE(bindings.empty());
        for (ColumnBinding& binding : bindings) {
            binding.bSelected = true;
            binding.pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
        }
        LogCollector log;
        EXPECT_FALSE(db->GetDBData(query, bindings));
        EXPECT_TRUE(log.Holds(wxLOG_Error, message));
    }
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    ASSERT_TRUE(db->GetColumnNames(wxT("SELECT 'whole' AS v"), names, bindings, rows));
    bindings[0].bSelected = true;
    bindings[0].pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
    ASSERT_TRUE(db->GetDBData(wxT("SELECT 'whole' AS v"), bindings));
    EXPECT_EQ(bindings[0].pPool->GetStrings(0, 0)[0], "whole");
    // A harmless warning on each row loads; more than the server keeps hide what it did not keep.
    const struct {
        const char* query;
        bool loads;
    } warned[] = {
        {"SELECT seq + 'x' AS a FROM seq_1_to_100", true},
        {"SELECT seq + 'x' AS a FROM seq_1_to_70000", false},
    };
    for (const auto& w : warned) {
        SCOPED_TRACE(w.query);
        const wxString query = wxString::FromUTF8(w.query);
        LogCollector log;
        names.clear();
        bindings.clear();
        EXPECT_EQ(db->GetColumnNames(query, names, bindings, rows), w.loads);
        ASSERT_FALSE(bindings.empty());
        bindings[0].bSelected = true;
        bindings[0].pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
        EXPECT_EQ(db->GetDBData(query, bindings), w.loads);
        EXPECT_EQ(
            log.Holds(wxLOG_Error, wxT("The server raised 70000 warnings running the query and kept only "
                                       "65535, so a value it gave empty or cut short cannot be ruled out; "
                                       "nothing was loaded.")),
            !w.loads);
    }
}
