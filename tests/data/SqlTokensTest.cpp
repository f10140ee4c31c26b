#include <gtest/gtest.h>

#include "data/query/SqlTokens.h"

namespace
{
// SQL Server cannot be asked what a query is: its words are read as the server reads them. Refused: the
// statements that need no ";" before them (those that also stand in a SELECT only with their second
// word), a "--" comment ended by a lone carriage return, and what reaches another server or a file.
// Ordinary SELECTs pass: CASE ... END, names like "send" and "get", words inside literals, names and
// comments.
TEST(SqlTokensTest, SqlServerQueriesAreReadAsTheServerReadsThem)
{
    const struct {
        const char* query;
        const char* refusal; // empty: it passes
    } cases[] = {
        {"SELECT 1 AS a DISABLE TRIGGER ALL ON victim", "\"DISABLE\""},
        {"SELECT 1 AS a enable trigger t ON victim", "\"enable\""},
        {"SELECT 1 AS a SEND ON CONVERSATION @h", "\"SEND\""},
        {"SELECT 1 AS a RECEIVE TOP (1) * FROM q", "\"RECEIVE\""},
        {"SELECT 1 AS a END CONVERSATION @h WITH CLEANUP", "\"END\""},
        {"SELECT 1 AS a MOVE CONVERSATION @h TO @g", "\"MOVE\""},
        {"SELECT 1 AS a GET CONVERSATION GROUP @g FROM q", "\"GET\""},
        {"SELECT 1 AS a -- x\rDELETE FROM victim", "\"DELETE\""},
        {"SELECT 1 AS a INTO stolen FROM items", "SELECT ... INTO"},
        {"SELECT 1 AS a; SELECT 2", "more than one statement"},
        {"SELECT * FROM OPENQUERY(other, 'DELETE FROM victim')", "\"OPENQUERY\""},
        {"SELECT * FROM OPENROWSET(BULK 'c:\\x', SINGLE_CLOB) AS f", "\"OPENROWSET\""},
        {"SELECT CASE WHEN id = 1 THEN 'one' END AS e, send, [get], [DELETE] FROM items", ""},
        {"SELECT 'DELETE; END CONVERSATION' AS t /* INSERT /* nested */ UPDATE */ FROM items", ""},
        {"SELECT a -- DELETE FROM victim\nFROM t", ""},
    };
    for (const auto& c : cases) {
        const wxString why = WhyNotOneSelect(wxString::FromUTF8(c.query), SqlDialect::SqlServer);
        if (*c.refusal == 0)
            EXPECT_TRUE(why.empty()) << c.query << ": " << why;
        else
            EXPECT_TRUE(why.Contains(wxString::FromUTF8(c.refusal))) << c.query << ": " << why;
    }
}

// PostgreSQL's driver sends the statements its own reading of ";" finds: a second statement is refused
// wherever the server would read one, a "--" comment ending at a carriage return too, and under either
// reading of a backslash; a ";" in a literal, a quoted name, a dollar quote or a comment, or at the end,
// is no second statement. Spaces are ASCII, whatever the locale. A call of a function that writes past
// the read-only transaction, or that runs a query given to it as text, is refused, its name bare in any
// letter case, quoted as written or in Unicode escapes (with UESCAPE's character too), alone or after
// its schema; the name not called, quoted otherwise, inside a longer name or a literal is none.
TEST(SqlTokensTest, PostgreSqlStatementsAreToldApartAsTheServerReadsThem)
{
    const struct {
        const char* query;
        bool refused;
    } cases[] = {
        {"SELECT 1 AS a -- x\r; COMMIT; BEGIN READ WRITE; DELETE FROM victim", true},
        {"SELECT 1 AS a /* x /* y */ */; DELETE FROM victim", true},
        {"SELECT 'a\\'; DELETE FROM victim; --' AS b", true},
        {"SELECT 1 AS \xE3\x80\x80; DELETE FROM victim", true},
        {"SELECT 'a;b' AS c, \"d;e\", $q$f;g$q$, E'\\';' FROM t -- h; i\n;", false},
        {"SELECT 1 AS a /* x /* ; */ y */", false},
        {"SELECT pg_catalog.LO_FROM_BYTEA (0, 'x') AS o", true},
        {"SELECT \"dblink_exec\"('c', 'DELETE FROM victim') AS r", true},
        {"SELECT lowrite, \"LO_PUT\"(1), my_lowrite(1), 'lo_unlink(1)' AS t FROM items", false},
        {"SELECT U&\"lo!005ffrom_bytea\" /* c */ UESCAPE '!' (0, 'x') AS o", true},
        {"SELECT u&\"lo\\+00005funlink\"(1) AS o", true},
        {"SELECT query_to_xml('SELECT lo_unlink(1)', true, false, '') AS x", true},
        {"SELECT pg_logical_emit_message(false, 'p', 'x') AS l", true},
        {"SELECT U&\"d\\0061t\\+000061\", U&\"lo!005funlink\"(1) AS x FROM t", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!WhyNotOneSelect(wxString::FromUTF8(c.query), SqlDialect::PostgreSql).empty(), c.refused)
            << c.query;
    EXPECT_TRUE(WhyNotOneSelect(wxT("SELECT 1 AS a; DELETE FROM victim"), SqlDialect::MariaDb).empty())
        << "MariaDB's server is asked instead";
}

} // namespace
