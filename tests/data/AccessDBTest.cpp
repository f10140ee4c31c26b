/*
 * Tests the Access database reader against fixture files. Most tests copy a fixture to a temporary
 * file, connect, then list its tables or read a query into text stores through the fixture's Load
 * helper. Load asks GetColumnNames for the columns and the row count, then gives every binding a
 * store before GetDBData fills them, so those two calls must run in that order. Other tests cover
 * folder names with unusual characters, an empty file, a refused non-SELECT query and a missing
 * file.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "DataTestSupport.h"
#include "data/DatabaseType.h"
#include "data/access/CAccessDB.h"
#include "data/stores/CStringMemoryPool.h"
#include "support/PdfRender.h"

namespace
{
// A fixture copied to a temporary file for one test, and removed after it.
class AccessDBTest : public testing::Test
{
  protected:
    void TearDown() override
    {
        // m_path stays empty in a test that never calls Copy, so nothing is removed for it.
        if (!m_path.empty())
            wxRemoveFile(m_path);
    }
    wxString Copy(const char* fixture)
    {
        // Prepend turns the extension "accdb" into ".accdb", so the temporary copy keeps the
        // fixture's file type.
        m_path = wxString::FromUTF8(TemporaryPath(wxFileName(fixture).GetExt().Prepend(".").ToStdString()));
        EXPECT_TRUE(wxCopyFile(wxString(QUILLON_FIXTURES_DIR "/access/") + fixture, m_path));
        return m_path;
    }
    // Selects every described column with a text store and loads the query.
    static std::vector<ColumnBinding> Load(CAccessDB& db, const wxString& query, int& rows)
    {
        wxArrayString names;
        std::vector<ColumnBinding> bindings;
        EXPECT_TRUE(db.GetColumnNames(query, names, bindings, rows));
        // Each binding is selected and given a store sized from the `rows` that GetColumnNames
        // reported; GetDBData then fills the selected bindings.
        for (ColumnBinding& b : bindings) {
            b.bSelected = true;
            b.pPool = std::make_unique<CStringMemoryPool>(1 << 20, rows, UINT64_MAX);
        }
        EXPECT_TRUE(db.GetDBData(query, bindings));
        return bindings;
    }
    wxString m_path;
};

TEST_F(AccessDBTest, ListsAndLoadsATableWithASpaceInItsName)
{
    CAccessDB db(Copy("assets.accdb"));
    ASSERT_TRUE(db.Connect());
    wxArrayString tables;
    db.GetTableNames(tables);
    // The user's one table: no system table, saved query or hidden object of Access.
    EXPECT_EQ(wxJoin(tables, '|'), wxT("Asset Items"));
    int rows = 0;
    const std::vector<ColumnBinding> bindings =
        Load(db, wxT("SELECT * FROM ") + QuoteTableName(DB_ACCESS, wxT("Asset Items")), rows);
    // The fixture's one table holds 65 rows in 13 columns.
    EXPECT_EQ(rows, 65);
    ASSERT_EQ(bindings.size(), 13u);
    EXPECT_EQ(bindings[0].strColumnName, wxT("Asset No"));
    for (size_t i = 0; i < bindings.size(); ++i) {
        EXPECT_EQ(bindings[i].nColumnIndex, static_cast<int>(i));
        // Every column is described as COLUMN_INTEGER, yet its store hands back text, as the
        // checks of "30050" and "30051" below show.
        EXPECT_EQ(bindings[i].nColumnType, COLUMN_INTEGER);
        EXPECT_EQ(bindings[i].pPool->GetValueCount(), 65u);
    }
    const wxArrayString first = bindings[0].pPool->GetStrings(0, 2);
    EXPECT_EQ(first[0], wxT("30050"));
    EXPECT_EQ(first[1], wxT("30051"));
}

// A folder name may hold what a connection string gives a meaning, or letters outside ASCII: the file
// in it loads all the same.
TEST_F(AccessDBTest, AFileLoadsWhateverItsPathHolds)
{
    for (const char* folder : {"a;b=c", "{x}", "Ærø 北京"}) {
        SCOPED_TRACE(folder);
        // Each folder gets its own fresh temporary parent, and the whole parent is removed at the
        // end of its round.
        const std::string parent = TemporaryPath("");
        const std::string path = parent + "/" + folder + "/assets.accdb";
        ASSERT_TRUE(std::filesystem::create_directories(parent + "/" + folder));
        std::filesystem::copy_file(QUILLON_FIXTURES_DIR "/access/assets.accdb", path);
        {
            // The inner block ends, destroying the connection and the log collector, before
            // remove_all deletes the folder that holds the file.
            LogCollector log;
            CAccessDB db(wxString::FromUTF8(path));
            ASSERT_TRUE(db.Connect()) << db.LastFailure();
            int rows = 0;
            const std::vector<ColumnBinding> bindings = Load(db, wxT("SELECT * FROM [Asset Items]"), rows);
            EXPECT_EQ(rows, 65);
        }
        std::filesystem::remove_all(parent);
    }
}

TEST_F(AccessDBTest, NumericColumnsLoadAsText)
{
    CAccessDB db(Copy("numeric-2003.mdb"));
    ASSERT_TRUE(db.Connect());
    int rows = 0;
    const std::vector<ColumnBinding> bindings = Load(db, wxT("SELECT * FROM [test]"), rows);
    ASSERT_EQ(bindings.size(), 7u);
    EXPECT_GT(rows, 0);
    for (const ColumnBinding& b : bindings)
        EXPECT_EQ(b.pPool->GetValueCount(), static_cast<std::uint64_t>(rows)) << b.strColumnName;
}

TEST_F(AccessDBTest, EmptyFileListsNoTables)
{
    CAccessDB db(Copy("empty-2000.mdb"));
    ASSERT_TRUE(db.Connect());
    wxArrayString tables;
    // A stale entry checks that GetTableNames clears the list rather than adding to it.
    tables.Add(wxT("stale"));
    db.GetTableNames(tables);
    EXPECT_TRUE(tables.empty());
}

TEST_F(AccessDBTest, RefusesAQueryThatIsNotASelect)
{
    CAccessDB db(Copy("numeric-2003.mdb"));
    ASSERT_TRUE(db.Connect());
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    // rows starts at 5 so the check below shows that a refused query resets it to 0.
    int rows = 5;
    EXPECT_FALSE(db.GetColumnNames(wxT("DELETE FROM [test]"), names, bindings, rows));
    EXPECT_EQ(rows, 0);
    // GetDBData refuses a DROP as well, with the bindings still empty.
    EXPECT_FALSE(db.GetDBData(wxT("DROP TABLE [test]"), bindings));
}

TEST_F(AccessDBTest, MissingFileDoesNotConnectAndIsNamed)
{
    CAccessDB db(wxT("/nonexistent/folder/none.mdb"));
    LogCollector log;
    EXPECT_FALSE(db.Connect());
    EXPECT_TRUE(log.Holds(
        wxLOG_Error, wxT("Cannot open Access database: \"/nonexistent/folder/none.mdb\" does not exist.")));
    int rows = 0;
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    // After a failed Connect, reading columns fails too.
    EXPECT_FALSE(db.GetColumnNames(wxT("SELECT * FROM [test]"), names, bindings, rows));
}
} // namespace
