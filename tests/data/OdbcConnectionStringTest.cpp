#include <gtest/gtest.h>

#include "data/ConnectionSettings.h"
#include "data/DatabaseType.h"
#include "data/OdbcDriver.h"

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
        {DB_NONE, "Unsupported or unspecified database type."},
        {DB_ACCESS, "Unsupported or unspecified database type."},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatConnectionString(c.type, wxT("D"), wxT("h"), wxT("1"), wxT("db"), wxT("u"), wxT("p")),
                  wxString(c.expected))
            << c.type;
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
}

TEST(ConnectionStringTest, MaskHidesEveryPassword)
{
    EXPECT_EQ(MaskConnectionString(wxT("DRIVER={D};UID=u;PWD={se;cr}}et};SERVER=h")),
              wxString(wxT("DRIVER={D};UID=u;PWD=****;SERVER=h")));
    EXPECT_EQ(MaskConnectionString(wxT("USER=u;password=secret;")), wxString(wxT("USER=u;password=****;")));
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
        {"oracle odbc", {"Oracle ODBC driver"}, ""},
        {"MySQL ODBC", {"PostgreSQL Unicode"}, ""},
    };
    for (const auto& c : cases) {
        wxArrayString drivers;
        for (const char* d : c.drivers)
            drivers.Add(d);
        EXPECT_EQ(ChooseOdbcDriver(c.prefix, drivers), wxString(c.chosen)) << c.prefix;
    }
}

TEST(ChooseOdbcDriverTest, NoInstalledDriverLeavesTheBracesEmpty)
{
    EXPECT_TRUE(FindOdbcDriver(wxT("No Such Driver Prefix")).empty());
    EXPECT_TRUE(FormatConnectionString(DB_MYSQL, FindOdbcDriver(wxT("No Such Driver Prefix")), wxT("h"),
                                       wxT("1"), wxT("d"), wxT("u"), wxT("p"))
                    .StartsWith(wxT("DRIVER={};")));
}
} // namespace
