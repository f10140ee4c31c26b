#pragma once

#include <memory>
#include <sql.h>

// A statement handle freed when it goes out of scope.
struct FreeOdbcStatement {
    void operator()(void* statement) const { SQLFreeHandle(SQL_HANDLE_STMT, statement); }
};
using OdbcStatement = std::unique_ptr<void, FreeOdbcStatement>;

// A new statement on the connection; null when the driver gives none (or there is no connection).
inline OdbcStatement AllocateOdbcStatement(SQLHDBC dbc)
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!dbc || SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement) != SQL_SUCCESS)
        return OdbcStatement();
    return OdbcStatement(statement);
}
