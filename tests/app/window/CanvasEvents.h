#pragma once

// Synthetic mouse events on the main window's canvas, and label points turned into canvas pixels.

#include <cmath>
#include <memory>
#include <vector>
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "app/Frame.h"
#include "app/window/FrameFixture.h"
#include "objects/ViewState.h"

// The canvas pixel of a label point in the label view (the label's top-left corner at the origin).
inline wxPoint PixelOf(double x, double y)
{
    return wxPoint(static_cast<int>(std::lround(dCanvasOriginX + x * dScreenPixelsPerUnit)),
                   static_cast<int>(std::lround(dCanvasOriginY + y * dScreenPixelsPerUnit)));
}

class CanvasTest : public FrameTest
{
  protected:
    // Builds the frame laid out in the label view (or the sheet view).
    void BuildIn(bool labelView)
    {
        Build();
        LayOut(labelView);
        // The context menu is recorded instead of shown; a chosen command runs while it is "up".
        m_frame->m_showContextMenu = [this](wxMenu& menu, int, int) {
            m_menuIds.clear();
            m_menuTexts.clear();
            for (const wxMenuItem* item : menu.GetMenuItems()) {
                m_menuIds.push_back(item->GetId());
                // What GTK shows: the item's text, and after it the name of its key, if it has one.
                wxString shown = item->GetItemLabelText();
                if (std::unique_ptr<wxAcceleratorEntry> key{item->GetAccel()})
                    shown += wxT(" [") + key->ToString() + wxT("]");
                m_menuTexts.push_back(shown);
            }
            if (m_choose)
                Command(m_choose);
        };
    }

    void Mouse(wxEventType type, const wxPoint& at, bool control = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetControlDown(control);
        event.SetEventObject(m_frame->m_canvas);
        m_frame->m_canvas->HandleWindowEvent(event);
    }
    void Press(const wxPoint& at, bool control = false) { Mouse(wxEVT_LEFT_DOWN, at, control); }
    void Move(const wxPoint& at) { Mouse(wxEVT_MOTION, at); }
    void Release(const wxPoint& at) { Mouse(wxEVT_LEFT_UP, at); }
    // A press, movements in steps of `step` pixels to `to`, and the release there.
    void Drag(const wxPoint& from, const wxPoint& to, int steps = 10, bool control = false)
    {
        Move(from);
        Press(from, control);
        for (int k = 1; k <= steps; ++k)
            Move(wxPoint(from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps));
        Release(to);
    }
    // Right-click; `choose` is the command the user picks in the menu (0: none).
    void RightClick(const wxPoint& at, int choose = 0)
    {
        Move(at);
        m_choose = choose;
        m_menuIds.clear();
        Mouse(wxEVT_RIGHT_DOWN, at);
        m_choose = 0;
    }
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(command);
    }

    std::vector<int> m_menuIds;
    std::vector<wxString> m_menuTexts;
    int m_choose = 0;
};
