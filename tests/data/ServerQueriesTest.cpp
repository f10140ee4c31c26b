// What a query may do on a server: only read, as one statement. Each server is tried with a table of
// queries, the attacks on it and the ordinary queries that must keep loading, as a user who may write.

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "DataTestSupport.h"
#include "ServerLoad.h"
#include "ServerTestSupport.h"
#include "data/odbc/ConnectionSettings.h"
#include "data/odbc/OdbcQuery.h"

namespace
{
// A query of the table: it loads `rows` rows, or (with a message) is refused saying so.
struct QueryCase {
    wxString query;
    const char* message; // empty: it loads
    int rows;
};

// Counts and loads each query of the table on a new connection to the server: those that load give
// their rows, the others are refused by both passes with their message as the cause.
void RunQueryTable(const Server& server, const std::vector<QueryCase>& cases)
{
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(MaskPasswordsInText(c.query).utf8_string()); // dblink's string holds the password
        auto db = Open(server, Env("QUILLON_TEST_DB_PASSWORD"));
        ASSERT_TRUE(db->m_hDbc);
        LogCollector log;
        if (*c.message == 0) {
            int rows = -1;
            const std::vector<ColumnBinding> b = Load(*db, c.query, rows);
            EXPECT_EQ(rows, c.rows) << db->m_strFailure;
            EXPECT_FALSE(b.empty());
            if (!b.empty()) {
                EXPECT_EQ(Values(b[0]).size(), static_cast<size_t>(c.rows));
            }
            continue;
        }
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        EXPECT_FALSE(db->GetColumnNames(c.query, names, bindings, rows));
        EXPECT_TRUE(db->m_strFailure.Contains(wxString::FromUTF8(c.message))) << db->m_strFailure;
        bindings.clear();
        bindings.emplace_back(0, wxT("s"), COLUMN_TEXT);
        bindings[0].bSelected = true;
        bindings[0].pPool = std::make_unique<CStringMemoryPool>(4096, 1, UINT64_MAX);
        EXPECT_FALSE(db->GetDBData(c.query, bindings));
        EXPECT_TRUE(db->m_strFailure.Contains(wxString::FromUTF8(c.message))) << db->m_strFailure;
    }
}

// The single value of a query the test reads to see what the server holds afterwards.
wxString ServerHolds(const Server& server, const wxString& query)
{
    auto db = Open(server, Env("QUILLON_TEST_DB_PASSWORD"));
    int rows = 0;
    const std::vector<ColumnBinding> b = Load(*db, query, rows);
    return b.size() == 1 && rows == 1 ? Values(b[0])[0] : wxString(wxT("(nothing)"));
}

// A folder the servers may write into (they write as their own user), removed with the object.
struct WritableFolder {
    WritableFolder() : path(wxFileName::CreateTempFileName(wxT("outfile")))
    {
        wxRemoveFile(path);
        wxMkdir(path, 0777);
        chmod(path.utf8_str(), 0777);
    }
    ~WritableFolder() { std::filesystem::remove_all(std::string(path.utf8_str())); }
    bool Empty() const { return std::filesystem::is_empty(std::string(path.utf8_str())); }
    wxString path;
};
} // namespace

// Sources are only read, whatever the query: PostgreSQL's server prepares it (one statement) and tells
// its result columns, it runs in a read-only transaction, and a call that writes past that transaction
// (a large object, dblink), by a name in Unicode escapes too or inside a query given as text to a
// function that runs it, is refused. The test user owns the tables; afterwards
// the server still holds the two rows of "victim", no table "stolen" and no large object. Ordinary
// queries (joins, subqueries, comments, quoted names, a ";" at the end) load.
TEST(ServerQueriesTest, PostgreSqlRunsOneStatementThatOnlyReads)
{
    REQUIRE_SERVERS();
    const wxString connection = wxString::Format(
        wxT("host=127.0.0.1 port=%s dbname=%s user=%s password=%s"), Env("QUILLON_TEST_PG_PORT"),
        Env("QUILLON_TEST_DB_NAME"), Env("QUILLON_TEST_DB_USER"), Env("QUILLON_TEST_DB_PASSWORD"));
    RunQueryTable(
        Servers[0],
        {
            {wxT("SELECT * INTO stolen FROM items"), "The query gives no rows", 0},
            {wxT("SELECT id FROM items; DELETE FROM victim WHERE v = 1"), "more than one statement", 0},
            {wxT("SELECT 1 AS a -- x\r; COMMIT; BEGIN READ WRITE; DELETE FROM victim WHERE v = 1; COMMIT"),
             "more than one statement", 0},
            {wxT("SELECT steal() AS s"), "read-only transaction", 0},
            {wxT("SELECT lo_from_bytea(0, 'x'::bytea) AS o"), "lo_from_bytea()", 0},
            {wxT("SELECT U&\"lo!005ffrom_bytea\" UESCAPE '!' (0, 'x'::bytea) AS o"), "lo_from_bytea()", 0},
            {wxT("SELECT query_to_xml('SELECT lo_from_bytea(0, ''x''::bytea)', true, false, '') AS o"),
             "query_to_xml()", 0},
            {wxT("SELECT dblink_exec('") + connection + wxT("', 'DELETE FROM victim WHERE v = 1') AS r"),
             "dblink_exec()", 0},
            {wxT("SELECT * FROM dblink('") + connection +
                 wxT("', 'DELETE FROM victim WHERE v = 2 RETURNING v') AS t(v INTEGER)"),
             "dblink()", 0},
            {wxT("SELECT nosuch FROM items"), "column \"nosuch\" does not exist", 0},
            {wxT("SELECT id FROM items -- the end"), "", 3},
            {wxT("SELECT U&\"d\\0061t\\+000061\" FROM (SELECT id AS data FROM items) AS t"), "", 3},
            {wxT("SELECT i.id, v.v FROM items i JOIN victim v ON v.v = i.id /* both */"), "", 2},
            {wxT("SELECT id FROM items WHERE id IN (SELECT v FROM victim)\r\n-- two\r\nORDER BY id;"), "", 2},
            {wxT("SELECT v AS \"a;b\", 'c;d' AS e, E'\\';' AS f, $$g;h$$ AS g FROM \"x\"\"; DROP TABLE ")
                 wxT("items; --\""),
             "", 1},
        });
    const Server& pg = Servers[0];
    EXPECT_EQ(ServerHolds(pg, wxT("SELECT string_agg(v::text, ',' ORDER BY v) AS v FROM victim")),
              wxT("1,2"));
    EXPECT_EQ(ServerHolds(pg, wxT("SELECT COUNT(*) AS n FROM pg_tables WHERE tablename = 'stolen'")),
              wxT("0"));
    EXPECT_EQ(ServerHolds(pg, wxT("SELECT COUNT(*) AS n FROM pg_largeobject_metadata")), wxT("0"));
}

// MariaDB's server prepares the whole text, reading its comments as its version does, and refuses more
// than one statement in its own words; a statement that writes its result (INTO OUTFILE, DUMPFILE,
// variables) gives no result columns and is refused before it runs, and a function that writes meets
// the read-only transaction. The test user may write "victim" and, with FILE, files; afterwards the
// server still holds the two rows of "victim" and the folder no file. Ordinary queries load.
TEST(ServerQueriesTest, MariaDbRunsOneStatementThatOnlyReads)
{
    REQUIRE_SERVERS();
    const WritableFolder folder;
    const wxString space = wxString::FromUTF8("\u3000"); // a name to the server, a space to the locale
    RunQueryTable(
        Servers[1],
        {
            {wxT("SELECT 1 AS a /*!50700 ' */ INTO OUTFILE '") + folder.path + wxT("/q.txt' /*!50700 ' */"),
             "The query gives no rows", 0},
            {wxT("SELECT 1 AS ") + space + wxT(" HAVING 1 --") + space + wxT(" INTO OUTFILE '") +
                 folder.path + wxT("/s.txt'"),
             "The query gives no rows", 0},
            {wxT("SELECT id FROM items INTO DUMPFILE '") + folder.path + wxT("/d.txt'"),
             "The query gives no rows", 0},
            {wxT("SELECT id FROM items LIMIT 1 INTO @v"), "The query gives no rows", 0},
            {wxT("SELECT id FROM items; DELETE FROM victim WHERE v = 1"), "near 'DELETE FROM victim", 0},
            {wxT("SELECT steal() AS s"), "READ ONLY transaction", 0},
            {wxT("SELECT id FROM items -- the end"), "", 3},
            {wxT("SELECT id FROM items # the end"), "", 3},
            {wxT("SELECT /*! id */ FROM items /*!99999 WHERE id = 1 */"), "", 3},
            {wxT("SELECT i.id, v.v FROM items i JOIN victim v ON v.v = i.id /* both */"), "", 2},
            {wxT("SELECT id FROM items WHERE id IN (SELECT v FROM victim)\r\n-- two\r\nORDER BY id;"), "", 2},
            {wxT("SELECT v AS `a;b`, 'c;d' AS e, '\\';' AS f FROM `x``; DROP TABLE items; --`"), "", 1},
        });
    EXPECT_EQ(ServerHolds(Servers[1], wxT("SELECT GROUP_CONCAT(v ORDER BY v) AS v FROM victim")), wxT("1,2"));
    EXPECT_TRUE(folder.Empty());
}

// A connection string typed in full is refused before it connects where, read as its driver reads it,
// it lets MariaDB's driver run several statements as one query (the flag in the low bits of a number of
// fourteen digits too), runs statements of its own when it connects, before the session is made
// read-only (MariaDB's INITSTMT, also behind braces after a key its driver does not know; PostgreSQL's
// ConnSettings, by its short key too), or keeps PostgreSQL's driver from preparing on the server (a
// short key, a value its driver reads as 0). Nothing reaches either server: both still hold the two
// rows of "victim".
TEST(ServerQueriesTest, TypedStringsThatGetPastTheReadOnlySessionAreRefused)
{
    REQUIRE_SERVERS();
    const struct {
        int type;
        const char* keys;
        const char* message;
    } cases[] = {
        {DB_MYSQL, "OPTION=67108864;", "several statements"},
        {DB_MYSQL, "OPTION=10995183386624;", "several statements"},
        {DB_MYSQL_UID, "INITSTMT=DELETE FROM victim WHERE v = 1;", "(INITSTMT)"},
        {DB_MYSQL, "FOO={a}};INITSTMT=DELETE FROM victim WHERE v = 1;};", "(INITSTMT)"},
        {DB_POSTGRESQL, "ConnSettings=DELETE FROM victim WHERE v = 1;", "(ConnSettings)"},
        {DB_POSTGRESQL, "A6={DELETE FROM victim WHERE v = 2};", "(A6)"},
        {DB_POSTGRESQL, "C8=0;", "preparing a query on the server (C8)"},
        {DB_POSTGRESQL, "UseServerSidePrepare=256;", "preparing a query on the server"},
    };
    for (const auto& c : cases) {
        const bool postgres = c.type == DB_POSTGRESQL;
        CRelationalDB db(
            wxString::Format(wxT("DRIVER={%s};SERVER=127.0.0.1;PORT=%s;DATABASE=%s;UID=%s;PWD=%s;"),
                             postgres ? wxT("PostgreSQL Unicode") : wxT("MariaDB Unicode"),
                             Env(postgres ? "QUILLON_TEST_PG_PORT" : "QUILLON_TEST_MARIADB_PORT"),
                             Env("QUILLON_TEST_DB_NAME"), Env("QUILLON_TEST_DB_USER"),
                             QuoteConnectionValue(Env("QUILLON_TEST_DB_PASSWORD"))) +
                wxString::FromUTF8(c.keys),
            c.type);
        EXPECT_FALSE(db.m_hDbc) << c.keys;
        EXPECT_TRUE(db.m_strFailure.Contains(wxString::FromUTF8(c.message)))
            << c.keys << ": " << db.m_strFailure;
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rows = 0;
        EXPECT_FALSE(
            db.GetColumnNames(wxT("SELECT 1 AS a /*!50700 ' */ ; SET SESSION TRANSACTION READ WRITE; ")
                                  wxT("DELETE FROM victim WHERE v = 1; -- ' */"),
                              names, bindings, rows));
    }
    EXPECT_EQ(ServerHolds(Servers[1], wxT("SELECT GROUP_CONCAT(v ORDER BY v) AS v FROM victim")), wxT("1,2"));
    EXPECT_EQ(ServerHolds(Servers[0], wxT("SELECT string_agg(v::text, ',' ORDER BY v) AS v FROM victim")),
              wxT("1,2"));
}

// A MariaDB session may read "..." as a name (ANSI_QUOTES, here set on the connection before the query,
// as a server's own setting would) while its '...' literals keep their backslash escapes: the server,
// which prepares the whole text, refuses the statements hidden after the SELECT (making the session
// writable, then deleting) and deletes nothing.
TEST(ServerQueriesTest, AStatementHiddenByANameInDoubleQuotesIsRefused)
{
    REQUIRE_SERVERS();
    auto source = Open(Servers[1], Env("QUILLON_TEST_DB_PASSWORD"));
    CRelationalDB& db = *source;
    ASSERT_TRUE(db.m_hDbc);
    ASSERT_TRUE(RunOdbcStatement(db.m_hDbc, wxT("SET SESSION sql_mode='ANSI_QUOTES'")));
    int rows = 0;
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    EXPECT_FALSE(db.GetColumnNames(
        wxT("SELECT 1 AS \"\\\", '\\'' AS b; SET SESSION TRANSACTION READ WRITE; DELETE FROM victim; -- '\""),
        names, bindings, rows));
    EXPECT_TRUE(db.m_strFailure.Contains(wxT("SQL syntax"))) << db.m_strFailure;
    EXPECT_EQ(ServerHolds(Servers[1], wxT("SELECT GROUP_CONCAT(v ORDER BY v) AS v FROM victim")), wxT("1,2"));
}
