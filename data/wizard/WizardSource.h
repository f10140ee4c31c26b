#pragma once

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"
#include "data/odbc/ConnectionSettings.h"
#include "data/worker/SourceWorker.h"

class LoadProgress;

// What one operation on a WizardSource gave.
struct SourceAnswer {
    SourceWorker::RunEnd end = SourceWorker::RunEnd::Finished;
    bool succeeded = false; // it finished and the source did what was asked
    wxString failure;       // the source's cause when it did not (the file or server named)
    bool notOpened = false; // an Access file could not be opened for this operation
};

// The data source the database wizard works with, whatever its type (Access or SQLite file, MySQL,
// PostgreSQL or SQL Server), on a SourceWorker of its own: the source is made, used and closed on that
// thread, and the window's thread hands it each operation (connect, table list, count, load) with the
// user's progress, which may stop it (see SourceWorker for who owns what). An operation the user stopped
// ends as cancelled; one that did not answer is given up, after which the object runs nothing more and
// is to be dropped. Results reach the caller only when an operation finished: a load fills stores of its
// own, handed back then.
class WizardSource
{
  public:
    // A file source (Access or SQLite) on the path.
    WizardSource(int databaseType, const wxString& path);
    // A server source: from the settings, or from `settings.strDataSource` when it is not empty.
    WizardSource(int databaseType, const ConnectionSettings& settings);
    // Closes the source on its thread (later, when an operation was given up).
    ~WizardSource();
    WizardSource(const WizardSource&) = delete;
    WizardSource& operator=(const WizardSource&) = delete;

    int Type() const { return m_nDatabaseType; }
    const wxString& Path() const { return m_strPath; }
    bool GivenUp() const { return m_worker.GivenUp(); }
    // What the user is told when an operation ended as GivenUp.
    wxString GivenUpMessage() const { return m_worker.GivenUpMessage(); }

    // Opens the file or connects to the server, and lists its tables into `tables` (the Access system
    // tables left out). A file must hold a table to succeed.
    SourceAnswer Connect(wxArrayString& tables, LoadProgress* progress);
    // Runs the query and lists its result columns into `names` and new bindings appended to `bindings`,
    // and counts its rows.
    SourceAnswer ListColumns(const wxString& query, wxArrayString& names,
                             std::vector<ColumnBinding>& bindings, int& rowCount, LoadProgress* progress);
    // Loads the query's rows into the stores of the selected bindings. The bindings go to the operation,
    // which fills them on the source's thread; they come back filled when it finished, and are dropped
    // with their stores otherwise.
    SourceAnswer Load(const wxString& query, std::vector<ColumnBinding>& bindings, LoadProgress* progress);

  private:
    struct Held;

    int m_nDatabaseType;
    wxString m_strPath;
    SourceWorker m_worker;
    std::shared_ptr<Held> m_held; // touched on the worker's thread only
};
