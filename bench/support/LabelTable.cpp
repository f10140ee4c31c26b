/*
 * Builds the SQLite "labels" table for the output benchmarks and reads it back through CSQLiteDB.
 * MakeLabelTable writes the rows with raw sqlite3 calls. LoadLabelColumns describes every column,
 * gives each one a string store and then reads the data into those stores. ColumnStores copies one
 * loaded store, so it expects bindings that LoadLabelColumns has filled.
 */
#include "support/LabelTable.h"

#include <memory>
#include <sqlite3.h>
#include <wx/arrstr.h>

#include "data/sqlite/CSQLiteDB.h"
#include "data/stores/CStringMemoryPool.h"

void MakeLabelTable(const std::string& path, int records)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // BEGIN runs with the CREATE so that every insert below falls into one transaction, which is
    // committed after the loop. Without it, SQLite would commit each step on its own.
    sqlite3_exec(db, "CREATE TABLE labels (id INTEGER, code TEXT, name TEXT); BEGIN;", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO labels VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (int k = 0; k < records; ++k) {
        const std::string code = "QS-" + std::to_string(100000 + k);
        const std::string name = "Item " + std::to_string(k) + " of the spring batch";
        sqlite3_bind_int(insert, 1, k);
        // SQLITE_TRANSIENT makes SQLite copy the text, because code and name are destroyed at the
        // end of each pass.
        sqlite3_bind_text(insert, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // Resetting lets the one prepared statement take the next row's bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void LoadLabelColumns(const std::string& path, std::vector<ColumnBinding>& bindings)
{
    CSQLiteDB source(wxString::FromUTF8(path));
    const wxString query = wxT("SELECT * FROM labels");
    wxArrayString names;
    int rows = 0;
    source.GetSQLiteColumnNames(query, names, bindings, rows);
    for (ColumnBinding& binding : bindings) {
        binding.bSelected = true;
        // Each store is sized from the row count the describe step returned: 48 per row plus one,
        // so 1000 rows give 48001, with rows as the second argument.
        binding.pPool = std::make_unique<CStringMemoryPool>(48 * rows + 1, rows);
    }
    source.GetSQLiteData(query, bindings);
}

DataBoundStores ColumnStores(const std::vector<ColumnBinding>& bindings, const wxString& column)
{
    DataBoundStores stores;
    // Every binding with an exactly matching name adds a copy, so a duplicated name gives several
    // stores and an unknown name gives none. The static_cast relies on the pools being
    // CStringMemoryPool, as LoadLabelColumns creates them.
    for (const ColumnBinding& binding : bindings)
        if (binding.strColumnName == column)
            stores.push_back(
                std::make_unique<CStringMemoryPool>(*static_cast<CStringMemoryPool*>(binding.pPool.get())));
    return stores;
}
