#pragma once

#include <wx/string.h>

// A read-only reading of an SQLite file in write-ahead-log mode makes its "-wal" and "-shm" files beside
// it when they are not there, and cannot remove them when it ends (only a connection that may write
// does). Made before the reading opens the file and ended after it has closed it, this removes them
// again when the reading made them: through a connection that may write, whose close removes them only
// where no other program has the file open and the log is empty, so that nothing is lost or changed.
class SQLiteSideFiles
{
  public:
    // `path` names the database file itself, through no symbolic link: SQLite names the files beside it
    // after that file.
    explicit SQLiteSideFiles(const wxString& path);
    ~SQLiteSideFiles();
    SQLiteSideFiles(const SQLiteSideFiles&) = delete;
    SQLiteSideFiles& operator=(const SQLiteSideFiles&) = delete;

  private:
    wxString m_strPath;
    bool m_bMadeByReading = false; // a WAL-mode file without its "-wal" and "-shm" before the reading
};
