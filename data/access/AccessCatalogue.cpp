#include "data/access/AccessCatalogue.h"

#include <sqlext.h>
#include <unistd.h>

#include "data/DatabaseType.h"
#include "data/odbc/OdbcQuery.h"
#include "data/odbc/OdbcText.h"
#include "data/query/SqlTokens.h"
#include "data/worker/RunControl.h"

namespace
{
// The object types and flags of the catalogue that the user's tables are told by.
constexpr std::int32_t LocalTable = 1;
constexpr std::uint32_t SystemObject = 0x80000000u;

// Jet 3 files (version byte 0) have pages of 2,048 bytes and keep a table's record count at byte 12 of
// its definition page; Jet 4 and ACE files pages of 4,096 bytes, the count at byte 16. A definition page
// begins with the byte 2.
constexpr off_t VersionOffset = 0x14;
constexpr unsigned char DefinitionPage = 2;

std::int32_t Number(SQLHSTMT statement, SQLUSMALLINT column)
{
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_SLONG, &value, 0, &indicator)) ||
        indicator == SQL_NULL_DATA)
        return 0;
    return value;
}
} // namespace

bool ReadAccessObjects(SQLHDBC dbc, std::vector<AccessObject>& objects)
{
    const OdbcStatement statement =
        RunOdbcStatement(dbc, wxT("SELECT Id, Name, Type, Flags FROM MSysObjects"));
    if (!statement)
        return false;
    for (;;) {
        const SQLRETURN rc = SQLFetch(statement.get());
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc))
            return false;
        AccessObject object;
        object.id = Number(statement.get(), 1);
        SQLWCHAR name[256] = {0};
        SQLLEN indicator = 0;
        if (SQL_SUCCEEDED(SQLGetData(statement.get(), 2, SQL_C_WCHAR, name, sizeof name - sizeof name[0],
                                     &indicator)) &&
            indicator != SQL_NULL_DATA)
            object.name = FromOdbcText(name, sizeof name / sizeof name[0] - 1);
        object.type = Number(statement.get(), 3);
        object.flags = Number(statement.get(), 4);
        objects.push_back(object);
    }
}

wxArrayString AccessUserTables(const std::vector<AccessObject>& objects)
{
    wxArrayString tables;
    for (const AccessObject& object : objects)
        if (object.type == LocalTable && (static_cast<std::uint32_t>(object.flags) & SystemObject) == 0 &&
            !object.name.StartsWith(wxT("MSys")) && !object.name.StartsWith(wxT("~")))
            tables.Add(object.name);
    return tables;
}

const AccessObject* FindAccessTable(const std::vector<AccessObject>& objects, const wxString& name)
{
    for (const AccessObject& object : objects)
        if (object.type == LocalTable && object.name.IsSameAs(name, false))
            return &object;
    return nullptr;
}

std::optional<std::uint32_t> DefinedAccessRowCount(int fileDescriptor, const AccessObject& table)
{
    unsigned char version = 0;
    if (pread(fileDescriptor, &version, 1, VersionOffset) != 1)
        return std::nullopt;
    const off_t pageSize = version == 0 ? 2048 : 4096;
    const off_t countOffset = version == 0 ? 12 : 16;
    const off_t page = static_cast<off_t>(static_cast<std::uint32_t>(table.id) & 0x00FFFFFFu);
    unsigned char head[20] = {0};
    if (pread(fileDescriptor, head, sizeof head, page * pageSize) != static_cast<ssize_t>(sizeof head) ||
        head[0] != DefinitionPage)
        return std::nullopt;
    const unsigned char* count = head + countOffset;
    return static_cast<std::uint32_t>(count[0]) | static_cast<std::uint32_t>(count[1]) << 8 |
           static_cast<std::uint32_t>(count[2]) << 16 | static_cast<std::uint32_t>(count[3]) << 24;
}

wxString AccessQueryTable(const wxString& query)
{
    const std::vector<SqlToken> tokens = SqlTokensOf(query, SqlDialect::Access, Backslashes::Plain);
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind == SqlToken::Word && tokens[i].text.IsSameAs(wxT("FROM"), false) &&
            tokens[i + 1].kind != SqlToken::Other && tokens[i + 1].kind != SqlToken::Separator)
            return tokens[i + 1].text;
    return wxString();
}

bool CountAccessRows(SQLHDBC dbc, const wxString& table, std::uint64_t& rows, RunControl* control)
{
    rows = 0;
    const OdbcStatement statement =
        RunOdbcStatement(dbc, wxT("SELECT * FROM ") + QuoteTableName(DB_ACCESS, table));
    if (!statement)
        return false;
    for (;;) {
        if (control && control->StopAsked())
            return false;
        const SQLRETURN rc = SQLFetch(statement.get());
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc))
            return false;
        ++rows;
    }
}
