#include "data/sqlite/SQLiteSideFiles.h"

#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>

namespace
{
bool Exists(const wxString& path, struct stat& status)
{
    return stat(path.fn_str(), &status) == 0;
}

// Bytes 18 and 19 of the header, the read and write versions, are 2 in write-ahead-log mode.
bool InWalMode(const wxString& path)
{
    unsigned char header[20] = {0};
    std::ifstream file(path.fn_str(), std::ios::binary);
    return file.read(reinterpret_cast<char*>(header), sizeof header) && header[18] == 2 && header[19] == 2;
}
} // namespace

SQLiteSideFiles::SQLiteSideFiles(const wxString& path) : m_strPath(path)
{
    struct stat status;
    m_bMadeByReading = Exists(path, status) && S_ISREG(status.st_mode) &&
                       !Exists(path + wxT("-wal"), status) && !Exists(path + wxT("-shm"), status) &&
                       InWalMode(path);
}

SQLiteSideFiles::~SQLiteSideFiles()
{
    struct stat wal, shm;
    if (!m_bMadeByReading || !Exists(m_strPath + wxT("-wal"), wal) || !Exists(m_strPath + wxT("-shm"), shm) ||
        !S_ISREG(wal.st_mode) || !S_ISREG(shm.st_mode) || wal.st_size != 0)
        return;
    // The log is empty: the close checkpoints nothing into the file. It removes the two files only when
    // it is the last connection to the file; a busy file is left to whoever uses it.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_strPath.utf8_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        // The file is still one from elsewhere, now open for writing: it gets the settings every opening of
        // it has (no query may change its internals, its schema calls nothing that is not harmless, no
        // tokenizer pointer, no library loaded) before its schema is read.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_exec(db, "PRAGMA schema_version;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
