#include "panels/TextStyleRows.h"

#include <wx/button.h>
#include <wx/tglbtn.h>

#include "objects/CTruetypeFont.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/logic/PanelNumbers.h"

// Adds the face, size and style rows, which edit a CTruetypeFont in place. The face controls get
// pointers to the face name, point size, bold, italic and underline; strike-through is reached
// only through its toggle. Each toggle reads its starting state through a member pointer, then
// writes each new state back and repaints.
void AddTextStyleRows(wxWindow* area, PanelHost* host, CTruetypeFont* text)
{
    wxBoxSizer* fontRow = AddRowSizer(area);
    AddCaption(area, fontRow, wxT("Font:"));
    AddFaceControls(
        area, fontRow, host, wxT("Select Font..."),
        {&text->m_faceName, &text->m_pointSize, &text->m_bold, &text->m_italic, &text->m_underline});

    wxBoxSizer* sizeRow = AddRowSizer(area);
    AddCaption(area, sizeRow, wxT("Size:"));
    AddPointSizeControls(area, sizeRow, host, &text->m_pointSize, true);

    const std::pair<const char*, bool CTruetypeFont::*> styles[] = {
        {"Bold", &CTruetypeFont::m_bold},
        {"Italic", &CTruetypeFont::m_italic},
        {"Underline", &CTruetypeFont::m_underline},
        {"Strike", &CTruetypeFont::m_strikeThrough}};
    for (const auto& [caption, field] : styles) {
        auto* toggle = new wxToggleButton(area, wxID_ANY, caption);
        toggle->SetValue(text->*field);
        AddRowSizer(area)->Add(toggle, 0);
        // The member pointer is copied for capture, since a C++17 lambda cannot capture a
        // structured binding.
        const auto flag = field;
        toggle->Bind(wxEVT_TOGGLEBUTTON, [host, text, flag](wxCommandEvent& event) {
            text->*flag = event.IsChecked();
            host->RepaintFrame();
        });
    }
}
