#include "data/ConnectionSettings.h"

#include "data/DatabaseType.h"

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
    // SQL Server joins host and port into one value, which is quoted as a whole.
    if (databaseType == DB_SQLSERVER)
        return wxString::Format(wxT("DRIVER={%s};SERVER=%s;DATABASE=%s;UID=%s;PWD=%s;"), driverName,
                                QuoteConnectionValue(host + wxT(",") + port), QuoteConnectionValue(database),
                                QuoteConnectionValue(user), QuoteConnectionValue(password));
    return wxString::Format(wxString(format), driverName, QuoteConnectionValue(host),
                            QuoteConnectionValue(port), QuoteConnectionValue(database),
                            QuoteConnectionValue(user), QuoteConnectionValue(password));
}

wxString MaskConnectionString(const wxString& connection)
{
    wxString masked;
    size_t i = 0;
    while (i < connection.length()) {
        const size_t equals = connection.find('=', i);
        if (equals == wxString::npos) {
            masked += connection.Mid(i);
            break;
        }
        const wxString key = connection.Mid(i, equals - i).Strip(wxString::both).Upper();
        // The value runs to the next ";", or, when it starts with "{", to the "}" not doubled.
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
        const bool secret = key == wxT("PWD") || key == wxT("PASSWORD");
        masked += connection.Mid(i, equals + 1 - i) +
                  (secret ? wxString(wxT("****")) : connection.Mid(equals + 1, end - equals - 1));
        if (end < connection.length())
            masked += wxT(";");
        i = end + 1;
    }
    return masked;
}
