#pragma once

// The test servers as the server tests meet them: their list, a connection to one, and a query loaded
// into stores of its columns.

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "ServerTestSupport.h"
#include "data/odbc/CRelationalDB.h"
#include "data/stores/CBlobMemoryPool.h"
#include "data/stores/CStringMemoryPool.h"

// The servers scripts/test-servers.sh starts, MariaDB through both of its connection string forms.
inline const Server Servers[] = {
    {"PostgreSQL", DB_POSTGRESQL, "QUILLON_TEST_PG_PORT"},
    {"MariaDB (UID and PWD)", DB_MYSQL_UID, "QUILLON_TEST_MARIADB_PORT"},
    {"MariaDB (USER and PASSWORD)", DB_MYSQL, "QUILLON_TEST_MARIADB_PORT"},
};

inline std::unique_ptr<CRelationalDB> Open(const Server& s, const wxString& password,
                                           const wxString& port = wxString())
{
    return std::make_unique<CRelationalDB>(wxT("127.0.0.1"), port.empty() ? Env(s.portVariable) : port,
                                           Env("QUILLON_TEST_DB_NAME"), Env("QUILLON_TEST_DB_USER"), password,
                                           s.type);
}

// Selects every column with a store of its type and loads the query.
inline std::vector<ColumnBinding> Load(CRelationalDB& db, const wxString& query, int& rows)
{
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    EXPECT_TRUE(db.GetColumnNames(query, names, bindings, rows));
    for (ColumnBinding& b : bindings) {
        b.bSelected = true;
        if (b.nColumnType == COLUMN_BINARY)
            b.pPool = std::make_unique<CBlobMemoryPool>(1 << 16, rows, UINT64_MAX);
        else
            b.pPool = std::make_unique<CStringMemoryPool>(1 << 16, rows, UINT64_MAX);
    }
    EXPECT_TRUE(db.GetDBData(query, bindings));
    return bindings;
}
