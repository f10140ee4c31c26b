#pragma once

// Synthetic events and a painting main-window stand-in for the sheet panel and settings dialog tests.

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "layout/SheetLayout.h"
#include "support/FakeLayoutHost.h"

inline void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->HandleWindowEvent(event);
}

// The user's typing: the new text, then its text event.
inline void Type(wxTextCtrl* field, const wxString& text)
{
    field->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT, field->GetId());
    event.SetString(text);
    event.SetEventObject(field);
    field->HandleWindowEvent(event);
}

// A command event with an int, as a control sends it when the user changes it.
inline void SendCommand(wxWindow* control, wxEventType type, int value)
{
    wxCommandEvent event(type, control->GetId());
    event.SetInt(value);
    event.SetEventObject(control);
    control->HandleWindowEvent(event);
}

inline void Select(wxComboBox* list, int item)
{
    list->SetSelection(item);
    SendCommand(list, wxEVT_COMBOBOX, item);
}

inline void Select(wxChoice* choice, int item)
{
    choice->SetSelection(item);
    SendCommand(choice, wxEVT_CHOICE, item);
}

inline void Choose(wxRadioButton* button)
{
    button->SetValue(true);
    SendCommand(button, wxEVT_RADIOBUTTON, 1);
}

inline void RunPendingCalls()
{
    for (int i = 0; i < 3; ++i)
        wxTheApp->ProcessPendingEvents();
}

// Paints the sheet and its label cells as the canvas would, and notes whether every cell lay on the
// sheet at the last repaint.
class PaintingHost : public FakeLayoutHost
{
  public:
    void RepaintCanvas() override
    {
        FakeLayoutHost::RepaintCanvas();
        const double ppu = fit.pixelsPerUnit;
        picture = wxBitmap(std::max(fit.canvasAreaWidth, 1), std::max(fit.canvasAreaHeight, 1));
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(fit.originX, fit.originY, dSheetWidth * ppu, dSheetHeight * ppu);
        dc.SetBrush(wxBrush(wxColour(200, 220, 255)));
        const double slack = 1e-9 * (1.0 + dSheetWidth + dSheetHeight);
        cellsOnSheet = true;
        cells = 0;
        ForEachLabelCell(0, [&](const LabelCell& cell) {
            ++cells;
            dc.DrawRectangle(fit.originX + cell.x * ppu, fit.originY + cell.y * ppu, dLabelWidth * ppu,
                             dLabelHeight * ppu);
            cellsOnSheet = cellsOnSheet && cell.x >= -slack && cell.y >= -slack &&
                           cell.x + dLabelWidth <= dSheetWidth + slack &&
                           cell.y + dLabelHeight <= dSheetHeight + slack;
        });
        dc.SelectObject(wxNullBitmap);
    }

    wxBitmap picture;
    bool cellsOnSheet = false;
    int cells = 0;
};
