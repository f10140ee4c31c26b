#pragma once

#include <sql.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"

class LoadProgress;

// A Microsoft Access file (.mdb, .accdb) read through ODBC with the "MDBTools" driver, made for one
// operation of the wizard. Every column is typed COLUMN_INTEGER and every value read whole as the
// driver's text, however long. ODBC diagnostics go to the standard error stream as "ODBC Error [state]:
// message".
class CAccessDB
{
  public:
    explicit CAccessDB(const wxString& path) : m_strPath(path) {}
    ~CAccessDB();
    CAccessDB(const CAccessDB&) = delete;
    CAccessDB& operator=(const CAccessDB&) = delete;

    bool Connect();
    // Replaces the list with the user tables, leaving out those whose names begin with "MSys"; without a
    // connection the list is left as it was.
    void GetTableNames(wxArrayString& tables);
    // Empties the names and the bindings, then describes the result columns of a SELECT query and counts
    // its rows.
    bool GetColumnNames(const wxString& query, wxArrayString& names, std::vector<ColumnBinding>& bindings,
                        int& rowCount, LoadProgress* progress = nullptr);
    bool GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings,
                   LoadProgress* progress = nullptr);
    void PrintODBCError(SQLHANDLE handle, SQLSMALLINT handleType) const;

  private:
    wxString m_strPath;
    SQLHENV m_hEnv = SQL_NULL_HENV;
    SQLHDBC m_hDbc = SQL_NULL_HDBC;
};
