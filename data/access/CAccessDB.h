#pragma once

#include <sql.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"

class RunControl;

// A Microsoft Access file (.mdb, .accdb) read through ODBC with the "MDBTools" driver, made for one
// operation of the wizard. Every column is typed COLUMN_INTEGER and every value read whole as the
// driver's text, up to MaxValueBytes (64 MB): a longer one is refused, and so is one as long as the
// driver cuts a text (16,383 bytes). ODBC diagnostics go to the standard error stream as "ODBC Error
// [state]: message". A file that is not a regular file, not an Access database, cut short or damaged is
// refused with its cause, never read in part: the driver reports a page it cannot read only on the
// standard error stream, which is heard while the driver is called, and a table whose records the driver
// reads do not match the count its definition keeps is refused naming it. One object at a time holds
// the driver, from its connection to its release. A RunControl given to an operation may stop it: the
// checker process is killed at once, a driver call ends only when it returns (MDBTools' ends none
// early).
class CAccessDB
{
  public:
    explicit CAccessDB(const wxString& path) : m_strPath(path) {}
    ~CAccessDB();
    CAccessDB(const CAccessDB&) = delete;
    CAccessDB& operator=(const CAccessDB&) = delete;

    // Checks the file and connects; false, with the cause logged and kept, when the file is refused.
    bool Connect(RunControl* control = nullptr);
    // Replaces the list with the user's tables, as the file's catalogue tells them (no system table, saved
    // query or hidden object); without a connection the list is left as it was.
    void GetTableNames(wxArrayString& tables);
    // Empties the names and the bindings, then describes the result columns of a SELECT query and counts
    // its rows.
    bool GetColumnNames(const wxString& query, wxArrayString& names, std::vector<ColumnBinding>& bindings,
                        int& rowCount, RunControl* control = nullptr);
    bool GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings,
                   RunControl* control = nullptr);
    void PrintODBCError(SQLHANDLE handle, SQLSMALLINT handleType) const;

    // Why the last operation failed, naming the file and the cause; empty when it succeeded.
    const wxString& LastFailure() const { return m_strFailure; }

  private:
    // Every table the driver lists, the system tables too; false (the cause kept) when the listing fails
    // or the driver reports a page it cannot read.
    bool ListAllTables(wxArrayString& tables);
    // Why the table the query reads cannot be read whole: the driver reads more or fewer records than
    // the table's own definition keeps (a page it skips or misreads); empty when it reads them all, or
    // when the query names no table of the catalogue.
    wxString TableNotWhole(const wxString& query, RunControl* control);
    // Takes the driver for this object (see DriverLock), waiting a moment for a given-up call that
    // holds it; false when it stays held, or the run was stopped.
    bool TakeDriver(RunControl* control);
    // Logs the failure as an error and keeps it for LastFailure.
    void Report(const wxString& failure);
    // Disconnects, gives the driver back and closes the file.
    void Release();

    wxString m_strPath;
    // The file the driver reads, opened here: the driver is given it as /proc/self/fd/N, since it reads
    // no path with a ";", a brace or a letter outside ASCII.
    int m_fileDescriptor = -1;
    SQLHENV m_hEnv = SQL_NULL_HENV;
    SQLHDBC m_hDbc = SQL_NULL_HDBC;
    bool m_bHoldsDriver = false;
    wxString m_strFailure;
};
