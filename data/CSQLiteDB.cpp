#include "data/CSQLiteDB.h"

#include <memory>
#include <sqlite3.h>
#include <wx/log.h>

#include "data/CBlobMemoryPool.h"
#include "data/SelectQuery.h"

namespace
{
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

wxString FromSQLite(const void* text)
{
    return text ? wxString::FromUTF8(static_cast<const char*>(text)) : wxString();
}

// Read-only: listing and loading never change the file, and a path that names no file is an error
// rather than a new empty database.
Database Open(const wxString& path, wxString& error)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    Database owned(db);
    if (rc != SQLITE_OK) {
        error = db ? FromSQLite(sqlite3_errmsg(db)) : FromSQLite(sqlite3_errstr(rc));
        owned.reset();
    }
    return owned;
}

Statement Prepare(sqlite3* db, const wxString& sql)
{
    sqlite3_stmt* statement = nullptr;
    // Only the first statement of the text is compiled; whatever follows it is never run.
    if (sqlite3_prepare_v2(db, sql.utf8_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return Statement();
    }
    return Statement(statement);
}

// Table names come from the file: quoted as an identifier, a name can only ever name a table.
wxString QuoteIdentifier(const wxString& name)
{
    wxString quoted = name;
    quoted.Replace(wxT("\""), wxT("\"\""));
    return wxT("\"") + quoted + wxT("\"");
}

void AppendText(CMemoryPool& pool, const char* text, size_t length)
{
    std::string value(text ? text : "", text ? length : 0);
    value.push_back('\0');
    pool.Append(value.data(), value.size());
}

// Appends column j of the current row, read by the storage class the column had in the first row, so
// that SQLite converts later rows to that class.
void AppendValue(sqlite3_stmt* statement, int j, int firstRowClass, CMemoryPool& pool)
{
    if (dynamic_cast<CBlobMemoryPool*>(&pool)) {
        const void* bytes = sqlite3_column_blob(statement, j);
        const int length = sqlite3_column_bytes(statement, j);
        pool.Append(bytes, bytes ? static_cast<std::uint64_t>(length) : 0);
        return;
    }
    switch (firstRowClass) {
    case SQLITE_INTEGER: {
        const std::string text = std::to_string(static_cast<long long>(sqlite3_column_int64(statement, j)));
        AppendText(pool, text.data(), text.size());
        break;
    }
    case SQLITE_FLOAT: {
        // C locale whatever the process locale: the decimal point is always a point.
        const std::string text = wxString::FromCDouble(sqlite3_column_double(statement, j), 2).ToStdString();
        AppendText(pool, text.data(), text.size());
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: // a blob under a text column: its bytes as text, ended by the store's zero byte
    case SQLITE_NULL: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, j));
        AppendText(pool, text, static_cast<size_t>(sqlite3_column_bytes(statement, j)));
        break;
    }
    default:
        wxLogError(wxT("Unknown column type encountered."));
        break;
    }
}

// An open file and its prepared query; the statement is finalized before the file is closed.
struct SelectQuery {
    Database db;
    Statement statement;
};

// Prepares a typed query only when it passes the SELECT test; otherwise the statement is empty and
// `failure` says why.
SelectQuery PrepareSelect(const wxString& path, const wxString& query, wxString& failure)
{
    SelectQuery run;
    if (!IsSelectQuery(query)) {
        failure = wxT("Only a SELECT query can be run on an SQLite database.");
        return run;
    }
    wxString error;
    run.db = Open(path, error);
    if (!run.db) {
        failure = wxString::Format(wxT("Cannot open SQLite database: %s"), error);
        return run;
    }
    run.statement = Prepare(run.db.get(), query);
    if (!run.statement)
        failure = wxString::Format(wxT("SQLite Error: %s"), FromSQLite(sqlite3_errmsg(run.db.get())));
    return run;
}
} // namespace

int CSQLiteDB::ColumnTypeOfDeclared(const wxString& declaredType)
{
    const wxString type = declaredType.Upper();
    if (type.Contains(wxT("INT"))) {
        if (type == wxT("TINYINT") || type == wxT("INT2"))
            return COLUMN_SMALL_INTEGER;
        if (type == wxT("BIGINT") || type == wxT("INT8"))
            return COLUMN_BIG_INTEGER;
        return COLUMN_INTEGER;
    }
    if (type.Contains(wxT("DOUBLE")) || type == wxT("REAL"))
        return COLUMN_DOUBLE;
    if (type.Contains(wxT("FLOAT")) || type.Contains(wxT("REAL")) || type.Contains(wxT("NUMERIC")))
        return COLUMN_FLOAT;
    if (type.Contains(wxT("CHAR")) || type.Contains(wxT("TEXT")) || type.Contains(wxT("CLOB")))
        return COLUMN_TEXT;
    if (type.Contains(wxT("BLOB")))
        return COLUMN_BINARY;
    if (type == wxT("BOOLEAN"))
        return COLUMN_BOOLEAN;
    return COLUMN_INTEGER;
}

bool CSQLiteDB::GetTables(wxArrayString& tables)
{
    wxString error;
    Database db = Open(m_strPath, error);
    if (!db) {
        wxLogError(wxT("Cannot open SQLite database: %s"), error);
        return false;
    }
    Statement list = Prepare(
        db.get(), wxT("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%';"));
    if (!list) {
        wxLogError(wxT("SQLite Error: %s"), FromSQLite(sqlite3_errmsg(db.get())));
        return false;
    }
    while (sqlite3_step(list.get()) == SQLITE_ROW) {
        const wxString name = FromSQLite(sqlite3_column_text(list.get(), 0));
        tables.Add(name);
        // Each listed table must be readable: its column list is asked for.
        Statement check = Prepare(db.get(), wxT("PRAGMA table_info(") + QuoteIdentifier(name) + wxT(");"));
        if (!check) {
            wxLogError(wxT("SQLite Error: %s"), FromSQLite(sqlite3_errmsg(db.get())));
            return false;
        }
        while (sqlite3_step(check.get()) == SQLITE_ROW) {
        }
    }
    return true;
}

bool CSQLiteDB::GetSQLiteColumnNames(const wxString& query, wxArrayString& names,
                                     std::vector<ColumnBinding>& bindings, int& rowCount)
{
    rowCount = 0;
    wxString failure;
    const SelectQuery run = PrepareSelect(m_strPath, query, failure);
    if (!run.statement) {
        wxLogError(wxT("%s"), failure);
        return false;
    }
    sqlite3_stmt* statement = run.statement.get();
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i) {
        const wxString name = FromSQLite(sqlite3_column_name(statement, i));
        const char* declared = sqlite3_column_decltype(statement, i);
        names.Add(name);
        bindings.emplace_back(i, name,
                              ColumnTypeOfDeclared(declared ? FromSQLite(declared) : wxT("UNKNOWN")));
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++rowCount;
    return true;
}

bool CSQLiteDB::GetSQLiteData(const wxString& query, std::vector<ColumnBinding>& bindings)
{
    wxString failure;
    const SelectQuery run = PrepareSelect(m_strPath, query, failure);
    if (!run.statement) {
        wxLogError(wxT("%s"), failure);
        return false;
    }
    sqlite3_stmt* s = run.statement.get();
    const int columns = sqlite3_column_count(s);
    std::vector<int> firstRowClass(columns, 0);
    if (sqlite3_step(s) == SQLITE_ROW)
        for (int j = 0; j < columns; ++j)
            firstRowClass[j] = sqlite3_column_type(s, j);
    sqlite3_reset(s);

    // The bindings each result column feeds, matched once rather than per row.
    std::vector<std::vector<CMemoryPool*>> targets(columns);
    for (int j = 0; j < columns; ++j) {
        const wxString name = FromSQLite(sqlite3_column_name(s, j)).Upper();
        for (ColumnBinding& binding : bindings)
            if (binding.bSelected && binding.pPool && binding.nColumnIndex == j &&
                binding.strColumnName.Upper() == name)
                targets[j].push_back(binding.pPool.get());
    }
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int j = 0; j < columns; ++j)
            for (CMemoryPool* pool : targets[j])
                AppendValue(s, j, firstRowClass[j], *pool);
    return true;
}
