#pragma once

// A main window built in the repository folder (whose image folder holds the program's pictures), with
// its message boxes answered by the test and the process-wide layout and view values restored after.
// The export folder is a temporary folder of the test's own, so that an export never writes into the
// repository (the working directory an empty export folder stands for).

#include <memory>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include "app/Frame.h"
#include "objects/CTable.h"
#include "objects/ViewState.h"
#include "platform/Prompts.h"
#include "support/LayoutSettingsGuard.h"
#include "support/ViewStateGuard.h"

// The repository folder, from the build's settings: __FILE__ is relative to the build folder when ccache
// shares its cache between checkouts (its base_dir).
inline wxString RepositoryFolder()
{
    return wxString::FromUTF8(QUILLON_SOURCE_DIR);
}

// A table with vertical lines at the x values and horizontal lines at the y values, each across the
// whole outline.
inline void SetTable(CTable& table, const std::vector<double>& xs, const std::vector<double>& ys)
{
    table.ClearLines();
    for (double x : xs)
        table.m_lines1.push_back(
            std::make_unique<CLine>(LabelPoint(x, ys.front()), LabelPoint(x, ys.back())));
    for (double y : ys)
        table.m_lines2.push_back(
            std::make_unique<CLine>(LabelPoint(xs.front(), y), LabelPoint(xs.back(), y)));
}

// Answers every message box with `answer` and keeps what was asked.
class MessageRecorder
{
  public:
    struct Message {
        wxString text;
        wxString caption;
    };
    explicit MessageRecorder(int answer = wxOK)
        : m_answer(answer),
          m_previous(SetMessageHandler([this](const wxString& text, const wxString& caption, long) {
              m_messages.push_back({text, caption});
              return m_answer;
          }))
    {
    }
    ~MessageRecorder() { SetMessageHandler(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void Answer(int answer) { m_answer = answer; }
    const std::vector<Message>& Messages() const { return m_messages; }

  private:
    int m_answer;
    std::vector<Message> m_messages;
    MessageHandler m_previous;
};

class FrameTest : public ::testing::Test
{
  protected:
    FrameTest() : m_oldDirectory(wxGetCwd())
    {
        LayoutSettingsGuard::SetStartValues();
        nCurrentPage = 0;
        bLabelView = false;
        wxSetWorkingDirectory(RepositoryFolder());
        m_exportFolder = wxFileName::CreateTempFileName(wxT("quillon-export"));
        wxRemoveFile(m_exportFolder);
        wxMkdir(m_exportFolder);
        ExportFolder = m_exportFolder;
    }
    ~FrameTest() override
    {
        if (m_frame)
            delete m_frame;
        wxSetWorkingDirectory(m_oldDirectory);
        wxFileName::Rmdir(m_exportFolder, wxPATH_RMDIR_RECURSIVE);
    }

    // Builds the frame; every message box it shows is answered and recorded.
    wxCorvinaFrame* Build()
    {
        m_frame = new wxCorvinaFrame(wxT("Quillon Solvane"));
        return m_frame;
    }

    // Lays the frame out as if it were reported at 1936 x 1056.
    void LayOut(bool labelView)
    {
        bLabelView = labelView;
        m_frame->m_displayWidth = 1936;
        m_frame->m_displayHeight = 1056;
        m_frame->RecalcLayout();
    }

    // Makes the object the whole design and selects it as a press on it does, which shows its panel.
    void SelectOnly(std::unique_ptr<CObject> object)
    {
        m_frame->EmptyPropertyPanel();
        m_frame->m_objects.clear();
        m_frame->m_objects.push_back(std::move(object));
        m_frame->m_selectedIndex = 0;
        m_frame->m_objects[0]->m_state = STATE_SELECTED;
        m_frame->ShowObjectPanel(m_frame->m_objects[0].get());
    }

    // Everything a paint of the canvas draws, into a bitmap the size of the drawing area.
    wxImage Paint()
    {
        wxBitmap bitmap(m_frame->m_canvasAreaWidth, m_frame->m_canvasAreaHeight, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            m_frame->PaintCanvas(gc.get());
        }
        return bitmap.ConvertToImage();
    }

    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
    MessageRecorder m_messages;
    wxCorvinaFrame* m_frame = nullptr;
    wxString m_oldDirectory;
    wxString m_exportFolder;
};
