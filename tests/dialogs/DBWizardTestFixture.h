#pragma once

// The database wizard's test fixture: a wizard over a frame, with the messages it shows and the errors it
// logs kept for the test, and the clicks and keys a user gives it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "data/DataTestSupport.h"
#include "dialogs/DBWizardDlg.h"
#include "objects/LayoutSettings.h"
#include "platform/Prompts.h"

inline void Exec(sqlite3* db, const char* sql)
{
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// A file with a table of three rows (text, integer, binary), an empty table and a table whose name
// would end a quoted identifier early if it were not escaped.
inline wxString MakeSQLiteFile()
{
    const wxString path = wxFileName::CreateTempFileName(wxT("wizard"));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.utf8_str(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE items (name TEXT, qty INTEGER, pic BLOB);"
             "INSERT INTO items VALUES ('a', 1, x'0102'), ('b', 2, x'03'), ('c', 3, NULL);"
             "CREATE TABLE empty (v INTEGER);"
             "CREATE TABLE \"odd\"\"name\" (v INTEGER); INSERT INTO \"odd\"\"name\" VALUES (5);");
    sqlite3_close(db);
    return path;
}

class DBWizardTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_savedRecords = nTotalRecords;
        m_previousHandler = SetMessageHandler([this](const wxString& message, const wxString& caption, long) {
            messages.Add(caption + wxT(": ") + message);
            return wxOK;
        });
        m_parent = new wxFrame(nullptr, wxID_ANY, wxT("parent"));
        dlg = new DBWizardDlg(m_parent, bindings);
        messages.clear(); // the interface pictures may be missing where the tests run
    }
    void TearDown() override
    {
        dlg->Destroy();
        m_parent->Destroy();
        SetMessageHandler(m_previousHandler);
        nTotalRecords = m_savedRecords;
        if (!m_file.empty())
            wxRemoveFile(m_file);
    }

    void Click(wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->HandleWindowEvent(event);
    }
    void Choose(int type)
    {
        dlg->m_typeChoice->SetSelection(type);
        wxCommandEvent event(wxEVT_CHOICE, dlg->m_typeChoice->GetId());
        event.SetInt(type);
        event.SetEventObject(dlg->m_typeChoice);
        dlg->m_typeChoice->HandleWindowEvent(event);
    }
    void Type(wxTextCtrl* field, const wxString& text)
    {
        field->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT, field->GetId());
        event.SetString(text);
        event.SetEventObject(field);
        field->HandleWindowEvent(event);
    }
    void SelectRow(wxListCtrl* list, long row)
    {
        wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
        event.SetIndex(row);
        event.SetEventObject(list);
        list->HandleWindowEvent(event);
    }
    void RunQuery(const wxString& sql)
    {
        dlg->m_sqlText->ChangeValue(sql);
        Click(dlg->m_executeButton);
    }
    // Through the type and file steps to the query screen of a new SQLite file.
    void OpenSQLite()
    {
        m_file = MakeSQLiteFile();
        Choose(DB_SQLITE);
        Click(dlg->m_nextButton);
        Type(dlg->m_fileText, m_file);
        Click(dlg->m_nextButton);
    }
    bool MessageHolds(const wxString& part) const
    {
        for (const wxString& m : messages)
            if (m.Contains(part))
                return true;
        return false;
    }

    LogCollector log; // errors are read from here rather than shown
    std::vector<ColumnBinding> bindings;
    DBWizardDlg* dlg = nullptr;
    wxArrayString messages;
    wxString m_file;

  private:
    int m_savedRecords = 0;
    MessageHandler m_previousHandler;

  protected:
    wxFrame* m_parent = nullptr;
};
