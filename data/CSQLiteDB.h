#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"

class LoadProgress;

// An SQLite database file read for the database wizard. Each operation opens the file read-only, runs one
// statement and closes it again; between operations the object holds the path, the progress it reports to
// and how the last operation ended, no connection. A file another program keeps locked is waited for a few
// seconds, then reported as in use. A file cut short or damaged is refused before any record is loaded; one
// value may be at most 64 MB long and the values of one query may take at most 512 MB, each with its
// offset, computed or stored; no row takes more while SQLite computes it. Failures go to the log at error
// level; text crosses to and from SQLite as UTF-8.
class CSQLiteDB
{
  public:
    // `progress`, when given, hears the rows read while a query is counted or loaded, and may stop it.
    explicit CSQLiteDB(const wxString& path, LoadProgress* progress = nullptr)
        : m_strPath(path), m_pProgress(progress)
    {
    }

    // Appends the names of the user tables (the list is not emptied first). False when the file cannot
    // be opened or read; the names found until then stay in the list.
    bool GetTables(wxArrayString& tables);
    // Describes the result columns of a SELECT query: appends each name to `names` and one unselected
    // binding without store per column to `bindings`, and counts the rows. A query that is not a SELECT
    // is refused (false, nothing run).
    bool GetSQLiteColumnNames(const wxString& query, wxArrayString& names,
                              std::vector<ColumnBinding>& bindings, int& rowCount);
    // Runs a SELECT query and appends every row's values to the stores of the selected bindings whose
    // index and name (letter case ignored) match a result column. A text store takes each value by its
    // own storage class: an integer in decimal, a float with two decimals, a text or blob as stored, a
    // NULL as empty text; a binary store takes the value's bytes.
    bool GetSQLiteData(const wxString& query, std::vector<ColumnBinding>& bindings);

    // The ColumnType of a declared column type ("UNKNOWN" when SQLite reports none).
    static int ColumnTypeOfDeclared(const wxString& declaredType);

    // Why the last operation failed, naming the file and the cause (missing, not a file, in use by
    // another program, cut short, damaged, a value or a load too large); empty while none failed.
    const wxString& LastFailure() const { return m_strFailure; }
    // True when the last operation ended because the progress stopped it; nothing was logged then.
    bool Cancelled() const { return m_bCancelled; }

  private:
    // Keeps the failure for LastFailure and logs it as an error, unless the user cancelled the run.
    void Report(const wxString& failure, bool cancelled = false);

    wxString m_strPath;
    LoadProgress* m_pProgress;
    wxString m_strFailure;
    bool m_bCancelled = false;
};
