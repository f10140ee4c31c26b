#include "data/odbc/ConnectionSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <wx/crt.h>

#include "data/DatabaseType.h"
#include "data/odbc/OdbcDriver.h"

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

namespace
{
bool IsKeyLetter(wxUniChar c)
{
    return wxIsalnum(c) || c == '_';
}

// The end of a connection value that starts at `start`: past its closing brace when it starts with one
// (a doubled brace inside it is part of it), otherwise at the next ";" or line break.
size_t ValueEnd(const wxString& text, size_t start)
{
    if (start < text.length() && text[start] == '{') {
        for (size_t i = start + 1; i < text.length(); ++i) {
            if (text[i] != '}')
                continue;
            if (i + 1 < text.length() && text[i + 1] == '}') {
                ++i;
                continue;
            }
            return i + 1;
        }
        return text.length();
    }
    const size_t end = text.find_first_of(wxT(";\r\n"), start);
    return end == wxString::npos ? text.length() : end;
}
} // namespace

wxString MaskPasswordsInText(const wxString& text)
{
    const wxString upper = text.Upper();
    wxString masked;
    size_t copied = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        if (i > 0 && IsKeyLetter(text[i - 1]))
            continue;
        size_t key = 0;
        for (const wxChar* name : {wxT("PASSWORD"), wxT("PWD")})
            if (upper.compare(i, wxStrlen(name), name) == 0) {
                key = wxStrlen(name);
                break;
            }
        if (key == 0 || (i + key < text.length() && IsKeyLetter(text[i + key])))
            continue;
        size_t value = i + key;
        while (value < text.length() && text[value] == ' ')
            ++value;
        if (value >= text.length() || text[value] != '=')
            continue;
        ++value;
        while (value < text.length() && text[value] == ' ')
            ++value;
        const size_t end = ValueEnd(text, value);
        masked += text.Mid(copied, value - copied) + wxT("****");
        copied = end;
        i = end > 0 ? end - 1 : 0;
    }
    return masked + text.Mid(copied);
}

namespace
{
// The string without its parts that give one of the keys (letter case and spaces around the key
// ignored), a value in braces taken whole.
wxString WithoutKeys(const wxString& connection, const std::vector<wxString>& keys)
{
    wxString kept;
    size_t start = 0;
    while (start < connection.length()) {
        const size_t equals = connection.find('=', start);
        const size_t semicolon = connection.find(';', start);
        size_t end = semicolon == wxString::npos ? connection.length() : semicolon;
        wxString key;
        if (equals != wxString::npos && equals < end) {
            key = connection.Mid(start, equals - start).Strip(wxString::both).Upper();
            size_t value = equals + 1;
            while (value < connection.length() && connection[value] == ' ')
                ++value;
            end = connection.find(';', ValueEnd(connection, value));
            if (end == wxString::npos)
                end = connection.length();
        }
        const bool dropped = std::find(keys.begin(), keys.end(), key) != keys.end();
        if (!dropped)
            kept += connection.Mid(start, end + 1 - start);
        start = end + 1;
    }
    return kept;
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
    std::vector<wxString> keys;
    for (const auto& bound : bounds)
        keys.push_back(bound.first.Upper());
    wxString bounded = WithoutKeys(connection, keys);
    for (const auto& [key, seconds] : bounds) {
        if (!bounded.empty() && !bounded.EndsWith(wxT(";")))
            bounded += wxT(";");
        bounded += wxString::Format(wxT("%s=%d;"), key, seconds);
    }
    return bounded;
}

namespace
{
// The value without the spaces around it and, where it stands in braces, without them.
wxString BareValue(const wxString& value)
{
    wxString text = value;
    text.Trim(true).Trim(false);
    if (text.StartsWith(wxT("{")) && text.EndsWith(wxT("}")))
        text = text.Mid(1, text.length() - 2).Trim(true).Trim(false);
    return text;
}

// The flags MariaDB's and MySQL's drivers read from an OPTION value with the C library's reading of an
// unsigned number: a negative number stands for its two's complement, one beyond the range for every
// flag.
unsigned long long DriverFlags(const wxString& value)
{
    return std::strtoull(BareValue(value).utf8_str(), nullptr, 10);
}

// Whether PostgreSQL's driver prepares on the server with this UseServerSidePrepare value: it reads the
// value as a C integer kept in one byte (256 reads as 0), the value with its braces and without.
bool PreparesOnServer(const wxString& value)
{
    for (const wxString& text : {value, BareValue(value)}) {
        const long number = std::strtol(text.utf8_str(), nullptr, 10);
        if (static_cast<char>(static_cast<int>(number)) == 0)
            return false;
    }
    return true;
}

// Whether PostgreSQL's driver still prepares on the server after its packed flags CX: two hexadecimal
// digits count the flags given (from four on, server-side preparing among them), the rest are the flags,
// bit 25 preparing on the server. Read as the driver reads them, with their braces and without; a value
// it cannot read is taken as preparing nothing.
bool PackedFlagsPrepareOnServer(const wxString& value)
{
    constexpr unsigned long ServerSidePrepareBit = 1UL << 25;
    for (const wxString& text : {value, BareValue(value)}) {
        const std::string bytes(text.utf8_str());
        if (bytes.size() < 2)
            continue;
        const std::string countText = bytes.substr(0, 2);
        char* end = nullptr;
        const unsigned long count = std::strtoul(countText.c_str(), &end, 16);
        if (end != countText.c_str() && count < 4)
            continue;
        const char* flagsText = bytes.c_str() + 2;
        const unsigned long flags = std::strtoul(flagsText, &end, 16);
        if (end == flagsText || !(flags & ServerSidePrepareBit))
            return false;
    }
    return true;
}

// MariaDB's and MySQL's driver flag that lets a query hold several statements.
constexpr unsigned long long MultipleStatementsFlag = 67108864;
} // namespace

namespace
{
// Why the string, its keys read as ForEachConnectionKey reads them, is not used; empty when it may be.
wxString WhyNotUsableKeys(int databaseType, const wxString& connection)
{
    const bool maria = databaseType == DB_MYSQL || databaseType == DB_MYSQL_UID;
    const bool postgres = databaseType == DB_POSTGRESQL;
    wxString why;
    ForEachConnectionKey(connection, [&](const wxString& key, size_t start, size_t value, size_t end) {
        if (!why.empty() || key.empty())
            return;
        const wxString text = connection.Mid(value, end - value);
        const wxString written = connection.Mid(start, value - 1 - start).Strip(wxString::both);
        if (maria && (((key == wxT("OPTION") || key == wxT("OPTIONS")) &&
                       (DriverFlags(text) & MultipleStatementsFlag)) ||
                      (key == wxT("MULTI_STATEMENTS") && DriverFlags(text) != 0)))
            why =
                wxString::Format(wxT("The connection string lets the driver run several statements as one ")
                                     wxT("query (%s); a source is only read, one statement at a time. Take ")
                                         wxT("that option out of the string and try again."),
                                 written);
        else if (postgres &&
                 (((key == wxT("USESERVERSIDEPREPARE") || key == wxT("C8")) && !PreparesOnServer(text)) ||
                  (key == wxT("CX") && !PackedFlagsPrepareOnServer(text))))
            why =
                wxString::Format(wxT("The connection string keeps the driver from preparing a query on the ")
                                     wxT("server (%s), which tells before a query runs that it is one ")
                                         wxT("statement that reads. Take that option out of the string and ")
                                             wxT("try again."),
                                 written);
        else if (((maria && key == wxT("INITSTMT")) ||
                  (postgres && (key == wxT("CONNSETTINGS") || key == wxT("A6")))) &&
                 !BareValue(text).empty())
            why = wxString::Format(wxT("The connection string runs statements of its own when it connects ")
                                       wxT("(%s), before the session is made read-only; a source is only ")
                                           wxT("read. Take that option out of the string and try again."),
                                   written);
    });
    return why;
}
} // namespace

wxString WhyNotUsableConnectionString(int databaseType, const wxString& connection)
{
    const wxString why = WhyNotUsableKeys(databaseType, connection);
    if (!why.empty() || (databaseType != DB_MYSQL && databaseType != DB_MYSQL_UID))
        return why;
    // MariaDB's driver takes a value in braces whole only after a key it knows: after any other key the
    // next ";" ends the value, and what follows it is read as a key of its own.
    wxString unbraced = connection;
    unbraced.Replace(wxT("{"), wxT("("));
    return WhyNotUsableKeys(databaseType, unbraced);
}
