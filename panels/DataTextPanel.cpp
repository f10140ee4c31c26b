/*
 * Builds the property panel of a data-bound text in the properties area after emptying it:
 * read-only width and height boxes, the conversion toggle, the shared text-style rows, two
 * coordinate boxes and the angle row. The area's sizer is laid out last, so every row added above
 * is placed.
 */
#include "panels/DataTextPanel.h"

#include <wx/tglbtn.h>

#include "data/bound/CTTFWithDatasource.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/TextStyleRows.h"
#include "panels/logic/PanelNumbers.h"
#include "platform/NumberText.h"

void BuildDataTextPanel(PanelHost* host, wxWindow* area, CTTFWithDatasource* text)
{
    ResetPropertyArea(area);
    AddTitle(area, wxT("TrueType Font Properties"));

    // The box a data-bound text is measured in; shown for reference, it follows the text.
    for (const auto& [caption, value] :
         {std::make_pair("Width:", text->m_width), std::make_pair("Height:", text->m_height)}) {
        wxBoxSizer* row = AddRowSizer(area);
        AddCaption(area, row, caption);
        row->Add(AtLeastBestSize(new wxTextCtrl(area, wxID_ANY, LengthText(value), wxDefaultPosition,
                                                wxDefaultSize, wxTE_READONLY),
                                 wxSize(60, -1)),
                 0, wxALIGN_CENTER_VERTICAL);
    }

    AddConversionToggle(area, host, wxT("Change To Barcode"), &PanelHost::ConvertSelectedTextToBarcode);

    AddTextStyleRows(area, host, text);

    wxBoxSizer* row = AddRowSizer(area);
    AddCaption(area, row, wxT("Coordinates:"));
    // Each coordinate box reads and writes the text's position through the captured member
    // pointer, with 0 and MaximumCoordinate given as its bounds and LengthText as its formatter.
    for (double* field : {&text->m_position.x, &text->m_position.y}) {
        wxTextCtrl* coordinate = MakeNumberBox(area, LengthText(*field));
        row->Add(coordinate, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
        BindTypedNumber(
            coordinate, host, 0.0, MaximumCoordinate, LengthText, [field] { return *field; },
            [field](double v) { *field = v; });
    }
    AddAngleRow(area, host, text);
    area->GetSizer()->Layout();
}
