#include "panels/TextStyleRows.h"

#include <wx/button.h>
#include <wx/tglbtn.h>

#include "objects/CTruetypeFont.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/logic/PanelNumbers.h"

void AddTextStyleRows(wxWindow* area, PanelHost* host, CTruetypeFont* text)
{
    wxBoxSizer* fontRow = AddRowSizer(area);
    AddCaption(area, fontRow, wxT("Font:"));
    auto* face =
        new wxTextCtrl(area, wxID_ANY, text->m_faceName, wxDefaultPosition, wxSize(150, -1), wxTE_READONLY);
    fontRow->Add(face, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    auto* select = new wxButton(area, wxID_ANY, wxT("Select Font..."));
    fontRow->Add(select, 0, wxALIGN_CENTER_VERTICAL);
    select->Bind(wxEVT_BUTTON, [host, text, face](wxCommandEvent&) {
        wxString chosen;
        if (!ChooseFace(host, text->m_faceName, text->m_pointSize, text->m_bold, text->m_italic,
                        text->m_underline, chosen))
            return;
        text->m_faceName = chosen;
        face->ChangeValue(chosen);
        host->RepaintFrame();
    });

    wxBoxSizer* sizeRow = AddRowSizer(area);
    AddCaption(area, sizeRow, wxT("Size:"));
    wxTextCtrl* size = MakeNumberBox(area, FormatPointSize(text->m_pointSize));
    sizeRow->Add(size, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    const StepButtons steps = AddStepButtons(area, sizeRow, true);
    for (const auto& [button, direction] : {std::make_pair(steps.plus, 1), std::make_pair(steps.minus, -1)}) {
        const int step = direction;
        button->Bind(wxEVT_BUTTON, [host, text, size, step](wxCommandEvent&) {
            text->m_pointSize = StepPointSize(text->m_pointSize, step);
            size->ChangeValue(FormatPointSize(text->m_pointSize));
            host->RepaintFrame();
        });
    }
    BindTypedNumber(
        size, host, MinimumPointSize, MaximumPointSize, 1, [text] { return text->m_pointSize; },
        [text](double v) { text->m_pointSize = v; });

    const std::pair<const char*, bool CTruetypeFont::*> styles[] = {
        {"Bold", &CTruetypeFont::m_bold},
        {"Italic", &CTruetypeFont::m_italic},
        {"Underline", &CTruetypeFont::m_underline},
        {"Strike", &CTruetypeFont::m_strikeThrough}};
    for (const auto& [caption, field] : styles) {
        auto* toggle = new wxToggleButton(area, wxID_ANY, caption);
        toggle->SetValue(text->*field);
        AddRowSizer(area)->Add(toggle, 0);
        const auto flag = field;
        toggle->Bind(wxEVT_TOGGLEBUTTON, [host, text, flag](wxCommandEvent& event) {
            text->*flag = event.IsChecked();
            host->RepaintFrame();
        });
    }
}
