/*
 * Reads an SQLite file for the database wizard: it lists the tables, describes a SELECT's columns
 * and counts its rows, then loads the rows into the bindings' stores. Each public operation clears
 * the last failure, gets the shared connection from Connection and steps its statements. Each step
 * counts a row in the caller's RunControl, or in a local one when none is given. Any failure goes
 * through Report. The describing run and the loading run hold the same MaxLoadBytes bound, summed
 * as StoreCost per value. Describing comes first: it makes the bindings, whose index and name the
 * load then matches.
 */
#include "data/sqlite/CSQLiteDB.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <wx/log.h>

#include "data/LoadBounds.h"
#include "data/query/SelectQuery.h"
#include "data/sqlite/SQLiteConnection.h"
#include "data/sqlite/SQLiteFileCheck.h"
#include "data/sqlite/SQLiteQueryGuard.h"
#include "data/sqlite/SQLiteSelect.h"
#include "data/sqlite/SQLiteSideFiles.h"
#include "data/stores/CBlobMemoryPool.h"
#include "data/worker/RunControl.h"

using namespace SQLiteSource;

int CSQLiteDB::ColumnTypeOfDeclared(const wxString& declaredType)
{
    // The order of the tests decides overlapping names. Any type holding "INT" is an integer:
    // "BIGINT" is a big integer and "POINT" a plain integer. Exact "REAL" is a double, while
    // "REAL(10)" is a float. Anything unmatched, "UNKNOWN" included, falls back to an integer.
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

bool CSQLiteDB::GetTables(wxArrayString& tables, RunControl* control)
{
    m_strFailure.clear();
    m_bCancelled = false;
    wxString error;
    sqlite3* db = Connection(error);
    if (!db) {
        Report(error);
        return false;
    }
    // A local RunControl stands in when none is given, so the loop below never tests for null.
    RunControl unwatched;
    RunControl& run = control ? *control : unwatched;
    // The run's stop is tied to sqlite3_interrupt on this connection, which ends the statement
    // being stepped.
    const RunControl::Interruptible interrupt(run, [db] { sqlite3_interrupt(db); });
    Statement list = Prepare(
        db, m_strPath, wxT("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%';"),
        error);
    if (!list) {
        Report(error);
        return false;
    }
    // The loop ends when a stop is asked, at the list's end, or on an error from stepping the
    // list.
    while (!run.StopAsked() && NextRow(list.get(), m_strPath, error)) {
        run.CountRow();
        const wxString name = FromSQLite(sqlite3_column_text(list.get(), 0));
        // The name is added before its check, so a table whose check fails stays in the list.
        tables.Add(name);
        // Each listed table must be readable: its column list is asked for.
        Statement check =
            Prepare(db, m_strPath, wxT("PRAGMA table_info(") + QuoteIdentifier(name) + wxT(");"), error);
        if (!check) {
            Report(error);
            return false;
        }
        // The rows are stepped through and dropped; only a failure to read the columns matters.
        while (NextRow(check.get(), m_strPath, error)) {
        }
        if (!error.empty())
            break;
    }
    // The stop is tested before the error, because an interrupted step also leaves an error. A
    // stopped run is reported as cancelled and not logged.
    if (run.StopAsked()) {
        Report(CancelledRun(), true);
        return false;
    }
    if (!error.empty()) {
        Report(error);
        return false;
    }
    return true;
}

bool CSQLiteDB::GetSQLiteColumnNames(const wxString& query, wxArrayString& names,
                                     std::vector<ColumnBinding>& bindings, int& rowCount, RunControl* control)
{
    m_strFailure.clear();
    m_bCancelled = false;
    rowCount = 0;
    wxString failure;
    RunControl unwatched;
    RunControl& watch = control ? *control : unwatched;
    // A query failing the SELECT test never reaches PrepareSelect. An empty `select.run` stands
    // for every failure to get or prepare the statements.
    sqlite3* db = SelectConnection(query, failure);
    const SelectQuery select = db ? PrepareSelect(db, m_strPath, query, watch, failure) : SelectQuery();
    if (!select.run) {
        Report(failure);
        return false;
    }
    sqlite3_stmt* described = select.described.get();
    const int columns = sqlite3_column_count(described);
    std::vector<ColumnBinding> listed;
    for (int i = 0; i < columns; ++i) {
        const wxString name = FromSQLite(sqlite3_column_name(described, i));
        const char* declared = sqlite3_column_decltype(described, i);
        // A column with no declared type, such as an expression, is typed from "UNKNOWN" and so
        // becomes an integer.
        listed.emplace_back(i, name, ColumnTypeOfDeclared(declared ? FromSQLite(declared) : wxT("UNKNOWN")));
    }
    // The counting run also measures what every column's values take in a store, so that the wizard
    // makes each store as large as its values, no larger. It stops as soon as the values, each with its
    // offset, pass what a load may hold: that also bounds the row count.
    sqlite3_stmt* run = select.run.get();
    std::vector<std::uint64_t> bytes(columns, 0), costs(columns, 0);
    std::uint64_t total = 0;
    std::string scratch;
    std::uint64_t rows = 0;
    while (NextRowNamingLongValues(select, m_strPath, failure)) {
        ++rows;
        watch.CountRow();
        for (int j = 0; j < columns; ++j) {
            // The described column j maps to its position in the run statement.
            const int column = select.RunColumn(j);
            const std::uint64_t length = StoredLength(run, column, sqlite3_column_type(run, column),
                                                      listed[j].nColumnType == COLUMN_BINARY, scratch);
            bytes[j] += length;
            costs[j] += StoreCost(length);
            total += StoreCost(length);
        }
        // The bound is tested after a whole row, so the row that crosses it is counted before the
        // failure.
        if (total > MaxLoadBytes) {
            // The column whose values cost most is named as the cause.
            const auto most = std::max_element(costs.begin(), costs.end()) - costs.begin();
            failure = TooMuchToLoad(m_strPath, listed[static_cast<size_t>(most)].strColumnName);
            break;
        }
    }
    if (!failure.empty()) {
        // The failure may come from a step, an interruption or the bound. The guard tells whether
        // the run was cancelled, which Report does not log.
        Report(failure, select.guard->Cancelled());
        return false;
    }
    // Names and bindings are appended only on success, so a failed run leaves both lists as they
    // were.
    for (int j = 0; j < columns; ++j) {
        listed[j].nValueBytes = bytes[j];
        names.Add(listed[j].strColumnName);
        bindings.push_back(std::move(listed[j]));
    }
    rowCount = static_cast<int>(rows); // below MaxLoadBytes / StoreCost(0) rows
    return true;
}

bool CSQLiteDB::GetSQLiteData(const wxString& query, std::vector<ColumnBinding>& bindings,
                              RunControl* control)
{
    m_strFailure.clear();
    m_bCancelled = false;
    wxString failure;
    RunControl unwatched;
    RunControl& watch = control ? *control : unwatched;
    sqlite3* db = SelectConnection(query, failure);
    const SelectQuery select = db ? PrepareSelect(db, m_strPath, query, watch, failure) : SelectQuery();
    if (!select.run) {
        Report(failure);
        return false;
    }
    sqlite3_stmt* s = select.run.get();
    const int columns = sqlite3_column_count(select.described.get());

    // The bindings each result column feeds, matched once rather than per row.
    struct Target {
        CMemoryPool* pool;
        bool binary;
    };
    // One result column may feed several bindings; an unmatched column feeds none.
    std::vector<std::vector<Target>> targets(columns);
    for (int j = 0; j < columns; ++j) {
        const wxString name = FromSQLite(sqlite3_column_name(select.described.get(), j)).Upper();
        for (ColumnBinding& binding : bindings)
            if (binding.bSelected && binding.pPool && binding.nColumnIndex == j &&
                binding.strColumnName.Upper() == name)
                targets[j].push_back(
                    {binding.pPool.get(), dynamic_cast<CBlobMemoryPool*>(binding.pPool.get()) != nullptr});
    }
    // The file may have changed since the counting run: the load holds to the same bound.
    std::vector<std::uint64_t> costs(columns, 0);
    std::uint64_t total = 0;
    std::string scratch;
    // The bound's failure ends the loop here, after the two breaks below.
    while (failure.empty() && NextRowNamingLongValues(select, m_strPath, failure)) {
        watch.CountRow();
        for (int j = 0; j < columns; ++j) {
            const int column = select.RunColumn(j);
            // Taken once: a read for one store may convert the value that the next store reads.
            const int valueClass = sqlite3_column_type(s, column);
            for (const Target& target : targets[j]) {
                const StoredValue value = ValueToStore(s, column, valueClass, target.binary, scratch);
                costs[j] += StoreCost(value.length);
                total += StoreCost(value.length);
                // The bound is tested before Append, so the value that would cross it is not
                // stored.
                if (total > MaxLoadBytes) {
                    const auto most = std::max_element(costs.begin(), costs.end()) - costs.begin();
                    // The column is named from the described statement, by the index of the
                    // largest cost.
                    failure = TooMuchToLoad(m_strPath, FromSQLite(sqlite3_column_name(
                                                           select.described.get(), static_cast<int>(most))));
                    break;
                }
                target.pool->Append(value.data, value.length);
            }
            if (!failure.empty())
                break;
        }
    }
    // Rows read before a failing step are no load: the caller drops the stores.
    if (!failure.empty()) {
        Report(failure, select.guard->Cancelled());
        return false;
    }
    return true;
}

// Nothing is opened here: the first operation opens the file.
CSQLiteDB::CSQLiteDB(const wxString& path) : m_strPath(path) {}

// The connection is closed before the files beside the database are looked after.
CSQLiteDB::~CSQLiteDB()
{
    // A null connection, when no operation ever opened one, makes sqlite3_close do nothing.
    sqlite3_close(m_db);
    m_sideFiles.reset();
}

sqlite3* CSQLiteDB::Connection(wxString& error)
{
    // The file is checked on every call, even while a connection is open.
    error = CheckFile(m_strPath);
    if (!error.empty())
        return nullptr;
    // A file put in the path's place since the last operation is another file: opened anew.
    struct stat status;
    // A failing stat, a different device or a different inode means another file, or none, now
    // stands at the path.
    if (m_db && (stat(m_strPath.fn_str(), &status) != 0 || status.st_dev != m_fileDevice ||
                 status.st_ino != m_fileNode)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        // What the reading made beside the old file is looked after now; the new file is another.
        m_sideFiles.reset();
    }
    if (m_db)
        return m_db;
    // The side files are set up before Open, for the file about to be opened.
    if (!m_sideFiles)
        m_sideFiles = std::make_unique<SQLiteSideFiles>(SideFileBase(m_strPath));
    Database opened = Open(m_strPath, error);
    if (!opened)
        return nullptr;
    // The identity is taken after Open, from what now stands at the path. If the file is gone,
    // `opened` closes the connection on return.
    if (stat(m_strPath.fn_str(), &status) != 0) {
        error = wxString::Format(wxT("Cannot open SQLite database: \"%s\" does not exist."), m_strPath);
        return nullptr;
    }
    m_fileDevice = status.st_dev;
    m_fileNode = status.st_ino;
    // The connection is now owned by the object and closed by the destructor or on replacement.
    m_db = opened.release();
    return m_db;
}

sqlite3* CSQLiteDB::SelectConnection(const wxString& query, wxString& failure)
{
    if (!IsSelectQuery(query)) {
        failure = wxT("Only a SELECT query can be run on an SQLite database.");
        return nullptr;
    }
    return Connection(failure);
}

void CSQLiteDB::Report(const wxString& failure, bool cancelled)
{
    m_strFailure = failure;
    m_bCancelled = cancelled;
    // A cancelled failure is kept for LastFailure but never logged.
    if (!cancelled)
        wxLogError(wxT("%s"), failure);
}
