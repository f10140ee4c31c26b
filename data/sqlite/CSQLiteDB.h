#pragma once

#include <memory>
#include <sys/types.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"
#include "data/sqlite/SQLiteSideFiles.h"

struct sqlite3;
class RunControl;

// An SQLite database file read for the database wizard, read-only. The first operation opens the file
// and the object keeps it open until it is destroyed, so that SQLite reads its schema once, and again
// only when another program changes it (a file with many tables takes a while); a file put in the path's
// place is opened anew. Each operation checks the file first. Files beside it that SQLite would read
// (journal, write-ahead log, shared memory) must be regular files; a journal left to roll back is named.
// A file another program keeps locked is waited for a few seconds, then reported as in use. A file cut
// short or damaged is refused before any record is loaded; one value may be at most 64 MB long and the
// values of one query may take at most 512 MB, each with its offset, computed or stored; no row takes
// more while SQLite computes it. Each operation counts its rows in a RunControl when given one, whose
// stop interrupts it. The object is made, used and destroyed by one thread. Failures go to the log at
// error level; text crosses to and from SQLite as UTF-8.
class CSQLiteDB
{
  public:
    explicit CSQLiteDB(const wxString& path);
    ~CSQLiteDB();
    CSQLiteDB(const CSQLiteDB&) = delete;
    CSQLiteDB& operator=(const CSQLiteDB&) = delete;

    // Appends the names of the user tables (the list is not emptied first). False when the file cannot
    // be opened or read; the names found until then stay in the list.
    bool GetTables(wxArrayString& tables, RunControl* control = nullptr);
    // Describes the result columns of a SELECT query: appends each name to `names` and one unselected
    // binding without store per column to `bindings`, and counts the rows. A query that is not a SELECT
    // is refused (false, nothing run).
    bool GetSQLiteColumnNames(const wxString& query, wxArrayString& names,
                              std::vector<ColumnBinding>& bindings, int& rowCount,
                              RunControl* control = nullptr);
    // Runs a SELECT query and appends every row's values to the stores of the selected bindings whose
    // index and name (letter case ignored) match a result column. A text store takes each value by its
    // own storage class: an integer in decimal, a float with two decimals, a text or blob as stored, a
    // NULL as empty text; a binary store takes the value's bytes.
    bool GetSQLiteData(const wxString& query, std::vector<ColumnBinding>& bindings,
                       RunControl* control = nullptr);

    const wxString& Path() const { return m_strPath; }

    // The ColumnType of a declared column type ("UNKNOWN" when SQLite reports none).
    static int ColumnTypeOfDeclared(const wxString& declaredType);

    // Why the last operation failed, naming the file and the cause (missing, not a file, in use by
    // another program, cut short, damaged, a value or a load too large); empty when it succeeded.
    const wxString& LastFailure() const { return m_strFailure; }
    // True when the last operation ended because its run was stopped; nothing was logged then.
    bool Cancelled() const { return m_bCancelled; }

  private:
    // The open file, opened on first use; null with the reason in `error` when it cannot be read.
    sqlite3* Connection(wxString& error);
    // The open file for a typed query that passes the SELECT test; null with the reason in `failure`
    // otherwise.
    sqlite3* SelectConnection(const wxString& query, wxString& failure);
    // Keeps the failure for LastFailure and logs it as an error, unless the user cancelled the run.
    void Report(const wxString& failure, bool cancelled = false);

    wxString m_strPath;
    wxString m_strFailure;
    bool m_bCancelled = false;
    std::unique_ptr<SQLiteSideFiles> m_sideFiles; // what the reading made beside the file, removed last
    sqlite3* m_db = nullptr;
    dev_t m_fileDevice = 0; // the file the connection reads, to tell it from one put in its place
    ino_t m_fileNode = 0;
};
