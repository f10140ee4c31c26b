/*
 * Runs each wizard operation as a closure on the source's worker thread, dispatching on the
 * database type. Access files are opened per call, while the SQLite and server connections are
 * kept in Held between calls. Each closure captures the shared Held and a shared result block
 * rather than the caller's variables, so a run that is given up and ends later writes only into
 * memory it keeps alive. The caller's outputs are filled from that block only when the run
 * finished; otherwise Answer replaces the operation's answer.
 */
#include "data/wizard/WizardSource.h"

#include <functional>

#include "data/DatabaseType.h"
#include "data/access/CAccessDB.h"
#include "data/odbc/CRelationalDB.h"
#include "data/odbc/CSQLServer.h"
#include "data/sqlite/CSQLiteDB.h"
#include "data/worker/RunControl.h"

// The source itself, kept from one operation to the next where its type keeps it open (SQLite and the
// servers; an Access file is opened for each operation). Made, used and destroyed on the worker's thread.
struct WizardSource::Held {
    // The type decides which source pointer below is used; a file source leaves `settings`
    // default, and a server source leaves `path` empty.
    int type;
    wxString path;
    ConnectionSettings settings;
    std::unique_ptr<CSQLiteDB> sqlite;
    std::unique_ptr<CRelationalDB> relational;
    std::unique_ptr<CSQLServer> sqlServer;

    bool IsSQLite() const { return type == DB_SQLITE; }

    // The SQLite file, opened by its first operation and kept open after it.
    CSQLiteDB& SQLite()
    {
        // Made lazily, so the first operation on a SQLite source opens the file on the worker's
        // thread, not in the constructor.
        if (!sqlite)
            sqlite = std::make_unique<CSQLiteDB>(path);
        return *sqlite;
    }

    OdbcServerSource* Server() const
    {
        // The SQL Server connection wins when both exist; null for file types, so operations find
        // no server and the answer stays unsucceeded.
        return sqlServer ? static_cast<OdbcServerSource*>(sqlServer.get()) : relational.get();
    }

    void Close()
    {
        // Each reset destroys a connection; this runs through the closing task the destructor
        // hands to the worker.
        sqlite.reset();
        relational.reset();
        sqlServer.reset();
    }
};

namespace
{
// Opens the Access file for one operation (the source keeps no Access file open) and runs `use` on it.
void OnAccessFile(const wxString& path, RunControl& control, SourceAnswer& answer,
                  const std::function<bool(CAccessDB&)>& use)
{
    CAccessDB db(path);
    // `use` runs only when the file opened; the failure is read from the file in either case, and
    // the file object is destroyed when this returns.
    answer.notOpened = !db.Connect(&control);
    answer.succeeded = !answer.notOpened && use(db);
    answer.failure = db.LastFailure();
}

// The answer of a run that did not finish, or of one that did with what the operation kept.
SourceAnswer Answer(SourceWorker::RunEnd end, const SourceAnswer& kept)
{
    if (end == SourceWorker::RunEnd::Finished)
        return kept;
    // A cancelled or given-up run reports only its end, with succeeded false, dropping whatever
    // the operation wrote into its answer.
    SourceAnswer answer;
    answer.end = end;
    return answer;
}
} // namespace

WizardSource::WizardSource(int databaseType, const wxString& path)
    : m_nDatabaseType(databaseType), m_strPath(path), m_held(std::make_shared<Held>())
{
    m_held->type = databaseType;
    m_held->path = path;
}

WizardSource::WizardSource(int databaseType, const ConnectionSettings& settings)
    : m_nDatabaseType(databaseType), m_held(std::make_shared<Held>())
{
    m_held->type = databaseType;
    m_held->settings = settings;
}

WizardSource::~WizardSource()
{
    // The closing task holds its own reference to Held, so the connections outlive this object
    // until the worker runs that task.
    m_worker.SetClosing([held = m_held] { held->Close(); });
    m_held.reset();
}

SourceAnswer WizardSource::Connect(wxArrayString& tables, LoadProgress* progress)
{
    struct Result {
        SourceAnswer answer;
        wxArrayString tables;
    };
    // The result lives on the heap, shared with the closure, because a given-up run may still
    // write into it after this method returned.
    auto result = std::make_shared<Result>();
    const SourceWorker::RunEnd end = m_worker.Run(
        [held = m_held, result](RunControl& control) {
            SourceAnswer& answer = result->answer;
            const ConnectionSettings& s = held->settings;
            const bool fromFields = s.strDataSource.empty();
            switch (held->type) {
            case DB_ACCESS:
                OnAccessFile(held->path, control, answer, [&result](CAccessDB& db) {
                    db.GetTableNames(result->tables);
                    return db.LastFailure().empty();
                });
                break;
            case DB_SQLITE:
                answer.succeeded = held->SQLite().GetTables(result->tables, &control);
                answer.failure = held->SQLite().LastFailure();
                break;
            case DB_SQLSERVER:
                // For the servers the constructor itself connects; the check after the switch
                // reads the outcome from the object.
                held->sqlServer = fromFields
                                      ? std::make_unique<CSQLServer>(s.strHost, s.strPort, s.strDatabase,
                                                                     s.strUser, s.strPassword, &control)
                                      : std::make_unique<CSQLServer>(s.strDataSource, &control);
                break;
            default:
                held->relational =
                    fromFields
                        ? std::make_unique<CRelationalDB>(s.strHost, s.strPort, s.strDatabase, s.strUser,
                                                          s.strPassword, held->type, &control)
                        : std::make_unique<CRelationalDB>(s.strDataSource, held->type, &control);
                held->relational->m_nDatabaseType = held->type;
                break;
            }
            // Only server types reach this, since file types never set either server pointer;
            // success means a connection handle was obtained, and the tables are copied from the
            // server object.
            if (const OdbcServerSource* server = held->Server()) {
                answer.succeeded = server->m_hDbc != SQL_NULL_HDBC;
                answer.failure = server->m_strFailure;
                result->tables = server->m_tableNames;
            }
            // A file is chosen for its tables: one with none is told, whatever its type.
            if (IsFileDatabase(held->type) && answer.succeeded && result->tables.empty()) {
                answer.succeeded = false;
                answer.failure = wxString::Format(wxT("\"%s\" holds no table."), held->path);
            }
        },
        progress);
    // Tables reach the caller only after a finished run; otherwise `tables` keeps what it held.
    if (end == SourceWorker::RunEnd::Finished)
        tables = result->tables;
    return Answer(end, result->answer);
}

SourceAnswer WizardSource::ListColumns(const wxString& query, wxArrayString& names,
                                       std::vector<ColumnBinding>& bindings, int& rowCount,
                                       LoadProgress* progress)
{
    struct Result {
        SourceAnswer answer;
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        int rowCount = 0;
    };
    auto result = std::make_shared<Result>();
    const SourceWorker::RunEnd end = m_worker.Run(
        [held = m_held, result, query](RunControl& control) {
            SourceAnswer& answer = result->answer;
            // The same dispatch as Connect, but a server must already be connected: with no server
            // object, the answer stays unsucceeded.
            if (held->type == DB_ACCESS) {
                OnAccessFile(held->path, control, answer, [&](CAccessDB& db) {
                    return db.GetColumnNames(query, result->names, result->bindings, result->rowCount,
                                             &control);
                });
            } else if (held->IsSQLite()) {
                answer.succeeded = held->SQLite().GetSQLiteColumnNames(query, result->names, result->bindings,
                                                                       result->rowCount, &control);
                answer.failure = held->SQLite().LastFailure();
            } else if (OdbcServerSource* server = held->Server()) {
                answer.succeeded = server->GetColumnNames(query, result->names, result->bindings,
                                                          result->rowCount, &control);
                answer.failure = server->m_strFailure;
            }
        },
        progress);
    if (end == SourceWorker::RunEnd::Finished) {
        // Names and bindings are appended to what the caller passed, not replacing it, and the
        // bindings are moved out of the result.
        for (const wxString& name : result->names)
            names.Add(name);
        for (ColumnBinding& binding : result->bindings)
            bindings.push_back(std::move(binding));
        rowCount = result->rowCount;
    }
    return Answer(end, result->answer);
}

SourceAnswer WizardSource::Load(const wxString& query, std::vector<ColumnBinding>& bindings,
                                LoadProgress* progress)
{
    struct Result {
        SourceAnswer answer;
        std::vector<ColumnBinding> bindings;
    };
    auto result = std::make_shared<Result>();
    // The caller's bindings and their stores move into the shared result, so the worker fills them
    // while the window holds none.
    result->bindings = std::move(bindings);
    bindings.clear();
    const SourceWorker::RunEnd end = m_worker.Run(
        [held = m_held, result, query](RunControl& control) {
            SourceAnswer& answer = result->answer;
            if (held->type == DB_ACCESS) {
                OnAccessFile(held->path, control, answer,
                             [&](CAccessDB& db) { return db.GetDBData(query, result->bindings, &control); });
            } else if (held->IsSQLite()) {
                answer.succeeded = held->SQLite().GetSQLiteData(query, result->bindings, &control);
                answer.failure = held->SQLite().LastFailure();
            } else if (OdbcServerSource* server = held->Server()) {
                answer.succeeded = server->GetDBData(query, result->bindings, &control);
                answer.failure = server->m_strFailure;
            }
        },
        progress);
    // Only a finished load gives the bindings back; otherwise they and their stores are freed with
    // the result when its last holder releases it.
    if (end == SourceWorker::RunEnd::Finished)
        bindings = std::move(result->bindings);
    return Answer(end, result->answer);
}
