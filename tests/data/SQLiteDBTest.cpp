#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <wx/filename.h>

#include "DataTestSupport.h"
#include "data/LoadBounds.h"
#include "data/query/SelectQuery.h"
#include "data/sqlite/CSQLiteDB.h"
#include "data/stores/CBlobMemoryPool.h"
#include "support/ChildRun.h"
#include "support/CommaLocale.h"
#include "support/CpuTime.h"
#include "support/PdfRender.h"

namespace
{
const char* const InjectionName = "x\"); DROP TABLE A; --";

// A database file made for one test and removed after it.
class SQLiteDBTest : public testing::Test
{
  protected:
    void SetUp() override { m_path = TemporaryPath(".sqlite"); }
    void TearDown() override { std::remove(m_path.c_str()); }

    void Execute(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Runs the query and selects every result column with a store of its type, as large as the listing
    // measured: the values then fill each store exactly.
    std::vector<ColumnBinding> Load(const wxString& query)
    {
        CSQLiteDB source(Path());
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        EXPECT_TRUE(source.GetSQLiteColumnNames(query, names, bindings, rows));
        for (ColumnBinding& binding : bindings) {
            binding.bSelected = true;
            EXPECT_TRUE(binding.nValueBytes.has_value());
            const std::uint64_t bytes = binding.nValueBytes.value_or(0);
            if (binding.nColumnType == COLUMN_BINARY)
                binding.pPool = std::make_unique<CBlobMemoryPool>(bytes, rows);
            else
                binding.pPool = std::make_unique<CStringMemoryPool>(bytes, rows);
        }
        EXPECT_TRUE(source.GetSQLiteData(query, bindings));
        for (const ColumnBinding& binding : bindings) {
            EXPECT_EQ(binding.pPool->GetUsed(), binding.nValueBytes.value_or(0)) << binding.strColumnName;
            EXPECT_EQ(binding.pPool->GetCapacity(), binding.nValueBytes.value_or(0)) << binding.strColumnName;
            EXPECT_EQ(binding.pPool->GetValueCount(), static_cast<std::uint64_t>(rows));
        }
        return bindings;
    }

    // Overwrites the file's page `page` (from 1) with bytes no page holds.
    void DamagePage(int page, int pageSize = 4096)
    {
        std::fstream file(m_path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
        const std::string garbage(pageSize, '\xa5');
        file.write(garbage.data(), pageSize);
    }

    int CountRows(const char* table)
    {
        CSQLiteDB source(Path());
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = -1;
        EXPECT_TRUE(source.GetSQLiteColumnNames(wxString::Format(wxT("SELECT * FROM %s"), table), names,
                                                bindings, rows));
        return rows;
    }

    wxString Path() const { return wxString::FromUTF8(m_path.c_str()); }

    std::string m_path;
};
} // namespace

TEST(SelectQueryTest, OnlyTextsBeginningWithSelectAndWhiteSpacePass)
{
    const std::pair<const char*, bool> cases[] = {
        {"SELECT * FROM t", true},  {"  select a from t", true},
        {"SeLeCt\n* FROM t", true}, {"SELECT\t1", true},
        {"SELECT*FROM t", false},   {"UPDATE t SET a = 1", false},
        {"DELETE FROM t", false},   {"", false},
        {"SELECT", false},          {"WITH x AS (SELECT 1) SELECT * FROM x", false},
    };
    for (const auto& [sql, passes] : cases)
        EXPECT_EQ(IsSelectQuery(wxString::FromUTF8(sql)), passes) << sql;
}

TEST_F(SQLiteDBTest, ListsUserTablesWhateverTheirNames)
{
    Execute(std::string("CREATE TABLE A (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT);"
                        "INSERT INTO A (v) VALUES ('one');"
                        "CREATE TABLE \"Order Details\" (q INT);"
                        "CREATE TABLE \"") +
            std::string("x\"\"); DROP TABLE A; --") + "\" (q INT);");
    CSQLiteDB source(Path());
    wxArrayString tables;
    tables.Add(wxT("kept"));
    ASSERT_TRUE(source.GetTables(tables));
    EXPECT_EQ(std::vector<wxString>(tables.begin(), tables.end()),
              (std::vector<wxString>{wxT("kept"), wxT("A"), wxT("Order Details"),
                                     wxString::FromUTF8(InjectionName)}));
    EXPECT_EQ(CountRows("A"), 1); // the name that looks like a statement stayed a name
}

TEST_F(SQLiteDBTest, DatabaseWithoutUserTablesListsNothing)
{
    Execute("CREATE TABLE t (a INT); DROP TABLE t;");
    wxArrayString tables;
    EXPECT_TRUE(CSQLiteDB(Path()).GetTables(tables));
    EXPECT_TRUE(tables.empty());
}

// The message names the file and tells a missing file from one that cannot be read.
TEST_F(SQLiteDBTest, MissingOrCorruptFileFailsWithALoggedErrorAndCreatesNothing)
{
    for (const bool corrupt : {false, true}) {
        if (corrupt)
            std::ofstream(m_path, std::ios::binary) << std::string(4096, '\x5a');
        std::vector<ColumnBinding> bindings;
        wxArrayString names, tables;
        int rows = 7;
        LogCollector log;
        CSQLiteDB source(Path());
        EXPECT_FALSE(source.GetTables(tables));
        EXPECT_FALSE(source.GetSQLiteColumnNames(wxT("SELECT * FROM A"), names, bindings, rows));
        EXPECT_FALSE(source.GetSQLiteData(wxT("SELECT * FROM A"), bindings));
        const wxString expected =
            corrupt ? wxT("Cannot read SQLite database \"") + Path() + wxT("\": ")
                    : wxT("Cannot open SQLite database: \"") + Path() + wxT("\" does not exist.");
        EXPECT_EQ(log.messages.size(), 3u);
        for (const wxString& message : log.messages)
            EXPECT_TRUE(message.Contains(expected)) << message;
        EXPECT_EQ(rows, 0);
        EXPECT_TRUE(tables.empty());
        EXPECT_TRUE(bindings.empty());
        EXPECT_EQ(wxFileName::FileExists(Path()), corrupt);
    }
}

// A step that fails part way is a failure with SQLite's message, in the listing and in the load, never
// a success with the rows read before it: a damaged page of the table, and a value SQLite cannot compute.
TEST_F(SQLiteDBTest, AStepThatFailsPartWayFailsTheListingAndTheLoad)
{
    std::string sql = "PRAGMA page_size = 4096; CREATE TABLE T (n INTEGER, v TEXT); BEGIN;";
    for (int i = 0; i < 500; ++i)
        sql += "INSERT INTO T VALUES (" + std::to_string(i) + ", '" + std::string(100, 'a' + i % 26) + "');";
    Execute(sql + "COMMIT;");
    ASSERT_EQ(CountRows("T"), 500);

    struct Case {
        const char* query;
        const char* message;
        const char* said; // how the message begins: the file's fault names the file, the query's does not
    };
    const wxString fileFault = wxT("Cannot read SQLite database \"") + Path();
    const Case cases[] = {
        // Row 300 alone makes the smallest integer, whose absolute value overflows.
        {"SELECT n, abs(n - 9223372036854775807 - 301) FROM T", "integer overflow", "SQLite Error: "},
        {"SELECT n, v FROM T", "malformed", "Cannot read SQLite database \""},
    };
    for (const Case& c : cases) {
        if (std::string(c.message) == "malformed")
            DamagePage(9);
        CSQLiteDB source(Path());
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 7;
        LogCollector log;
        EXPECT_FALSE(source.GetSQLiteColumnNames(wxString::FromUTF8(c.query), names, bindings, rows));
        EXPECT_EQ(rows, 0);
        EXPECT_TRUE(bindings.empty());
        EXPECT_TRUE(log.Holds(wxLOG_Error, wxString::FromUTF8(c.said))) << c.query;
        EXPECT_EQ(log.Holds(wxLOG_Error, fileFault), std::string(c.message) == "malformed") << c.query;
        EXPECT_TRUE(log.Holds(wxLOG_Error, wxString::FromUTF8(c.message))) << c.query;

        bindings.emplace_back(0, wxT("n"), COLUMN_INTEGER);
        bindings[0].bSelected = true;
        bindings[0].pPool = std::make_unique<CStringMemoryPool>(10000, 500);
        log.messages.clear();
        EXPECT_FALSE(source.GetSQLiteData(wxString::FromUTF8(c.query), bindings));
        EXPECT_TRUE(log.Holds(wxLOG_Error, wxString::FromUTF8(c.message))) << c.query;
    }
}

TEST_F(SQLiteDBTest, QueryThatIsNotASelectIsRefusedAndChangesNothing)
{
    Execute("CREATE TABLE A (v TEXT); INSERT INTO A VALUES ('kept');");
    CSQLiteDB source(Path());
    std::vector<ColumnBinding> bindings;
    wxArrayString names;
    int rows = 0;
    LogCollector log;
    for (const wxChar* sql : {wxT("DELETE FROM A"), wxT("DROP TABLE A"), wxT("UPDATE A SET v = 'x'")}) {
        EXPECT_FALSE(source.GetSQLiteColumnNames(sql, names, bindings, rows)) << sql;
        EXPECT_FALSE(source.GetSQLiteData(sql, bindings)) << sql;
    }
    EXPECT_TRUE(log.Holds(wxLOG_Error, wxT("SELECT")));
    EXPECT_TRUE(bindings.empty());
    // A statement after the select is refused before anything runs, and the file is opened read-only
    // anyway; a ";" and a comment after it are no statement.
    log.messages.clear();
    EXPECT_FALSE(source.GetSQLiteColumnNames(wxT("SELECT * FROM A; DELETE FROM A;"), names, bindings, rows));
    EXPECT_TRUE(log.Holds(wxLOG_Error, wxT("SQLite Error: the query holds more than one statement")));
    EXPECT_TRUE(bindings.empty());
    EXPECT_TRUE(source.GetSQLiteColumnNames(wxT("SELECT * FROM A; -- the rows\n"), names, bindings, rows));
    EXPECT_EQ(CountRows("A"), 1);
}

TEST_F(SQLiteDBTest, DeclaredTypesMapToColumnTypes)
{
    Execute("CREATE TABLE T (a BIGINT, b INT8, c TINYINT, d INT2, e INTEGER, f REAL, g DOUBLE, h FLOAT,"
            " i NUMERIC, j VARCHAR(10), k BLOB, l BOOLEAN, m DATE, n NVARCHAR(40), o DOUBLE PRECISION,"
            " p DECIMAL(10,2), q POINT, r);"
            "INSERT INTO T (a) VALUES (1);");
    CSQLiteDB source(Path());
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    ASSERT_TRUE(source.GetSQLiteColumnNames(wxT("SELECT * FROM T"), names, bindings, rows));
    const std::vector<int> expected = {3, 3, 1, 1, 2, 5, 5, 4, 4, 6, 7, 0, 2, 6, 5, 2, 2, 2};
    ASSERT_EQ(bindings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bindings[i].nColumnType, expected[i]) << names[i];
        EXPECT_EQ(bindings[i].nColumnIndex, static_cast<int>(i));
        EXPECT_EQ(bindings[i].strColumnName, names[i]);
        EXPECT_FALSE(bindings[i].bSelected);
        EXPECT_EQ(bindings[i].pPool, nullptr);
    }
    EXPECT_EQ(rows, 1);

    names.clear();
    bindings.clear();
    ASSERT_TRUE(source.GetSQLiteColumnNames(wxT("SELECT count(*) FROM T"), names, bindings, rows));
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].nColumnType, COLUMN_INTEGER);
    EXPECT_EQ(rows, 1);
}

// Each value loads by its own storage class, whatever the column's first row holds: the columns without
// a declared type keep every class as inserted, the typed ones hold what their affinity left.
TEST_F(SQLiteDBTest, LoadsEveryValueByItsOwnStorageClass)
{
    Execute(
        "CREATE TABLE \"Stock List\" (intFirst, floatFirst, textFirst, nullFirst, sku INTEGER, price REAL,"
        " picture BLOB);"
        "INSERT INTO \"Stock List\" VALUES (5, 2.5, '12-34', NULL, 4006381333931, 2.5, x'0102');"
        "INSERT INTO \"Stock List\" VALUES (NULL, 7, 5, 'abc', -5, 3, NULL);"
        "INSERT INTO \"Stock List\" VALUES ('abc', 'x', 2.7, 5, '12-34', NULL, x'');"
        "INSERT INTO \"Stock List\" VALUES (2.7, NULL, NULL, 2.5, NULL, 1.005, 'txt');"
        "INSERT INTO \"Stock List\" VALUES ('12-34', -9223372036854775808, 'Gr\xc3\xbc\xc3\x9f', x'41', 13,"
        " 'n/a', 5);");
    const std::vector<std::vector<const char*>> expected = {
        {"5", "", "abc", "2.70", "12-34"},
        {"2.50", "7", "x", "", "-9223372036854775808"},
        {"12-34", "5", "2.70", "", "Gr\xc3\xbc\xc3\x9f"},
        {"", "abc", "5", "2.50", "A"},
        {"4006381333931", "-5", "12-34", "", "13"},
        {"2.50", "3.00", "", "1.00", "n/a"},
        {"AQI=", "", "", "dHh0", "NQ=="}, // a binary store's values as Base64
    };
    const std::vector<ColumnBinding> bindings = Load(wxT("SELECT * FROM \"Stock List\""));
    ASSERT_EQ(bindings.size(), expected.size());
    for (size_t c = 0; c < expected.size(); ++c) {
        std::vector<wxString> values;
        for (const char* value : expected[c])
            values.push_back(wxString::FromUTF8(value));
        EXPECT_EQ(Values(bindings[c]), values) << bindings[c].strColumnName;
    }
}

// Another program's write lock of half a second is waited for; one that outlasts the wait fails with a
// message that names the file and says why, and loads nothing.
TEST_F(SQLiteDBTest, ALockedFileIsWaitedForThenNamedAsInUse)
{
    Execute("CREATE TABLE A (v TEXT); INSERT INTO A VALUES ('kept');");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &writer), SQLITE_OK);
    const auto lock = [writer] {
        return sqlite3_exec(writer, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    };
    const auto unlock = [writer] { return sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr); };

    ASSERT_EQ(lock(), SQLITE_OK);
    std::thread release([&unlock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        unlock();
    });
    const std::vector<ColumnBinding> loaded = Load(wxT("SELECT v FROM A"));
    release.join();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(Values(loaded[0]), std::vector<wxString>{wxT("kept")});

    // Held until the load has given up: longer than any wait.
    ASSERT_EQ(lock(), SQLITE_OK);
    LogCollector log;
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 7;
    EXPECT_FALSE(CSQLiteDB(Path()).GetSQLiteColumnNames(wxT("SELECT v FROM A"), names, bindings, rows));
    EXPECT_EQ(unlock(), SQLITE_OK);
    sqlite3_close(writer);
    EXPECT_TRUE(log.Holds(wxLOG_Error, wxT("Cannot read SQLite database \"") + Path() +
                                           wxT("\": another program is using it.")))
        << (log.messages.empty() ? wxString() : log.messages[0]);
    EXPECT_TRUE(bindings.empty());
    EXPECT_EQ(rows, 0);
}

TEST_F(SQLiteDBTest, FloatValuesKeepTheirPointUnderACommaLocale)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "the comma-decimal test locale could not be made";
    Execute("CREATE TABLE Prices (price REAL); INSERT INTO Prices VALUES (2.5); INSERT INTO Prices VALUES "
            "(-1234.567);");
    const std::vector<ColumnBinding> bindings = Load(wxT("SELECT price FROM Prices"));
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(Values(bindings[0]), (std::vector<wxString>{wxT("2.50"), wxT("-1234.57")}));
}

// The listing measures each column's values as a store keeps them, so no value is ever left out: 100
// values of 128 bytes load whole into a store of exactly their size.
TEST_F(SQLiteDBTest, ListingMeasuresTheValuesSoLongTextLoadsWhole)
{
    std::string sql = "CREATE TABLE L (t TEXT, b BLOB); BEGIN;";
    for (int i = 0; i < 100; ++i)
        sql += "INSERT INTO L VALUES ('" + std::string(128, 'a' + i % 26) + "', zeroblob(" +
               std::to_string(i) + "));";
    Execute(sql + "COMMIT;");
    const std::vector<ColumnBinding> bindings = Load(wxT("SELECT t, b FROM L"));
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].nValueBytes, 100u * 129u);
    EXPECT_EQ(bindings[1].nValueBytes, 99u * 100u / 2u);
    const std::vector<wxString> values = Values(bindings[0]);
    ASSERT_EQ(values.size(), 100u);
    EXPECT_EQ(values[99], wxString('v', 128));
}

TEST_F(SQLiteDBTest, ManyRowsLoadInOrderIntoOnlyTheMatchingSelectedBindings)
{
    std::string sql = "CREATE TABLE N (code TEXT, n INTEGER); BEGIN;";
    for (int i = 0; i < 2000; ++i)
        sql += "INSERT INTO N VALUES ('C" + std::to_string(i) + "', " + std::to_string(i) + ");";
    Execute(sql + "COMMIT;");
    CSQLiteDB source(Path());
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    ASSERT_TRUE(source.GetSQLiteColumnNames(wxT("SELECT code, n FROM N"), names, bindings, rows));
    EXPECT_EQ(rows, 2000);
    bindings[0].strColumnName = wxT("CODE");            // another letter case still matches
    bindings[1].strColumnName = wxT("other");           // the right index under another name does not
    bindings.emplace_back(0, wxT("code"), COLUMN_TEXT); // not selected
    for (ColumnBinding& binding : bindings)
        binding.pPool = std::make_unique<CStringMemoryPool>(50 * rows, rows);
    bindings[0].bSelected = bindings[1].bSelected = true;
    ASSERT_TRUE(source.GetSQLiteData(wxT("SELECT code, n FROM N"), bindings));
    EXPECT_EQ(bindings[0].pPool->GetValueCount(), 2000u);
    EXPECT_EQ(bindings[0].pPool->GetStrings(1999, 1)[0], wxT("C1999"));
    EXPECT_EQ(bindings[1].pPool->GetValueCount(), 0u);
    EXPECT_EQ(bindings[2].pPool->GetValueCount(), 0u);
}

namespace
{
std::string Describe(bool ok, const CSQLiteDB& source, const std::vector<ColumnBinding>& bindings)
{
    if (!ok)
        return "refused: " + std::string(source.LastFailure().utf8_str());
    std::string lengths = "loaded:";
    for (const ColumnBinding& b : bindings)
        for (const wxString& v : b.pPool->GetStrings(0, 0))
            lengths += " " + std::to_string(v.length());
    return lengths;
}

// Lists the query's columns and loads them all, as the wizard does, and tells what happened.
std::string ListAndLoad(const wxString& path, const wxString& query)
{
    CSQLiteDB source(path);
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    if (!source.GetSQLiteColumnNames(query, names, bindings, rows))
        return Describe(false, source, bindings);
    for (ColumnBinding& b : bindings) {
        b.bSelected = true;
        b.pPool = std::make_unique<CStringMemoryPool>(b.nValueBytes.value_or(0), rows);
    }
    return Describe(source.GetSQLiteData(query, bindings), source, bindings);
}
} // namespace

// A file missing its last page: SQLite would read the page as zeros and every value of it as empty. Its
// header says how long it is, so it is refused, naming the file and the cause, before any record loads.
TEST_F(SQLiteDBTest, AFileCutShortIsRefusedBeforeAnyRecordLoads)
{
    std::string sql = "PRAGMA page_size = 4096; CREATE TABLE T (v TEXT); BEGIN;";
    for (int i = 0; i < 100; ++i)
        sql += "INSERT INTO T VALUES ('" + std::string(20, 'a' + i % 26) + "');";
    Execute(sql + "COMMIT;");
    ASSERT_EQ(CountRows("T"), 100);
    ASSERT_EQ(std::filesystem::file_size(m_path), 8192u);
    std::filesystem::resize_file(m_path, 4196);

    const wxString path = Path();
    const ChildRun run = RunInChild([&path] {
        LogCollector log;
        wxArrayString tables;
        const bool listed = CSQLiteDB(path).GetTables(tables);
        return (listed ? std::string("listed; ") : std::string()) + ListAndLoad(path, wxT("SELECT v FROM T"));
    });
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(
        run.report.rfind("refused: Cannot read SQLite database \"" + m_path + "\": the file is cut short", 0),
        0u)
        << run.report;
    EXPECT_NE(run.report.find("4196 bytes where its header says 8192"), std::string::npos) << run.report;
}

// Values the file computes are bounded: one value past 64 MB, and 2,000 values of 1 MB that together
// pass what a load may hold, are refused within a bounded processor time, naming the column, before
// either run has computed them all. A stored text of 50 MB still loads whole.
TEST_F(SQLiteDBTest, ComputedValuesAreBoundedAndAStoredLongTextLoads)
{
    Execute(
        "CREATE TABLE G (id INTEGER, big TEXT GENERATED ALWAYS AS "
        "(replace(hex(zeroblob(50000000)), '0', 'x')) VIRTUAL); INSERT INTO G (id) VALUES (1), (2);"
        "CREATE TABLE M (id INTEGER, mega TEXT GENERATED ALWAYS AS (hex(zeroblob(500000 + id % 2))) VIRTUAL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO M (id) SELECT i FROM n;"
        "CREATE TABLE S (t TEXT); INSERT INTO S VALUES (replace(hex(zeroblob(25000000)), '0', 'a'));");
    const struct {
        const char* query;
        const char* outcome; // the start of what ListAndLoad tells, %s the file
        long cpuMilliseconds;
    } cases[] = {
        {"SELECT * FROM G",
         "refused: Cannot read SQLite database \"%s\": a value of the field \"big\" is longer than 64 MB",
         2000},
        {"SELECT id, mega FROM M",
         "refused: Cannot read SQLite database \"%s\": the query's values take more than 512 MB, more than a "
         "load may hold; the field \"mega\" takes the most.",
         3000},
        {"SELECT t FROM S", "loaded: 50000000", 20000},
        // DISTINCT computes every column whichever one is asked for: no column is named rather than
        // the wrong one.
        {"SELECT DISTINCT id, big FROM G",
         "refused: Cannot read SQLite database \"%s\": a value of the query is longer than 64 MB", 2000},
    };
    const wxString path = Path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const wxString query = wxString::FromUTF8(c.query);
        const ChildRun run = RunInChild([&path, &query] {
            LogCollector log;
            return ListAndLoad(path, query);
        });
        ASSERT_TRUE(run.finished) << run.report;
        char expected[512];
        std::snprintf(expected, sizeof expected, c.outcome, m_path.c_str());
        EXPECT_EQ(run.report.rfind(expected, 0), 0u) << run.report;
        EXPECT_LT(run.milliseconds, c.cpuMilliseconds);
    }
}

// The column of a value past the limit is found from the row that failed, and the run goes no further:
// with many columns over a million rows, one failing in the first, the refusal takes a bounded processor
// time.
TEST_F(SQLiteDBTest, ALongValueIsNamedWithoutRunningEveryColumnOverTheRowsAfterIt)
{
    Execute("CREATE TABLE T (v INTEGER);");
    std::string query = "SELECT ";
    for (int i = 0; i < 40; ++i)
        query += "i AS a" + std::to_string(i) + ", ";
    query += "CASE WHEN i = 1 THEN zeroblob(70000000) END AS big FROM (WITH RECURSIVE n(i) AS "
             "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) SELECT i FROM n)";
    const wxString path = Path();
    const wxString typed = wxString::FromUTF8(query);
    const ChildRun run = RunInChild([&path, &typed] {
        LogCollector log;
        return ListAndLoad(path, typed);
    });
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.report.rfind("refused: Cannot read SQLite database \"" + m_path +
                                   "\": a value of the field \"big\" is longer than 64 MB",
                               0),
              0u)
        << run.report;
    EXPECT_LT(run.milliseconds, 1000);
}

// Sources that would take far more than a load may hold, or load blank: each is refused, naming the
// cause (and the column where the run can tell it), within a bounded processor time and memory. Every
// value costs its offset in a store, NULLs too; a row is bounded while SQLite computes it, printf's
// values on the connection of their own included; a printf that SQLite would empty at its length limit is
// refused; a long value in the last of many columns is named from the failing row, without running the
// query again.
TEST_F(SQLiteDBTest, HostileSourcesAreRefusedWithinBoundedTimeAndMemory)
{
    std::string nulls = "CREATE VIEW Nulls AS SELECT ";
    for (int i = 0; i < 100; ++i)
        nulls += std::string(i ? ", " : "") + "NULL AS n" + std::to_string(i);
    nulls += " FROM (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 5000000) "
             "SELECT i FROM r);";
    // 24 values of 60 MB in one row: the first nine, zeros that SQLite fills quickly, hold 540 MB, under
    // the bound with the room beside it; the tenth, the first printf, passes it. The column named counts
    // the values computed: ten of the 24.
    std::string wide =
        "CREATE TABLE One (n INTEGER); INSERT INTO One VALUES (60000000); CREATE VIEW Wide AS SELECT ";
    for (int i = 0; i < 24; ++i)
        wide += std::string(i ? ", " : "") + (i < 9 ? "CAST(zeroblob(n) AS TEXT)" : "printf('%*s', n, '')") +
                " AS w" + std::to_string(i);
    wide += " FROM One;";
    std::string many = "CREATE VIEW Many AS SELECT ";
    for (int i = 0; i < 80; ++i)
        many += "i AS a" + std::to_string(i) + ", ";
    many += "CASE WHEN i = 250000 THEN zeroblob(70000000) END AS big FROM (WITH RECURSIVE r(i) AS "
            "(SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 250000) SELECT i FROM r);";
    // A width past the length limit: SQLite gives up on it before writing a character, and empties it.
    Execute(nulls + wide + many +
            "CREATE TABLE P (id INTEGER, p TEXT GENERATED ALWAYS AS (printf('%100000000s', 'x')) VIRTUAL);"
            "INSERT INTO P (id) VALUES (1);");
    // Processor time: four times and more what each run takes on a quiet machine (about 1.5 s to count
    // the NULLs to 512 MB, 2 s to fill the wide row, 1 s for the many columns), a bound that a machine half
    // as fast and busy keeps. Memory: what the run held, which no machine changes; for the wide row its
    // 540 MB and SQLite's room beside them.
    const struct {
        const char* query;
        const char* outcome; // the start of what ListAndLoad tells after the file's name
        long cpuMilliseconds;
        long kilobytes;
    } cases[] = {
        {"SELECT * FROM Nulls",
         "the query's values take more than 512 MB, more than a load may hold; the field \"n0\"", 10000,
         64 * 1024},
        {"SELECT * FROM Wide",
         "one row of the query takes more than 512 MB while it is computed, more than a load may hold; it "
         "passed that in the field \"w9\".",
         15000, 700 * 1024},
        {"SELECT id, p FROM P", "a value of the field \"p\" is longer than 64 MB", 2000, 64 * 1024},
        {"SELECT * FROM Many", "a value of the field \"big\" is longer than 64 MB", 5000, 300 * 1024},
    };
    const wxString path = Path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const wxString query = wxString::FromUTF8(c.query);
        const ChildRun run = RunInChild([&path, &query] {
            LogCollector log;
            return ListAndLoad(path, query);
        });
        std::printf("%s: %ld ms of processor time, %ld KB added\n", c.query, run.milliseconds,
                    run.addedKilobytes);
        EXPECT_TRUE(run.finished) << run.report;
        EXPECT_EQ(
            run.report.rfind("refused: Cannot read SQLite database \"" + m_path + "\": " + c.outcome, 0), 0u)
            << run.report;
        EXPECT_LT(run.milliseconds, c.cpuMilliseconds);
        EXPECT_LT(run.addedKilobytes, c.kilobytes);
    }
}

// A printf whose result is empty loads as SQLite gives it (NULL or empty text), an invalid conversion
// included: it is not taken for a value SQLite gave up on at the length limit.
TEST_F(SQLiteDBTest, AnEmptyPrintfLoadsAsSQLiteGivesIt)
{
    Execute("CREATE TABLE T (v TEXT);");
    const std::vector<ColumnBinding> bindings =
        Load(wxT("SELECT printf('%y', 1) AS invalid, coalesce(printf(''), 'null') AS absent, ")
                 wxT("coalesce(printf('%s', ''), 'null') AS empty, printf('%d%%', 5) AS percent"));
    ASSERT_EQ(bindings.size(), 4u);
    EXPECT_EQ(Values(bindings[0]), std::vector<wxString>{wxT("")});
    EXPECT_EQ(Values(bindings[1]), std::vector<wxString>{wxT("null")});
    EXPECT_EQ(Values(bindings[2]), std::vector<wxString>{wxT("")});
    EXPECT_EQ(Values(bindings[3]), std::vector<wxString>{wxT("5%")});
}

namespace
{
// What SQLite's allocator was asked for in all, counted through allocation functions of the test's own.
std::uint64_t g_sqliteBytesAsked = 0;
sqlite3_mem_methods g_sqliteAllocator;

void* CountedMalloc(int bytes)
{
    g_sqliteBytesAsked += static_cast<std::uint64_t>(bytes);
    return g_sqliteAllocator.xMalloc(bytes);
}

void* CountedRealloc(void* memory, int bytes)
{
    g_sqliteBytesAsked += static_cast<std::uint64_t>(bytes);
    return g_sqliteAllocator.xRealloc(memory, bytes);
}

// Makes SQLite count what it allocates from now on; SQLite is started anew for it.
bool CountSQLiteAllocations()
{
    if (sqlite3_shutdown() != SQLITE_OK ||
        sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_sqliteAllocator) != SQLITE_OK)
        return false;
    sqlite3_mem_methods counted = g_sqliteAllocator;
    counted.xMalloc = CountedMalloc;
    counted.xRealloc = CountedRealloc;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK && sqlite3_initialize() == SQLITE_OK;
}
} // namespace

// A printf past the length limit is computed once to be refused: what SQLite allocates for the refusal
// stays under 1.75 times what it allocates to compute the same printf to the limit on a bare connection,
// where it gives up without a word (the growth to one byte more gives 1.5; a second run doubles it).
TEST_F(SQLiteDBTest, APrintfPastTheLengthLimitIsComputedOnceToBeRefused)
{
    Execute("CREATE TABLE T (v TEXT);");
    const wxString path = Path();
    const ChildRun run = RunInChild([&path] {
        LogCollector log;
        if (!CountSQLiteAllocations())
            return std::string("no counting allocator");
        const char* const printf = "SELECT printf('%.*c', 70000000, 'x') AS p";
        sqlite3* bare = nullptr;
        sqlite3_open(":memory:", &bare);
        sqlite3_limit(bare, SQLITE_LIMIT_LENGTH, static_cast<int>(MaxValueBytes));
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(bare, printf, -1, &statement, nullptr);
        g_sqliteBytesAsked = 0;
        sqlite3_step(statement);
        const std::uint64_t peer = g_sqliteBytesAsked;
        sqlite3_finalize(statement);
        sqlite3_close(bare);
        g_sqliteBytesAsked = 0;
        const std::string answer = ListAndLoad(path, wxString::FromUTF8(printf));
        return answer + " | " + std::to_string(g_sqliteBytesAsked / 1024) + " KB against " +
               std::to_string(peer / 1024) + " KB";
    });
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.report.rfind("refused: Cannot read SQLite database \"" + m_path +
                                   "\": a value of the query is longer than 64 MB",
                               0),
              0u)
        << run.report;
    unsigned long ours = 0, peer = 0;
    ASSERT_EQ(
        std::sscanf(run.report.c_str() + run.report.find(" | "), " | %lu KB against %lu KB", &ours, &peer), 2)
        << run.report;
    EXPECT_GT(peer, 64ul * 1024) << run.report;
    EXPECT_LT(ours, peer + 3 * peer / 4) << run.report;
}

// Reading a file in write-ahead-log mode leaves nothing beside it that was not there: the "-wal" and
// "-shm" files the reading made are gone when it ends.
TEST_F(SQLiteDBTest, AReadLeavesNothingBesideTheFile)
{
    Execute("PRAGMA journal_mode = WAL; CREATE TABLE T (v TEXT); INSERT INTO T VALUES ('a'), ('b');");
    ASSERT_FALSE(std::filesystem::exists(m_path + "-wal"));
    wxArrayString tables;
    EXPECT_TRUE(CSQLiteDB(Path()).GetTables(tables));
    const std::vector<ColumnBinding> bindings = Load(wxT("SELECT v FROM T"));
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(Values(bindings[0]), (std::vector<wxString>{wxT("a"), wxT("b")}));
    for (const char* beside : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(m_path + beside)) << beside;
    // A file in that mode put in the place of the one a source has listed is looked after as well.
    const std::string listed = m_path + ".listed";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(listed.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE T (v TEXT);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::filesystem::rename(m_path, m_path + ".wal-mode");
    std::filesystem::rename(listed, m_path);
    {
        CSQLiteDB source(Path());
        EXPECT_TRUE(source.GetTables(tables));
        std::filesystem::rename(m_path + ".wal-mode", m_path);
        EXPECT_TRUE(source.GetTables(tables));
    }
    for (const char* beside : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(m_path + beside)) << "after a replaced file: " << beside;
    // Read through a symbolic link, the files beside the file it leads to are those looked after.
    const std::string link = m_path + ".link";
    std::filesystem::create_symlink(m_path, link);
    EXPECT_TRUE(CSQLiteDB(wxString::FromUTF8(link)).GetTables(tables));
    std::remove(link.c_str());
    for (const char* beside : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(m_path + beside)) << "read through a link: " << beside;
}

// A file whose schema takes long to read (many tables of many columns) is read once by a source that
// lists it and runs its query again and again: ten more runs take less processor time than the first.
TEST_F(SQLiteDBTest, TheSchemaIsReadOnceForEveryRun)
{
    std::string sql = "BEGIN;";
    for (int t = 0; t < 400; ++t) {
        sql += "CREATE TABLE w" + std::to_string(t) + " (c0 INTEGER";
        for (int c = 1; c < 500; ++c)
            sql += ", c" + std::to_string(c) + " INTEGER DEFAULT " + std::to_string(c);
        sql += ");";
    }
    Execute(sql + "INSERT INTO w0 (c0) VALUES (1); COMMIT;");
    const wxString path = Path();
    const ChildRun run = RunInChild([&path] {
        LogCollector log;
        CSQLiteDB source(path);
        wxArrayString tables, names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        const long start = ProcessCpuMilliseconds();
        bool ran = source.GetTables(tables);
        const long first = ProcessCpuMilliseconds();
        for (int k = 0; k < 10; ++k) {
            names.clear();
            bindings.clear();
            ran = ran && source.GetSQLiteColumnNames(wxT("SELECT c0 FROM w0"), names, bindings, rows);
        }
        const long again = ProcessCpuMilliseconds();
        return std::string(ran ? "ran" : "failed") + " first " + std::to_string(first - start) + " again " +
               std::to_string(again - first);
    });
    ASSERT_TRUE(run.finished) << run.report;
    long first = 0, again = 0;
    ASSERT_EQ(std::sscanf(run.report.c_str(), "ran first %ld again %ld", &first, &again), 2) << run.report;
    EXPECT_LT(again, first) << run.report;
}
