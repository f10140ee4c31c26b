#include <gtest/gtest.h>

#include "data/DatabaseType.h"
#include "data/odbc/ConnectionSettings.h"
#include "data/odbc/OdbcDriver.h"

namespace
{
struct FormatCase {
    int type;
    const char* expected;
};

TEST(ConnectionStringTest, EachTypeHasItsFormat)
{
    const FormatCase cases[] = {
        {DB_MYSQL, "DRIVER={D};SERVER=h;PORT=1;DATABASE=db;USER=u;PASSWORD=p;"},
        {DB_SQLSERVER, "DRIVER={D};SERVER=h,1;DATABASE=db;UID=u;PWD=p;"},
        {DB_POSTGRESQL, "DRIVER={D};SERVER=h;PORT=1;DATABASE=db;UID=u;PWD=p;"},
        {DB_MYSQL_UID, "DRIVER={D};SERVER=h;PORT=1;DATABASE=db;UID=u;PWD=p;"},
        {DB_ORACLE, "DRIVER={D};DBQ=h:1/db;UID=u;PWD=p;"},
        // FreeTDS, as Debian's tdsodbc registers it, takes the port as a key and the protocol version.
        {DB_SQLSERVER, "DRIVER={FreeTDS};SERVER=h;PORT=1;DATABASE=db;UID=u;PWD=p;TDS_Version=7.4;"},
        {DB_NONE, "Unsupported or unspecified database type."},
        {DB_ACCESS, "Unsupported or unspecified database type."},
    };
    for (const FormatCase& c : cases) {
        const wxString driver = wxString(c.expected).Contains(wxT("FreeTDS")) ? wxT("FreeTDS") : wxT("D");
        EXPECT_EQ(FormatConnectionString(c.type, driver, wxT("h"), wxT("1"), wxT("db"), wxT("u"), wxT("p")),
                  wxString(c.expected))
            << c.type;
    }
}

TEST(ConnectionStringTest, ValuesCannotAddKeys)
{
    EXPECT_EQ(FormatConnectionString(DB_POSTGRESQL, wxT(""), wxT("h"), wxT("1"), wxT("db"), wxT("u"),
                                     wxT("a;DRIVER={evil}")),
              wxString(wxT("DRIVER={};SERVER=h;PORT=1;DATABASE=db;UID=u;PWD={a;DRIVER={evil}}};")));
    EXPECT_EQ(
        FormatConnectionString(DB_SQLSERVER, wxT("D}x"), wxT("h;x"), wxT("1"), wxT("db"), wxT("u"), wxT("p")),
        wxString(wxT("DRIVER={D}}x};SERVER={h;x,1};DATABASE=db;UID=u;PWD=p;")));
    const struct {
        const char* value;
        const char* quoted;
    } values[] = {{"plain", "plain"}, {"", ""}, {"a;b", "{a;b}"}, {"{x}", "{{x}}}"}, {" lead", "{ lead}"}};
    for (const auto& v : values)
        EXPECT_EQ(QuoteConnectionValue(wxString::FromUTF8(v.value)), wxString::FromUTF8(v.quoted)) << v.value;
    // FreeTDS ends a value in braces at its first "}": one holding "}" stands unquoted, up to its ";".
    EXPECT_EQ(FormatConnectionString(DB_SQLSERVER, wxT("FreeTDS"), wxT("h"), wxT("1"), wxT("d b"), wxT("u"),
                                     wxT("p}x{")),
              wxString(wxT("DRIVER={FreeTDS};SERVER=h;PORT=1;DATABASE=d b;UID=u;PWD=p}x{;TDS_Version=7.4;")));
    for (const char* value : {"p}x;y", "{p}", " p}", "p} "})
        EXPECT_FALSE(FreeTdsCanTake(wxString::FromUTF8(value))) << value;
    for (const char* value : {"p}x{", "p;x", "", " p "})
        EXPECT_TRUE(FreeTdsCanTake(wxString::FromUTF8(value))) << value;
}

// A typed string is refused where it lets MariaDB's or MySQL's driver run several statements as one query
// (the flag as the driver reads the number: in braces, negative as its two's complement, past the
// range as every flag, or with the flag in a number of more digits), keeps PostgreSQL's from preparing
// on the server (UseServerSidePrepare or C8 read into one byte as 0, the packed flags CX from four on
// without it) or runs statements of its own when it connects; the same keys elsewhere, empty, or
// without that effect are used. MariaDB's driver takes braces whole only after the keys it knows: a key
// after a ";" inside them counts too.
TEST(ConnectionStringTest, AStringThatRunsSeveralStatementsIsRefused)
{
    const struct {
        int type;
        const char* connection;
        bool refused;
    } cases[] = {
        {DB_MYSQL, "DRIVER={D};SERVER=h;OPTION=67108864;", true},
        {DB_MYSQL_UID, "DRIVER={D};option = {67108867};PWD=x", true},
        {DB_MYSQL, "DRIVER={D};OPTIONS=-1;", true},
        {DB_MYSQL, "DRIVER={D};MULTI_STATEMENTS=1;", true},
        {DB_POSTGRESQL, "DRIVER={D};UseServerSidePrepare=0;", true},
        {DB_MYSQL, "DRIVER={D};OPTION=10995183386624;", true},
        {DB_MYSQL, "DRIVER={D};OPTION=99999999999999999999999;", true},
        {DB_POSTGRESQL, "DRIVER={D};useserversideprepare=256;", true},
        {DB_POSTGRESQL, "DRIVER={D};C8={256};", true},
        {DB_POSTGRESQL, "DRIVER={D};CX=040;", true},
        {DB_POSTGRESQL, "DRIVER={D};CX=04zz;", true},
        {DB_MYSQL_UID, "DRIVER={D};InitStmt={SET NAMES utf8mb4};", true},
        {DB_MYSQL, "DRIVER={D};FOO={a}};INITSTMT=x;};", true},
        {DB_POSTGRESQL, "DRIVER={D};ConnSettings=SET search_path TO s;", true},
        {DB_POSTGRESQL, "DRIVER={D};A6=x;", true},
        {DB_POSTGRESQL, "DRIVER={D};C8=1;CX=042000000;ConnSettings= ;pqopt={options=-cwork_mem=64MB};",
         false},
        {DB_POSTGRESQL, "DRIVER={D};CX=03;UseServerSidePrepare= 255;INITSTMT=x;", false},
        {DB_MYSQL, "DRIVER={D};INITSTMT=;CHARSET=utf8mb4;ConnSettings=x;C8=0;", false},
        {DB_MYSQL, "DRIVER={D};OPTION=3;MULTI_STATEMENTS=0;", false},
        {DB_MYSQL, "DRIVER={D};PWD={OPTION=67108864};", false},
        {DB_POSTGRESQL, "DRIVER={D};UseServerSidePrepare=1;OPTION=67108864;", false},
        {DB_SQLSERVER, "DRIVER={D};OPTION=67108864;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!WhyNotUsableConnectionString(c.type, wxString::FromUTF8(c.connection)).empty(), c.refused)
            << c.connection;
}

TEST(ConnectionStringTest, MaskHidesEveryPassword)
{
    EXPECT_EQ(MaskConnectionString(wxT("DRIVER={D};UID=u;PWD={se;cr}}et};SERVER=h")),
              wxString(wxT("DRIVER={D};UID=u;PWD=****;SERVER=h")));
    EXPECT_EQ(MaskConnectionString(wxT("USER=u;password=secret;")), wxString(wxT("USER=u;password=****;")));
}

// A driver's message keeps every word but the value of a password key that stands in it: a one-letter
// password leaves the letter readable everywhere else.
TEST(ConnectionStringTest, AMessageHidesOnlyThePasswordKeysValue)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"password authentication failed for user \"a\"", "password authentication failed for user \"a\""},
        {"[unixODBC]bad string DRIVER={x};UID=a;PWD=a;SERVER=h",
         "[unixODBC]bad string DRIVER={x};UID=a;PWD=****;SERVER=h"},
        {"Password = {a;b}}c} was refused", "Password = **** was refused"},
        {"pwd=a\nnext line", "pwd=****\nnext line"},
        {"OLDPWD=a;XPASSWORD=a", "OLDPWD=a;XPASSWORD=a"},
        {"PASSWORD=", "PASSWORD=****"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskPasswordsInText(wxString::FromUTF8(c.message)), wxString::FromUTF8(c.shown))
            << c.message;
}

TEST(QuoteTableNameTest, EachDialectKeepsTheNameOneIdentifier)
{
    const wxString name = wxT("a`b\"c]d");
    EXPECT_EQ(QuoteTableName(DB_MYSQL, name), wxString(wxT("`a``b\"c]d`")));
    EXPECT_EQ(QuoteTableName(DB_MYSQL_UID, name), wxString(wxT("`a``b\"c]d`")));
    EXPECT_EQ(QuoteTableName(DB_POSTGRESQL, name), wxString(wxT("\"a`b\"\"c]d\"")));
    EXPECT_EQ(QuoteTableName(DB_SQLSERVER, name), wxString(wxT("\"a`b\"\"c]d\"")));
    EXPECT_EQ(QuoteTableName(DB_ACCESS, name), wxString(wxT("[a`b\"c]]d]")));
}

TEST(ChooseOdbcDriverTest, NewestVersionThenUnicode)
{
    const struct {
        const char* prefix;
        std::vector<const char*> drivers;
        const char* chosen;
    } cases[] = {
        {"ODBC Driver",
         {"ODBC Driver 17 for SQL Server", "ODBC Driver 18 for SQL Server"},
         "ODBC Driver 18 for SQL Server"},
        {"MySQL ODBC",
         {"MySQL ODBC 8.0 Unicode Driver", "MySQL ODBC 8.0 ANSI Driver"},
         "MySQL ODBC 8.0 Unicode Driver"},
        {"MySQL ODBC",
         {"MySQL ODBC 8.0 ANSI Driver", "MySQL ODBC 8.0 Unicode Driver"},
         "MySQL ODBC 8.0 Unicode Driver"},
        {"PostgreSQL Unicode", {"PostgreSQL ANSI", "PostgreSQL Unicode"}, "PostgreSQL Unicode"},
        {"PostgreSQL Unicode", {"PostgreSQL Unicode", "PostgreSQL Unicode(x64)"}, "PostgreSQL Unicode(x64)"},
        {"oracle odbc", {"Oracle ODBC driver"}, "Oracle ODBC driver"},
        {"MariaDB", {"MariaDB ODBC Driver", "MariaDB"}, "MariaDB ODBC Driver"},
        {"MySQL ODBC", {"PostgreSQL Unicode"}, ""},
    };
    for (const auto& c : cases) {
        wxArrayString drivers;
        for (const char* d : c.drivers)
            drivers.Add(d);
        EXPECT_EQ(ChooseOdbcDriver(c.prefix, drivers), wxString(c.chosen)) << c.prefix;
    }
}

// The drivers a machine may have registered, as their packages name them, and the one each server type
// connects with; with none of its drivers, a message naming the drivers looked for and the package.
TEST(ChooseOdbcDriverTest, EachServerTypeTakesARegisteredDriverOrSaysWhichPackageIsMissing)
{
    const struct {
        int type;
        std::vector<const char*> registered;
        const char* chosen; // empty: none, and the message holds every part of `missing`
        std::vector<const char*> missing;
    } cases[] = {
        // Debian's odbc-mariadb alone, as on a machine set up by the install script.
        {DB_MYSQL_UID,
         {"PostgreSQL ANSI", "PostgreSQL Unicode", "MariaDB Unicode", "MDBTools"},
         "MariaDB Unicode",
         {}},
        {DB_MYSQL, {"MariaDB Unicode"}, "MariaDB Unicode", {}},
        // MariaDB's driver registered under a name without a version or the word Unicode.
        {DB_MYSQL, {"PostgreSQL Unicode", "MariaDB"}, "MariaDB", {}},
        {DB_MYSQL_UID, {"MDBTools", "MariaDB ODBC Driver"}, "MariaDB ODBC Driver", {}},
        // MySQL's connector alone, and both: MySQL's is the one for a MySQL source.
        {DB_MYSQL,
         {"MySQL ODBC 8.0 ANSI Driver", "MySQL ODBC 8.0 Unicode Driver"},
         "MySQL ODBC 8.0 Unicode Driver",
         {}},
        {DB_MYSQL_UID,
         {"MariaDB Unicode", "MySQL ODBC 8.0 Unicode Driver"},
         "MySQL ODBC 8.0 Unicode Driver",
         {}},
        // Neither.
        {DB_MYSQL, {"PostgreSQL Unicode", "MDBTools"}, "", {"\"MySQL ODBC", "\"MariaDB", "odbc-mariadb"}},
        {DB_MYSQL_UID, {}, "", {"\"MySQL ODBC", "\"MariaDB", "odbc-mariadb"}},
        // SQL Server: Microsoft's driver where it is registered, FreeTDS (Debian's tdsodbc) otherwise.
        {DB_SQLSERVER, {"FreeTDS", "ODBC Driver 18 for SQL Server"}, "ODBC Driver 18 for SQL Server", {}},
        {DB_SQLSERVER, {"MariaDB Unicode", "FreeTDS"}, "FreeTDS", {}},
        {DB_SQLSERVER, {"MariaDB Unicode"}, "", {"\"ODBC Driver", "\"FreeTDS\"", "tdsodbc"}},
        {DB_POSTGRESQL, {"PostgreSQL ANSI", "PostgreSQL Unicode"}, "PostgreSQL Unicode", {}},
        {DB_POSTGRESQL,
         {"PostgreSQL ANSI", "MariaDB Unicode"},
         "",
         {"\"PostgreSQL Unicode\"", "odbc-postgresql"}},
    };
    for (const auto& c : cases) {
        wxArrayString registered;
        for (const char* d : c.registered)
            registered.Add(d);
        const OdbcDriverChoice choice = ChooseServerDriver(
            c.type, [&registered](const wxString& prefix) { return ChooseOdbcDriver(prefix, registered); });
        SCOPED_TRACE(c.type);
        EXPECT_EQ(choice.driver, wxString(c.chosen));
        EXPECT_EQ(choice.missing.empty(), c.missing.empty()) << choice.missing;
        for (const char* part : c.missing)
            EXPECT_TRUE(choice.missing.Contains(wxString::FromUTF8(part))) << choice.missing << " / " << part;
    }
}

// The program's own time bounds stand in a typed string whatever it gives those keys: a server that
// accepts and never answers would otherwise hold the connection's thread for ever. The other keys, a value
// in braces holding a key's name and ";" among them, stay as typed.
TEST(ConnectionStringTest, TheProgramsTimeBoundsReplaceTypedOnes)
{
    const struct {
        int type;
        const char* typed;
        const char* bounded;
    } cases[] = {
        {DB_MYSQL_UID, "DRIVER={MariaDB Unicode};SERVER=h",
         "DRIVER={MariaDB Unicode};SERVER=h;CONN_TIMEOUT=5;"
         "READ_TIMEOUT=120;WRITE_TIMEOUT=120;"},
        {DB_MYSQL, "SERVER=h;CONN_TIMEOUT=0;PWD={a;READ_TIMEOUT=0};read_timeout = 0;WRITE_TIMEOUT=9999",
         "SERVER=h;PWD={a;READ_TIMEOUT=0};CONN_TIMEOUT=5;READ_TIMEOUT=120;WRITE_TIMEOUT=120;"},
        {DB_POSTGRESQL, "SERVER=h;KeepaliveTime=0;UID=u;KEEPALIVEINTERVAL=600;",
         "SERVER=h;UID=u;KeepaliveTime=30;KeepaliveInterval=10;"},
        {DB_SQLSERVER, "SERVER=h;CONN_TIMEOUT=0", "SERVER=h;CONN_TIMEOUT=0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithServerTimeouts(c.type, wxString::FromUTF8(c.typed), 5), wxString::FromUTF8(c.bounded))
            << c.typed;
}
} // namespace
