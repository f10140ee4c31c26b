/*
 * Builds the "Table Properties" panel in the emptied properties area and ties each control
 * straight to the table's fields. The width row shows m_lineWidth as read-only text. "+" and "-"
 * step the width through StepTableLineWidth in the unit in force, rewrite the text and repaint.
 * The style chooser writes the chosen item into m_lineStyle. The handlers keep raw pointers to the
 * table and the controls, so the table has to outlive the panel's controls.
 */
#include "panels/TablePanel.h"

#include <wx/button.h>
#include <wx/combobox.h>

#include "objects/CTable.h"
#include "objects/LayoutSettings.h"
#include "panels/PanelRows.h"
#include "panels/ReadOnlyChooser.h"
#include "panels/logic/TableLineWidth.h"

void BuildTablePanel(wxWindow* area, CTable* table, std::function<void()> repaint)
{
    ResetPropertyArea(area);
    AddTitle(area, wxT("Table Properties"));

    wxBoxSizer* widthRow = AddRowSizer(area);
    AddCaption(area, widthRow, wxT("Line Width:"));
    auto* width = AtLeastBestSize(new wxTextCtrl(area, wxID_ANY, TableLineWidthText(table->m_lineWidth),
                                                 wxDefaultPosition, wxDefaultSize, wxTE_READONLY),
                                  wxSize(60, -1));
    widthRow->Add(width, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    // Exact fit, as every small button: the theme's padding leaves a 30-pixel button no room for its sign.
    auto* plus = AtLeastBestSize(
        new wxButton(area, wxID_ANY, wxT("+"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
        wxSize(30, -1));
    auto* minus = AtLeastBestSize(
        new wxButton(area, wxID_ANY, wxT("-"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
        wxSize(30, -1));
    widthRow->Add(plus, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    widthRow->Add(minus, 0, wxALIGN_CENTER_VERTICAL);
    for (const auto& [button, direction] : {std::make_pair(plus, 1), std::make_pair(minus, -1)}) {
        // A C++17 lambda cannot capture a structured binding, so the step is first copied into a
        // plain variable.
        const int step = direction;
        button->Bind(wxEVT_BUTTON, [table, width, step, repaint](wxCommandEvent&) {
            // bUseMetric is read on each click, so a unit changed after the panel was built still
            // applies.
            table->m_lineWidth = StepTableLineWidth(table->m_lineWidth, step, bUseMetric);
            // ChangeValue, unlike SetValue, sends no text event.
            width->ChangeValue(TableLineWidthText(table->m_lineWidth));
            repaint();
        });
    }

    wxBoxSizer* styleRow = AddRowSizer(area);
    AddCaption(area, styleRow, wxT("Table Style:"));
    const wxString styles[] = {wxT("Scallop"), wxT("Wave"), wxT("Zigzag")};
    auto* style = new ReadOnlyChooser<wxComboBox>(area, wxID_ANY, wxT("Wave"), wxDefaultPosition,
                                                  wxDefaultSize, 3, styles, wxCB_READONLY);
    // The style value serves as the item index. A stored style outside the three listed ones
    // leaves the chooser showing its initial "Wave" text.
    if (table->m_lineStyle >= TABLE_SCALLOP && table->m_lineStyle <= TABLE_ZIGZAG)
        style->SetSelection(table->m_lineStyle);
    styleRow->Add(style, 1, wxALIGN_CENTER_VERTICAL);
    style->Bind(wxEVT_COMBOBOX, [table, style, repaint](wxCommandEvent&) {
        const int choice = style->GetSelection();
        if (choice < TABLE_SCALLOP || choice > TABLE_USER_DASH)
            return;
        table->m_lineStyle = choice;
        repaint();
    });
    // Lays the rows out again now that all of them have been added.
    area->GetSizer()->Layout();
}
