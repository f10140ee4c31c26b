/*
 * Picks the ODBC driver for a server type. ChooseServerDriver tries each family's name prefix
 * through `findDriver`, preferred family first. FindServerDriver supplies FindOdbcDriver, which
 * lists the drivers registered with the driver manager (InstalledOdbcDrivers) and picks among them
 * with ChooseOdbcDriver's version rule. When no family matches, the result holds a message for the
 * user instead of a driver name.
 */
#include "data/odbc/OdbcDriver.h"

#include <iterator>
#include <sqlext.h>
#include <wx/regex.h>

#include "data/DatabaseType.h"
#include "data/odbc/OdbcText.h"

namespace
{
// What the user reads when none of the type's drivers is registered.
wxString MissingDriverMessage(int databaseType)
{
    switch (databaseType) {
    case DB_MYSQL:
    case DB_MYSQL_UID:
        return wxT("No ODBC driver for MySQL or MariaDB is installed: none named \"MySQL ODBC ...\" or ")
            wxT("\"MariaDB ...\" is registered. Install Debian's package odbc-mariadb (or MySQL's ")
                wxT("Connector/ODBC) and try again.");
    case DB_SQLSERVER:
        return wxT(
            "No ODBC driver for SQL Server is installed: none named \"ODBC Driver ...\" (Microsoft's) ")
            wxT("or \"FreeTDS\" is registered. Install Debian's package tdsodbc (or Microsoft's ODBC ")
                wxT("Driver for SQL Server) and try again.");
    case DB_POSTGRESQL:
        return wxT("No ODBC driver for PostgreSQL is installed: none named \"PostgreSQL Unicode\" is ")
            wxT("registered. Install Debian's package odbc-postgresql and try again.");
    case DB_ORACLE:
        return wxT("No ODBC driver for Oracle is installed: none named \"Oracle ODBC ...\" is registered.");
    default:
        return wxT("Unsupported or unspecified database type.");
    }
}
} // namespace

wxString ChooseOdbcDriver(const wxString& prefix, const wxArrayString& drivers)
{
    // Both the prefix and each description are upper-cased, so "mariadb" matches "MariaDB ODBC 3.1
    // Driver".
    const wxString wanted = prefix.Upper();
    const wxRegEx digits(wxT("([0-9]+)"));
    long bestVersion = 0;
    bool bestUnicode = false;
    wxString chosen;
    for (const wxString& description : drivers) {
        const wxString upper = description.Upper();
        if (!upper.StartsWith(wanted))
            continue;
        // Only the first run of digits counts. For "MySQL ODBC 8.0 ANSI Driver" and "MySQL ODBC
        // 8.0 Unicode Driver" both read 8, and the Unicode one wins the tie. A later "MySQL ODBC
        // 9.1 ANSI Driver" reads 9 and replaces either.
        long version = 0;
        if (digits.Matches(description))
            digits.GetMatch(description, 1).ToLong(&version);
        const bool unicode = upper.Contains(wxT("UNICODE"));
        // The first that qualifies is taken whatever its name: "MariaDB" and "FreeTDS" carry neither a
        // version nor the word.
        if (chosen.empty() || version > bestVersion || (version == bestVersion && unicode && !bestUnicode)) {
            bestVersion = version;
            bestUnicode = unicode;
            chosen = description;
        }
    }
    return chosen;
}

wxArrayString InstalledOdbcDrivers()
{
    wxArrayString drivers;
    SQLHENV env = SQL_NULL_HENV;
    // A failed allocation leaves no handle to free, so the empty list returns at once.
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS)
        return drivers;
    // The environment needs an ODBC version before it can list drivers. If setting it fails, the
    // list stays empty, but the handle is still freed below.
    if (SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0) ==
        SQL_SUCCESS) {
        SQLWCHAR description[256], attributes[256];
        SQLSMALLINT descriptionLength = 0, attributesLength = 0;
        SQLUSMALLINT direction = SQL_FETCH_FIRST;
        // The loop ends on the first return other than SQL_SUCCESS, which includes SQL_NO_DATA
        // after the last driver.
        while (SQLDriversW(env, direction, description, 256, &descriptionLength, attributes, 256,
                           &attributesLength) == SQL_SUCCESS) {
            drivers.Add(FromOdbcText(description, 256));
            // The first call starts the driver manager's list from its beginning with
            // SQL_FETCH_FIRST; every later call moves on to the next driver.
            direction = SQL_FETCH_NEXT;
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return drivers;
}

wxString FindOdbcDriver(const wxString& prefix)
{
    return ChooseOdbcDriver(prefix, InstalledOdbcDrivers());
}

OdbcDriverChoice ChooseServerDriver(int databaseType,
                                    const std::function<wxString(const wxString& prefix)>& findDriver)
{
    // The name prefixes of the driver families that serve each server type, the preferred first.
    static const char* const MySql[] = {"MySQL ODBC", "MariaDB"};
    static const char* const SqlServer[] = {"ODBC Driver", "FreeTDS"};
    static const char* const PostgreSql[] = {"PostgreSQL Unicode"};
    static const char* const Oracle[] = {"Oracle ODBC"};
    // An unknown type leaves both pointers null, so the loop below runs zero times and the default
    // message is returned.
    const char* const* begin = nullptr;
    const char* const* end = nullptr;
    switch (databaseType) {
    case DB_MYSQL:
    case DB_MYSQL_UID:
        begin = std::begin(MySql), end = std::end(MySql);
        break;
    case DB_SQLSERVER:
        begin = std::begin(SqlServer), end = std::end(SqlServer);
        break;
    case DB_POSTGRESQL:
        begin = std::begin(PostgreSql), end = std::end(PostgreSql);
        break;
    case DB_ORACLE:
        begin = std::begin(Oracle), end = std::end(Oracle);
        break;
    default:
        break;
    }
    for (const char* const* prefix = begin; prefix != end; ++prefix) {
        // The first family with any match wins, even when a later family's driver has a higher
        // version.
        const wxString driver = findDriver(*prefix);
        if (!driver.empty())
            return OdbcDriverChoice{driver, wxString()};
    }
    return OdbcDriverChoice{wxString(), MissingDriverMessage(databaseType)};
}

OdbcDriverChoice FindServerDriver(int databaseType)
{
    return ChooseServerDriver(databaseType, FindOdbcDriver);
}

bool IsFreeTdsDriver(const wxString& driver)
{
    // Upper-casing the name lets "FreeTDS" and "FREETDS" both match.
    return driver.Upper().StartsWith(wxT("FREETDS"));
}

bool IsMariaDbDriver(const wxString& driver)
{
    return driver.Upper().StartsWith(wxT("MARIADB"));
}
