/*
 * Builds the "TrueType Font Properties" panel for a text object. The text box writes m_text back
 * on Enter or when it loses focus. The panel also adds the shared face, size and style rows, X and
 * Y boxes tied to m_position, and the angle row. Each store repaints through the host.
 */
#include "panels/TextPanel.h"

#include "objects/CTruetypeFont.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/TextStyleRows.h"
#include "panels/logic/PanelNumbers.h"
#include "platform/NumberText.h"

void BuildTextPanel(PanelHost* host, wxWindow* area, CTruetypeFont* text)
{
    ResetPropertyArea(area);
    AddTitle(area, wxT("TrueType Font Properties"));

    wxBoxSizer* textRow = AddRowSizer(area);
    AddCaption(area, textRow, wxT("Text:"));
    // wxTE_PROCESS_ENTER is what makes the box send wxEVT_TEXT_ENTER.
    auto* box = AtLeastBestSize(
        new wxTextCtrl(area, wxID_ANY, text->m_text, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER),
        wxDefaultSize);
    textRow->Add(box, 1, wxALIGN_CENTER_VERTICAL);
    TrackTyping(box);
    auto store = [host, text, box] {
        box->DiscardEdits();
        text->m_text = box->GetValue();
        host->RepaintFrame();
    };
    box->Bind(wxEVT_TEXT_ENTER, [store](wxCommandEvent&) { store(); });
    box->Bind(wxEVT_KILL_FOCUS, [store](wxFocusEvent& event) {
        store();
        // Skipping the event lets wxWidgets finish its own focus handling.
        event.Skip();
    });

    AddTextStyleRows(area, host, text);

    for (const auto& [caption, field] : {std::make_pair("Coordinate X:", &text->m_position.x),
                                         std::make_pair("Coordinate Y:", &text->m_position.y)}) {
        wxBoxSizer* row = AddRowSizer(area);
        AddCaption(area, row, caption);
        wxTextCtrl* coordinate = MakeNumberBox(area, LengthText(*field));
        row->Add(coordinate, 0, wxALIGN_CENTER_VERTICAL);
        // The field is copied to a plain pointer because a C++17 lambda cannot capture the
        // structured binding. The setter writes straight into the text's position, bounded to 0
        // through MaximumCoordinate.
        double* value = field;
        BindTypedNumber(
            coordinate, host, 0.0, MaximumCoordinate, LengthText, [value] { return *value; },
            [value](double v) { *value = v; });
    }
    AddAngleRow(area, host, text);
    area->GetSizer()->Layout();
}
