/*
 * Picks an installed ODBC driver for a name prefix. FindOdbcDriver lists every driver description
 * through a short-lived ODBC 3 environment, and ChooseOdbcDriver keeps the matching one with the
 * highest version, a Unicode one winning a tie.
 */
#include "data/OdbcDriver.h"

#include <sqlext.h>
#include <wx/regex.h>

#include "data/OdbcText.h"

wxString ChooseOdbcDriver(const wxString& prefix, const wxArrayString& drivers)
{
    const wxString wanted = prefix.Upper();
    // Only the first run of digits counts: for "Abc 9.2 Unicode", the version is 9.
    const wxRegEx digits(wxT("([0-9]+)"));
    long bestVersion = 0;
    bool bestUnicode = false;
    wxString chosen;
    for (const wxString& description : drivers) {
        const wxString upper = description.Upper();
        if (!upper.StartsWith(wanted))
            continue;
        long version = 0;
        if (digits.Matches(description))
            digits.GetMatch(description, 1).ToLong(&version);
        const bool unicode = upper.Contains(wxT("UNICODE"));
        // Because the comparison is strict, an equal version that is not Unicode keeps the earlier
        // entry. For "Abc 10" then "Abc 10 Unicode", the second wins on the tie.
        if (version > bestVersion || (version == bestVersion && unicode && !bestUnicode)) {
            bestVersion = version;
            bestUnicode = unicode;
            chosen = description;
        }
    }
    return chosen;
}

wxString FindOdbcDriver(const wxString& prefix)
{
    SQLHENV env = SQL_NULL_HENV;
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS)
        return wxString();
    wxArrayString drivers;
    // If ODBC 3 behaviour cannot be set, the list stays empty and the result is empty.
    if (SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0) ==
        SQL_SUCCESS) {
        SQLWCHAR description[256], attributes[256];
        SQLSMALLINT descriptionLength = 0, attributesLength = 0;
        SQLUSMALLINT direction = SQL_FETCH_FIRST;
        while (SQLDriversW(env, direction, description, 256, &descriptionLength, attributes, 256,
                           &attributesLength) == SQL_SUCCESS) {
            drivers.Add(FromOdbcText(description, 256));
            direction = SQL_FETCH_NEXT;
        }
    }
    // The environment is freed whether or not the listing ran.
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return ChooseOdbcDriver(prefix, drivers);
}
