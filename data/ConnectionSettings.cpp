#include "data/ConnectionSettings.h"

#include <utility>
#include <vector>

#include "data/DatabaseType.h"
#include "data/OdbcDriver.h"

wxString QuoteConnectionValue(const wxString& value)
{
    const bool plain = value.find_first_of(wxT(";{}")) == wxString::npos &&
                       (value.empty() || (value[0] != ' ' && value.Last() != ' '));
    if (plain)
        return value;
    wxString quoted = value;
    quoted.Replace(wxT("}"), wxT("}}"));
    return wxT("{") + quoted + wxT("}");
}

bool FreeTdsCanTake(const wxString& value)
{
    return !value.Contains(wxT("}")) ||
           (!value.Contains(wxT(";")) && value[0] != '{' && value[0] != ' ' && value.Last() != ' ');
}

namespace
{
// A value as PostgreSQL's client library reads it among its connection options: in single quotes, with
// each quote and backslash escaped by a backslash.
wxString QuoteLibpqValue(const wxString& value)
{
    wxString quoted = value;
    quoted.Replace(wxT("\\"), wxT("\\\\"));
    quoted.Replace(wxT("'"), wxT("\\'"));
    return wxT("'") + quoted + wxT("'");
}

// A value as FreeTDS reads it (see FreeTdsCanTake): in braces unless it holds a "}".
wxString QuoteFreeTdsValue(const wxString& value)
{
    return value.Contains(wxT("}")) ? value : QuoteConnectionValue(value);
}
} // namespace

wxString FormatConnectionString(int databaseType, const wxString& driver, const wxString& host,
                                const wxString& port, const wxString& database, const wxString& user,
                                const wxString& password)
{
    const char* format = nullptr;
    switch (databaseType) {
    case DB_MYSQL:
        format = "DRIVER={%s};SERVER=%s;PORT=%s;DATABASE=%s;USER=%s;PASSWORD=%s;";
        break;
    case DB_SQLSERVER:
        format = "DRIVER={%s};SERVER=%s,%s;DATABASE=%s;UID=%s;PWD=%s;";
        break;
    case DB_POSTGRESQL:
    case DB_MYSQL_UID:
        format = "DRIVER={%s};SERVER=%s;PORT=%s;DATABASE=%s;UID=%s;PWD=%s;";
        break;
    case DB_ORACLE:
        format = "DRIVER={%s};DBQ=%s:%s/%s;UID=%s;PWD=%s;";
        break;
    default:
        return wxT("Unsupported or unspecified database type.");
    }
    // The driver name already stands in braces: only a "}" inside it needs doubling.
    wxString driverName = driver;
    driverName.Replace(wxT("}"), wxT("}}"));
    // FreeTDS takes the port as a key of its own and needs the protocol version of the servers it meets
    // (7.4: SQL Server 2012 and later).
    if (databaseType == DB_SQLSERVER && IsFreeTdsDriver(driver))
        return wxString::Format(
            wxT("DRIVER={%s};SERVER=%s;PORT=%s;DATABASE=%s;UID=%s;PWD=%s;TDS_Version=7.4;"), driverName,
            QuoteFreeTdsValue(host), QuoteFreeTdsValue(port), QuoteFreeTdsValue(database),
            QuoteFreeTdsValue(user), QuoteFreeTdsValue(password));
    // PostgreSQL's driver keeps the braces of a quoted user or database name as part of the name: such
    // names go to the client library as its own options, quoted as it reads them.
    if (databaseType == DB_POSTGRESQL &&
        (QuoteConnectionValue(user) != user || QuoteConnectionValue(database) != database))
        return wxString::Format(wxT("DRIVER={%s};SERVER=%s;PORT=%s;pqopt=%s;PWD=%s;"), driverName,
                                QuoteConnectionValue(host), QuoteConnectionValue(port),
                                QuoteConnectionValue(wxT("user=") + QuoteLibpqValue(user) + wxT(" dbname=") +
                                                     QuoteLibpqValue(database)),
                                QuoteConnectionValue(password));
    // Microsoft's driver joins host and port into one value, which is quoted as a whole.
    if (databaseType == DB_SQLSERVER)
        return wxString::Format(wxT("DRIVER={%s};SERVER=%s;DATABASE=%s;UID=%s;PWD=%s;"), driverName,
                                QuoteConnectionValue(host + wxT(",") + port), QuoteConnectionValue(database),
                                QuoteConnectionValue(user), QuoteConnectionValue(password));
    return wxString::Format(wxString(format), driverName, QuoteConnectionValue(host),
                            QuoteConnectionValue(port), QuoteConnectionValue(database),
                            QuoteConnectionValue(user), QuoteConnectionValue(password));
}

namespace
{
// Calls visit(key in upper case, start of the key, start of its value, end of its value) for each key of
// the string, in order; text without "=" at the end is a key with an empty key name and no value. A value
// runs to the next ";", or, when it starts with "{", past the "}" that is not doubled.
template <typename Visit> void ForEachConnectionKey(const wxString& connection, Visit visit)
{
    size_t i = 0;
    while (i < connection.length()) {
        const size_t equals = connection.find('=', i);
        if (equals == wxString::npos) {
            visit(wxString(), i, connection.length(), connection.length());
            break;
        }
        const wxString key = connection.Mid(i, equals - i).Strip(wxString::both).Upper();
        size_t end = equals + 1;
        if (end < connection.length() && connection[end] == '{') {
            ++end;
            while (end < connection.length()) {
                if (connection[end] == '}') {
                    if (end + 1 < connection.length() && connection[end + 1] == '}') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        }
        end = connection.find(';', end);
        if (end == wxString::npos)
            end = connection.length();
        visit(key, i, equals + 1, end);
        i = end + 1;
    }
}

bool IsPasswordKey(const wxString& key)
{
    return key == wxT("PWD") || key == wxT("PASSWORD");
}
} // namespace

wxString MaskConnectionString(const wxString& connection)
{
    wxString masked;
    ForEachConnectionKey(connection, [&](const wxString& key, size_t start, size_t value, size_t end) {
        masked += connection.Mid(start, value - start) +
                  (IsPasswordKey(key) ? wxString(wxT("****")) : connection.Mid(value, end - value));
        if (end < connection.length())
            masked += wxT(";");
    });
    return masked;
}

wxString ConnectionPassword(const wxString& connection)
{
    wxString password;
    ForEachConnectionKey(connection, [&](const wxString& key, size_t, size_t value, size_t end) {
        if (!IsPasswordKey(key))
            return;
        password = connection.Mid(value, end - value).Strip(wxString::both);
        if (password.length() >= 2 && password.StartsWith(wxT("{")) && password.EndsWith(wxT("}"))) {
            password = password.Mid(1, password.length() - 2);
            password.Replace(wxT("}}"), wxT("}"));
        }
    });
    return password;
}

namespace
{
// Whether the string gives the key (letter case ignored) a value of its own.
bool GivesKey(const wxString& connection, const wxString& key)
{
    wxString keys = wxT(";") + connection.Upper();
    keys.Replace(wxT(" "), wxString());
    return keys.Contains(wxT(";") + key.Upper() + wxT("="));
}

// How long a MariaDB server may stay silent in the middle of a call, in seconds: a query the server
// computes for longer than this ends as a lost connection.
constexpr int MariaDbReadWriteSeconds = 120;
// PostgreSQL's driver has no read timeout: TCP keepalives tell a peer that is gone, after this many
// idle seconds and then probes this many seconds apart.
constexpr int PostgreSqlKeepaliveSeconds = 30;
constexpr int PostgreSqlKeepaliveIntervalSeconds = 10;
} // namespace

wxString WithServerTimeouts(int databaseType, const wxString& connection, int loginSeconds)
{
    std::vector<std::pair<wxString, int>> bounds;
    if (databaseType == DB_MYSQL || databaseType == DB_MYSQL_UID)
        bounds = {{wxT("CONN_TIMEOUT"), loginSeconds},
                  {wxT("READ_TIMEOUT"), MariaDbReadWriteSeconds},
                  {wxT("WRITE_TIMEOUT"), MariaDbReadWriteSeconds}};
    else if (databaseType == DB_POSTGRESQL)
        bounds = {{wxT("KeepaliveTime"), PostgreSqlKeepaliveSeconds},
                  {wxT("KeepaliveInterval"), PostgreSqlKeepaliveIntervalSeconds}};
    wxString bounded = connection;
    for (const auto& [key, seconds] : bounds) {
        if (GivesKey(connection, key))
            continue;
        if (!bounded.empty() && !bounded.EndsWith(wxT(";")))
            bounded += wxT(";");
        bounded += wxString::Format(wxT("%s=%d;"), key, seconds);
    }
    return bounded;
}
