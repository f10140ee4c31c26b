#pragma once

#include <functional>
#include <wx/arrstr.h>
#include <wx/string.h>

// Of the driver descriptions, in the driver manager's order, the one to use for a name prefix (letter
// case ignored): the highest version (first run of digits, 0 without), a Unicode one winning a tie, the
// first listed among equals; empty when none qualifies.
wxString ChooseOdbcDriver(const wxString& prefix, const wxArrayString& drivers);

// The descriptions of the installed ODBC drivers in the driver manager's order; empty when the list
// cannot be read.
wxArrayString InstalledOdbcDrivers();

// The installed driver to use for a name prefix, chosen by ChooseOdbcDriver; empty when none qualifies
// or when the driver list cannot be read.
wxString FindOdbcDriver(const wxString& prefix);

// The driver a server type connects with, or, when none of the drivers that serve it is registered, a
// message for the user that names the drivers looked for and the package that provides them.
struct OdbcDriverChoice {
    wxString driver;
    wxString missing;
};

// The driver for the server type, asking `findDriver` (a driver name prefix in, the chosen driver or
// empty text out) for each family that serves it, the preferred first: MySQL's connector ("MySQL ODBC
// ...") before MariaDB's ("MariaDB ...") for MySQL, Microsoft's ("ODBC Driver ...") before FreeTDS for SQL
// Server, "PostgreSQL Unicode" for PostgreSQL.
OdbcDriverChoice ChooseServerDriver(int databaseType,
                                    const std::function<wxString(const wxString& prefix)>& findDriver);
// The same of the drivers installed on this machine, each family found by FindOdbcDriver.
OdbcDriverChoice FindServerDriver(int databaseType);

// True for the name FreeTDS registers itself under: its connection takes the port as a key of its own.
bool IsFreeTdsDriver(const wxString& driver);

// True for the names MariaDB's driver registers itself under.
bool IsMariaDbDriver(const wxString& driver);
