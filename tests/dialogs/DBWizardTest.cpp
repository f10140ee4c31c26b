#include <climits>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/logic/BindingUpdate.h"
#include "data/DataTestSupport.h"
#include "data/DatabaseType.h"
#include "data/ServerTestSupport.h"
#include "dialogs/DBWizardDlg.h"
#include "dialogs/DBWizardTestFixture.h"
#include "dialogs/LoadProgressDialog.h"
#include "objects/LayoutSettings.h"
#include "platform/Prompts.h"
#include "support/CpuTime.h"
#include "support/WindowPicture.h"

namespace
{
TEST_F(DBWizardTest, TypeChoiceShowsTheFieldsOfItsKind)
{
    EXPECT_EQ(dlg->GetTitle(), wxT("Database Connection Wizard"));
    EXPECT_TRUE(dlg->m_typeChoice->IsShown());
    EXPECT_FALSE(dlg->m_fileText->IsShown());
    EXPECT_FALSE(dlg->m_hostText->IsShown());
    EXPECT_FALSE(dlg->m_sqlText->IsShown());
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());
    Choose(DB_SQLITE);
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
    Choose(DB_NONE);
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());

    Choose(DB_POSTGRESQL);
    Click(dlg->m_nextButton);
    EXPECT_FALSE(dlg->m_typeChoice->IsShown());
    EXPECT_FALSE(dlg->m_fileText->IsShown());
    EXPECT_TRUE(dlg->m_hostText->IsShown());
    EXPECT_TRUE(dlg->m_dataSourceText->IsShown());
    EXPECT_TRUE(dlg->m_passwordText->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(dlg->m_nStep, 1);

    // Next needs all five fields, or a data-source text on its own.
    Type(dlg->m_hostText, wxT("localhost"));
    Type(dlg->m_databaseText, wxT("labels"));
    Type(dlg->m_userText, wxT("me"));
    Type(dlg->m_passwordText, wxT("secret"));
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());
    Type(dlg->m_portText, wxT("5432"));
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
    Type(dlg->m_passwordText, wxString());
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());
    Type(dlg->m_dataSourceText, wxT("DSN=labels"));
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
    Type(dlg->m_dataSourceText, wxString());
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());
}

TEST_F(DBWizardTest, FileScreenEnablesNextForAnExistingFileOnly)
{
    m_file = MakeSQLiteFile();
    Choose(DB_SQLITE);
    Click(dlg->m_nextButton);
    EXPECT_TRUE(dlg->m_fileText->IsShown());
    EXPECT_FALSE(dlg->m_hostText->IsShown());
    Type(dlg->m_fileText, m_file + wxT("x"));
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());
    Type(dlg->m_fileText, m_file);
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
    Type(dlg->m_fileText, wxString());
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());
}

TEST_F(DBWizardTest, SQLiteTablesQueryAndLoad)
{
    nTotalRecords = 77;
    OpenSQLite();
    ASSERT_EQ(dlg->m_nStep, 2);
    EXPECT_TRUE(dlg->m_sqlText->IsShown());
    EXPECT_FALSE(dlg->m_fileText->IsShown());
    ASSERT_EQ(dlg->m_tableList->GetItemCount(), 3);
    const int odd = dlg->m_tableNames.Index(wxT("odd\"name"));
    ASSERT_NE(odd, wxNOT_FOUND);
    EXPECT_EQ(dlg->m_sqlText->GetValue(),
              wxT("SELECT * FROM ") + QuoteTableName(DB_SQLITE, dlg->m_tableNames[0]));

    // The proposed query of a table with a quote in its name runs and reads that table.
    SelectRow(dlg->m_tableList, odd);
    EXPECT_EQ(dlg->m_sqlText->GetValue(), wxT("SELECT * FROM \"odd\"\"name\""));
    Click(dlg->m_executeButton);
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].strColumnName, wxT("v"));
    EXPECT_EQ(nTotalRecords, 1);

    // A statement that is not a SELECT is refused and changes nothing.
    RunQuery(wxT("DELETE FROM items"));
    EXPECT_TRUE(MessageHolds(wxT("Only a SELECT query can be run.")));
    EXPECT_EQ(dlg->m_sqlText->GetBackgroundColour(), wxColour(255, 0, 0));
    ASSERT_EQ(bindings.size(), 1u);

    RunQuery(wxT("select name, qty, pic\nFROM items"));
    EXPECT_EQ(dlg->m_sqlText->GetBackgroundColour(), wxColour(255, 255, 255));
    EXPECT_EQ(nTotalRecords, 3);
    ASSERT_EQ(bindings.size(), 3u);
    ASSERT_EQ(dlg->m_fieldList->GetItemCount(), 3);
    EXPECT_EQ(dlg->m_fieldList->GetItemText(1, 1), wxT("qty"));
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
    EXPECT_NE(dlg->m_nextButton->GetLabel(), wxT("Next"));

    // Leave qty out: selecting its row flips its flag.
    SelectRow(dlg->m_fieldList, 1);
    wxArrayString names;
    const wxVector<long long> chosen = dlg->GetSelectedFieldIndices(names);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1], 2);
    EXPECT_EQ(names[1], wxT("pic"));

    Click(dlg->m_nextButton);
    EXPECT_EQ(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED);
    // Each store is as large as the values the listing measured: "a", "b", "c" with their zero bytes,
    // and the three bytes of the pictures.
    ASSERT_TRUE(bindings[0].bSelected && bindings[0].pPool);
    EXPECT_EQ(bindings[0].pPool->GetCapacity(), 6u);
    EXPECT_EQ(bindings[0].pPool->GetStrings(0, 0),
              wxArrayString(3, std::vector<wxString>{"a", "b", "c"}.data()));
    EXPECT_FALSE(bindings[1].bSelected);
    EXPECT_FALSE(bindings[1].pPool);
    ASSERT_TRUE(bindings[2].bSelected && bindings[2].pPool);
    EXPECT_EQ(bindings[2].pPool->GetCapacity(), 3u);
    EXPECT_EQ(bindings[2].pPool->GetRecordCount(), 3);
}

// Another program adds or removes rows between the query's run and the load: the load is refused with
// both counts, no store is kept, and the wizard stays open for the query to run again.
TEST_F(DBWizardTest, RowsChangedSinceTheQueryRanAreNotLoaded)
{
    const struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"INSERT INTO items VALUES ('d', 4, NULL);", "it gave 3 records then and 4 now"},
        {"DELETE FROM items WHERE name = 'a';", "it gave 3 records then and 2 now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TearDown();
        SetUp();
        OpenSQLite();
        RunQuery(wxT("SELECT name, pic FROM items"));
        ASSERT_EQ(nTotalRecords, 3);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_file.utf8_str(), &db), SQLITE_OK);
        Exec(db, c.change);
        sqlite3_close(db);

        Click(dlg->m_nextButton);
        EXPECT_TRUE(MessageHolds(wxString::FromUTF8(c.message))) << messages.size();
        EXPECT_NE(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED);
        EXPECT_EQ(dlg->m_nStep, 2);
        EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
        for (const ColumnBinding& b : bindings) {
            EXPECT_FALSE(b.bSelected) << b.strColumnName;
            EXPECT_FALSE(b.pPool) << b.strColumnName;
        }

        // Run again, the new count holds and the load goes through.
        messages.clear();
        Click(dlg->m_executeButton);
        Click(dlg->m_nextButton);
        EXPECT_EQ(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED)
            << (messages.empty() ? wxString() : messages[0]);
    }
}

TEST_F(DBWizardTest, QueryWithoutRowsKeepsTheRecordCountAndBindings)
{
    nTotalRecords = 77;
    OpenSQLite();
    RunQuery(wxT("SELECT * FROM empty"));
    EXPECT_TRUE(MessageHolds(wxT("There is no data records in this database.")));
    EXPECT_EQ(nTotalRecords, 77);
    EXPECT_TRUE(bindings.empty());
    EXPECT_EQ(dlg->m_fieldList->GetItemCount(), 0);
}

// A store that cannot be had ends in a message naming its column, with no binding chosen and no store
// left behind.
TEST_F(DBWizardTest, StoreThatDoesNotFitLeavesNoBindingHalfFilled)
{
    OpenSQLite();
    RunQuery(wxT("SELECT name, pic FROM items"));
    ASSERT_EQ(bindings.size(), 2u);
    bindings[1].nValueBytes = std::uint64_t(1) << 60; // as if the pictures took 1 EiB
    Click(dlg->m_nextButton);
    EXPECT_TRUE(MessageHolds(wxT("Not enough available memory for allocation.")));
    EXPECT_TRUE(MessageHolds(wxT("\"pic\"")));
    EXPECT_NE(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED);
    for (const ColumnBinding& b : bindings) {
        EXPECT_FALSE(b.bSelected);
        EXPECT_FALSE(b.pPool);
    }
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
}

// A load whose query fails part way (here at the second row) keeps nothing of the rows read before.
TEST_F(DBWizardTest, LoadThatFailsPartWayKeepsNoStore)
{
    OpenSQLite();
    RunQuery(wxT("SELECT name FROM items"));
    ASSERT_EQ(bindings.size(), 1u);
    dlg->m_sqlText->ChangeValue(wxT("SELECT name FROM items WHERE abs(qty - 9223372036854775807 - 3) >= 0"));
    Click(dlg->m_nextButton);
    EXPECT_NE(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED);
    EXPECT_TRUE(MessageHolds(wxT("integer overflow")));
    EXPECT_TRUE(MessageHolds(wxT("Failed to connect to SQLite database.")));
    EXPECT_FALSE(bindings[0].bSelected);
    EXPECT_FALSE(bindings[0].pPool);
}

TEST_F(DBWizardTest, MissingFileIsReportedAndChangesNothing)
{
    m_file = MakeSQLiteFile();
    Choose(DB_SQLITE);
    Click(dlg->m_nextButton);
    Type(dlg->m_fileText, m_file);
    wxRemoveFile(m_file); // gone between typing and Next
    Click(dlg->m_nextButton);
    EXPECT_TRUE(MessageHolds(wxT("Failed to connect to SQLite database.")));
    EXPECT_EQ(dlg->m_nStep, 1);
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());
    EXPECT_TRUE(dlg->m_fileStatus->IsShown());
    EXPECT_TRUE(dlg->m_fileStatus->GetLabel().Contains(wxT("does not exist.")));
    EXPECT_FALSE(dlg->m_sqlText->IsShown());
    EXPECT_TRUE(bindings.empty());
}

// A file of either type that holds no table is told so, naming it, and the wizard stays at the file.
TEST_F(DBWizardTest, AFileWithNoTableIsTold)
{
    const wxString sqlite = wxFileName::CreateTempFileName(wxT("wizard"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(sqlite.utf8_str(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE gone (v INTEGER); DROP TABLE gone;");
    sqlite3_close(db);
    const wxString access = wxFileName::CreateTempFileName(wxT("wizard"));
    ASSERT_TRUE(wxCopyFile(wxT(QUILLON_FIXTURES_DIR "/access/empty-2000.mdb"), access));
    const struct {
        int type;
        wxString path;
        const wxChar* failed;
    } cases[] = {{DB_SQLITE, sqlite, wxT("Failed to connect to SQLite database.")},
                 {DB_ACCESS, access, wxT("Failed to connect to MS Access database.")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.utf8_string());
        messages.clear();
        Choose(c.type);
        Click(dlg->m_nextButton);
        Type(dlg->m_fileText, c.path);
        Click(dlg->m_nextButton);
        EXPECT_TRUE(MessageHolds(c.failed));
        EXPECT_TRUE(MessageHolds(wxT("\"") + c.path + wxT("\" holds no table."))) << wxJoin(messages, '|');
        EXPECT_EQ(dlg->m_nStep, 1);
        EXPECT_FALSE(dlg->m_sqlText->IsShown());
        dlg->m_nStep = 0; // back to the choice of type, where a new wizard starts
    }
    wxRemoveFile(sqlite);
    wxRemoveFile(access);
}

// The message the user reads for a file that cannot be read holds the wizard's words and the cause
// together, in one message of the wizard's own.
TEST_F(DBWizardTest, TheMessageNamesWhyAFileCannotBeRead)
{
    m_file = MakeSQLiteFile();
    const std::string file(m_file.utf8_str());
    const std::string cut = file + "-cut", folder = file + "-folder", fifo = file + "-fifo";
    std::filesystem::copy_file(file, cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 100);
    std::filesystem::create_directory(folder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    const struct {
        std::string path;
        const char* cause;
    } cases[] = {
        {file, "another program is using it."},
        {cut, "the file is cut short"},
        {folder, "it is a folder, not a database file."},
        {fifo, "it is not a regular file (a FIFO"},
    };
    Choose(DB_SQLITE);
    Click(dlg->m_nextButton);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // As the file prompt gives it, which does not ask what kind of file it is.
        dlg->m_fileText->ChangeValue(wxString::FromUTF8(c.path));
        dlg->m_nextButton->Enable();
        messages.clear();
        Click(dlg->m_nextButton);
        EXPECT_EQ(dlg->m_nStep, 1);
        ASSERT_EQ(messages.size(), 1u);
        const wxString shown = messages.Last();
        EXPECT_TRUE(shown.StartsWith(wxT("Error: Failed to connect to SQLite database.\n"))) << shown;
        EXPECT_TRUE(shown.Contains(wxT("\"") + wxString::FromUTF8(c.path) + wxT("\""))) << shown;
        EXPECT_TRUE(shown.Contains(wxString::FromUTF8(c.cause))) << shown;
    }
    sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    std::filesystem::remove(cut);
    std::filesystem::remove(folder);
    std::filesystem::remove(fifo);
}

// A file in use: the whole message, cause and advice, in one message of the wizard's own; Next stays
// offered and, once the other program has let the file go, its first click lists the tables. A typed
// folder says under the path why Next is not offered.
TEST_F(DBWizardTest, AFailedNextTellsTheWholeCauseAndWorksOnItsFirstClickOnceTheCauseIsGone)
{
    m_file = MakeSQLiteFile();
    const std::string file(m_file.utf8_str());
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    Choose(DB_SQLITE);
    Click(dlg->m_nextButton);
    Type(dlg->m_fileText, m_file);
    Click(dlg->m_nextButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(
        messages[0].EndsWith(wxT("another program is using it. Close that program or wait until it has ")
                                 wxT("finished, then try again.")))
        << messages[0];
    EXPECT_EQ(dlg->m_nStep, 1);
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());

    sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    Click(dlg->m_nextButton);
    EXPECT_EQ(dlg->m_nStep, 2);
    EXPECT_TRUE(dlg->m_tableList->IsShown());
    EXPECT_EQ(dlg->m_tableList->GetItemCount(), 3);

    // A folder typed on the file screen of a new wizard.
    DBWizardDlg second(dlg->GetParent(), bindings);
    second.m_typeChoice->SetSelection(DB_SQLITE);
    second.m_nextButton->Enable();
    Click(second.m_nextButton);
    const wxString folder = wxFileName(m_file).GetPath();
    second.Show();
    Type(second.m_fileText, folder);
    EXPECT_FALSE(second.m_nextButton->IsEnabled());
    EXPECT_TRUE(second.m_fileStatus->IsShown());
    EXPECT_TRUE(second.m_fileStatus->GetLabel().Contains(wxT("is a folder, not a database file.")));
    EXPECT_TRUE(SaveScreenshot(&second, wxT("wizard_folder_typed")));

    // A FIFO whose path is longer than the line: the reason shows whole, every line within the window.
    const std::string fifo = std::string(folder.utf8_str()) + "/" + std::string(160, 'f') + ".sqlite";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Type(second.m_fileText, wxString::FromUTF8(fifo));
    std::remove(fifo.c_str());
    EXPECT_FALSE(second.m_nextButton->IsEnabled());
    wxString status = second.m_fileStatus->GetLabel();
    for (const wxString& line : wxSplit(status, '\n', '\0'))
        EXPECT_LE(second.m_fileStatus->GetTextExtent(line).x, second.GetClientSize().x) << line;
    status.Replace(wxT("\n"), wxString()); // where it was wrapped
    EXPECT_EQ(status, wxT("\"") + wxString::FromUTF8(fifo) +
                          wxT("\" is not a regular file (a FIFO, a device or a socket), so it holds no ")
                              wxT("database. Choose the database file itself."));
    EXPECT_TRUE(SaveScreenshot(&second, wxT("wizard_fifo_typed")));
    second.Hide();
}

TEST_F(DBWizardTest, ServerThatDoesNotAnswerIsReportedWithoutThePassword)
{
    Choose(DB_POSTGRESQL);
    Click(dlg->m_nextButton);
    Type(dlg->m_hostText, wxT("127.0.0.1"));
    Type(dlg->m_portText, wxT("1"));
    Type(dlg->m_databaseText, wxT("labels"));
    Type(dlg->m_userText, wxT("me"));
    Type(dlg->m_passwordText, wxT("Sw0rdf1sh-secret"));
    Click(dlg->m_nextButton);
    EXPECT_TRUE(MessageHolds(wxT("Failed to connect to SQL series database.")));
    EXPECT_EQ(dlg->m_nStep, 1);
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled()); // the server may be started and tried again
    EXPECT_FALSE(dlg->m_pSource);

    // From a data-source text: a message, and the wizard does not report fields as loaded.
    Type(dlg->m_dataSourceText, wxT("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=1;PWD=Sw0rdf1sh"));
    Click(dlg->m_nextButton);
    for (const wxString& m : log.messages)
        EXPECT_FALSE(m.Contains(wxT("Sw0rdf1sh"))) << m;
    EXPECT_TRUE(MessageHolds(wxT("Connection to database failed.")));
    for (const wxString& m : messages)
        EXPECT_FALSE(m.Contains(wxT("Sw0rdf1sh"))) << m;
    EXPECT_NE(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED);
    EXPECT_TRUE(bindings.empty());
}

TEST_F(DBWizardTest, PostgreSQLThroughTheWizard)
{
    REQUIRE_SERVERS();
    Choose(DB_POSTGRESQL);
    Click(dlg->m_nextButton);
    Type(dlg->m_hostText, wxT("127.0.0.1"));
    Type(dlg->m_portText, Env("QUILLON_TEST_PG_PORT"));
    Type(dlg->m_databaseText, Env("QUILLON_TEST_DB_NAME"));
    Type(dlg->m_userText, Env("QUILLON_TEST_DB_USER"));
    Type(dlg->m_passwordText, Env("QUILLON_TEST_DB_PASSWORD"));
    Click(dlg->m_nextButton);
    ASSERT_EQ(dlg->m_nStep, 2);
    ASSERT_TRUE(dlg->m_pSource);

    // The hostile table name is quoted whole: its query reads that table and drops nothing.
    const int hostile = dlg->m_tableNames.Index(wxT("x\"; DROP TABLE items; --"));
    ASSERT_NE(hostile, wxNOT_FOUND);
    SelectRow(dlg->m_tableList, hostile);
    EXPECT_EQ(dlg->m_sqlText->GetValue(), wxT("SELECT * FROM \"x\"\"; DROP TABLE items; --\""));
    Click(dlg->m_executeButton);
    EXPECT_EQ(nTotalRecords, 1);

    // A load the source refuses tells the user why, as the count would.
    Type(dlg->m_sqlText, wxT("SELECT repeat('x', 70000000) AS big"));
    Click(dlg->m_executeButton);
    EXPECT_EQ(nTotalRecords, 1);
    messages.clear();
    Click(dlg->m_nextButton);
    EXPECT_EQ(dlg->m_nStep, 2);
    EXPECT_TRUE(MessageHolds(wxT("Connection to database failed.")));
    EXPECT_TRUE(MessageHolds(wxT("The value of the field \"big\" in row 1 is longer than 64 MB")));

    const int items = dlg->m_tableNames.Index(wxT("items"));
    ASSERT_NE(items, wxNOT_FOUND);
    SelectRow(dlg->m_tableList, items);
    EXPECT_EQ(dlg->m_sqlText->GetValue(), wxT("SELECT * FROM \"items\""));
    Click(dlg->m_executeButton);
    EXPECT_EQ(nTotalRecords, 3);
    ASSERT_EQ(bindings.size(), 7u);
    Click(dlg->m_nextButton);
    EXPECT_EQ(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED);
    ASSERT_TRUE(bindings[0].bSelected && bindings[0].pPool);
    EXPECT_EQ(bindings[0].pPool->GetStrings(0, 0),
              wxArrayString(3, std::vector<wxString>{"1", "2", "42"}.data()));
    EXPECT_EQ(bindings[6].nColumnType, COLUMN_BINARY);
    EXPECT_TRUE(bindings[6].pPool);
}
} // namespace

// A query whose one row takes many seconds, counted and loaded through the wizard: each run shows its
// progress window, and Cancel there is answered at once (a fraction of a second of processor time after
// the press) without a message. The design keeps the fields and records it had before the wizard opened.
TEST_F(DBWizardTest, CancelInTheProgressWindowStopsASlowRunAndKeepsTheDesign)
{
    m_file = MakeSQLiteFile();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.utf8_str(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE k (n INTEGER); INSERT INTO k VALUES (10);"
             "CREATE VIEW slow AS SELECT (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
             "WHERE i < (SELECT n FROM k)) SELECT count(*) FROM r) AS n;");
    std::vector<ColumnBinding> design;
    design.emplace_back(0, wxT("kept"), COLUMN_TEXT);
    design[0].bSelected = true;
    design[0].pPool = MakeTextStore({wxT("label one")});
    nTotalRecords = 77;

    DBWizardDlg* const fixtureWizard = dlg;
    const int result = ReplaceBindingsThroughWizard(design, [&](std::vector<ColumnBinding>& fresh) {
        dlg = new DBWizardDlg(m_parent, fresh);
        messages.clear(); // the interface pictures may be missing where the tests run
        Choose(DB_SQLITE);
        Click(dlg->m_nextButton);
        Type(dlg->m_fileText, m_file);
        Click(dlg->m_nextButton);
        // Presses Cancel in the progress window as it shows, and notes the processor time then.
        long cpuAtCancel = -1;
        const auto cancelWhenShown = [&](wxShowEvent& event) {
            event.Skip();
            auto* progress = dynamic_cast<LoadProgressDialog*>(event.GetEventObject());
            if (!progress || !event.IsShown())
                return;
            SaveScreenshot(progress, fresh.empty() ? wxT("count-progress") : wxT("load-progress"));
            cpuAtCancel = ProcessCpuMilliseconds();
            Click(progress->m_cancelButton);
        };
        wxTheApp->Bind(wxEVT_SHOW, cancelWhenShown);
        // The two runs; a failed assertion ends them, and the wizard is closed after them either way.
        [&] {
            Exec(db, "UPDATE k SET n = 30000000;");
            RunQuery(wxT("SELECT n FROM slow"));
            EXPECT_GE(cpuAtCancel, 0);
            EXPECT_LT(ProcessCpuMilliseconds() - cpuAtCancel, 1000);
            EXPECT_TRUE(fresh.empty());
            EXPECT_EQ(nTotalRecords, 77);

            Exec(db, "UPDATE k SET n = 10;");
            RunQuery(wxT("SELECT n FROM slow"));
            ASSERT_EQ(fresh.size(), 1u);
            Exec(db, "UPDATE k SET n = 30000000;");
            cpuAtCancel = -1;
            Click(dlg->m_nextButton);
            EXPECT_GE(cpuAtCancel, 0);
            EXPECT_LT(ProcessCpuMilliseconds() - cpuAtCancel, 1000);
            EXPECT_NE(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED);
            EXPECT_TRUE(dlg->m_nextButton->IsEnabled()); // the load can be tried again
            EXPECT_FALSE(fresh[0].bSelected);
            EXPECT_FALSE(fresh[0].pPool);
        }();
        wxTheApp->Unbind(wxEVT_SHOW, cancelWhenShown);
        Click(dlg->m_closeButton);
        const int code = dlg->GetReturnCode();
        dlg->Destroy();
        dlg = fixtureWizard;
        return code;
    });
    sqlite3_close(db);
    EXPECT_NE(result, DBWIZARD_FIELDS_LOADED);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_TRUE(log.messages.empty()) << log.messages[0];
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].strColumnName, wxT("kept"));
    EXPECT_EQ(Values(design[0]), std::vector<wxString>{wxT("label one")});
    EXPECT_EQ(nTotalRecords, 77);
}
