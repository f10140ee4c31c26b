// The option rows of QR Code, Data Matrix, PDF417 and Aztec Code, and the "GS1" box. Each chooser
// stores the value of its item in one of the barcode's shared option fields.

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>

#include "objects/CBarcode.h"
#include "panels/BarcodePanelParts.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/ReadOnlyChooser.h"
#include "panels/logic/TwoDimensionalOptions.h"

namespace
{
// field points to an int member of CBarcode, so one function builds a chooser for any option
// field. The item shown first is the one OptionItemOfValue finds for the field's current value,
// and each choice writes OptionValueOfItem back.
wxPanel* AddOptionChooser(wxWindow* area, PanelHost* host, CBarcode* barcode, const wxString& caption,
                          OptionList list, int CBarcode::*field)
{
    wxPanel* row = AddRowPanel(area);
    AddCaption(row, row->GetSizer(), caption);
    const wxArrayString& items = OptionItems(list);
    auto* chooser = new ReadOnlyChooser<wxComboBox>(row, wxID_ANY, wxString(), wxDefaultPosition,
                                                    wxDefaultSize, items, wxCB_READONLY);
    chooser->SetSelection(OptionItemOfValue(list, barcode->*field));
    row->GetSizer()->Add(chooser, 1, wxEXPAND);
    chooser->Bind(wxEVT_COMBOBOX, [host, barcode, chooser, list, field](wxCommandEvent&) {
        const int item = chooser->GetSelection();
        // A selection outside the list leaves the field as it was; the frame is repainted either
        // way.
        if (item >= 0 && item < static_cast<int>(OptionItems(list).size()))
            barcode->*field = OptionValueOfItem(list, item);
        host->RepaintFrame();
    });
    return row;
}

// The two buttons form one group, since wxRB_GROUP is on the first. The button that matches
// IsSquareShape starts checked, and each one stores its DataMatrixShapeValue in m_option3.
wxPanel* AddShapeRow(wxWindow* area, PanelHost* host, CBarcode* barcode)
{
    wxPanel* row = AddRowPanel(area);
    auto* square =
        new wxRadioButton(row, wxID_ANY, wxT("Square"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* rectangle = new wxRadioButton(row, wxID_ANY, wxT("Rectangle"));
    (barcode->IsSquareShape() ? square : rectangle)->SetValue(true);
    row->GetSizer()->Add(square, 0, wxRIGHT, 10);
    row->GetSizer()->Add(rectangle, 0);
    for (wxRadioButton* button : {square, rectangle}) {
        // Each handler keeps whether its own button is the square one.
        const bool isSquare = button == square;
        button->Bind(wxEVT_RADIOBUTTON, [host, barcode, isSquare](wxCommandEvent&) {
            barcode->m_option3 = DataMatrixShapeValue(isSquare);
            host->RepaintFrame();
        });
    }
    return row;
}
} // namespace

// Builds every two-dimensional row whatever the symbology; ShowSymbologyRows decides later which
// of them show. The QR Code and PDF417 levels share m_option1, and several format and column rows
// share m_option2, so a choice made in one row changes the value that the others read.
void AddTwoDimensionalRows(wxWindow* area, PanelHost* host, CBarcode* barcode, SymbologyRows& rows)
{
    using R = BarcodeRow;
    // Run before the rows are built, so the PDF417 level chooser starts from the value it sets.
    UseAutomaticPdf417Level(*barcode);
    rows[int(R::QrLevel)] = AddOptionChooser(area, host, barcode, wxT("Error Correction Level:"),
                                             OptionList::QrLevel, &CBarcode::m_option1);
    rows[int(R::QrFormat)] =
        AddOptionChooser(area, host, barcode, wxT("Format:"), OptionList::QrFormat, &CBarcode::m_option2);
    rows[int(R::DataMatrixFormat)] = AddOptionChooser(area, host, barcode, wxT("Format:"),
                                                      OptionList::DataMatrixFormat, &CBarcode::m_option2);
    rows[int(R::DataMatrixShape)] = AddShapeRow(area, host, barcode);
    rows[int(R::Pdf417Level)] = AddOptionChooser(area, host, barcode, wxT("PDF417 EC Level:"),
                                                 OptionList::Pdf417Level, &CBarcode::m_option1);
    rows[int(R::Pdf417Columns)] = AddOptionChooser(area, host, barcode, wxT("PDF417 Columns:"),
                                                   OptionList::Pdf417Columns, &CBarcode::m_option2);
    rows[int(R::AztecFormat)] = AddOptionChooser(area, host, barcode, wxT("Aztec Format:"),
                                                 OptionList::AztecFormat, &CBarcode::m_option2);
    rows[int(R::AztecLevel)] = AddOptionChooser(area, host, barcode, wxT("Aztec EC Level:"),
                                                OptionList::AztecLevel, &CBarcode::m_option1);

    // The GS1 box writes m_gs1Mode directly and repaints the frame.
    wxPanel* gs1 = AddRowPanel(area);
    auto* box = new wxCheckBox(gs1, wxID_ANY, wxT("GS1"));
    box->SetValue(barcode->IsGS1Mode());
    gs1->GetSizer()->Add(box, 0);
    box->Bind(wxEVT_CHECKBOX, [host, barcode](wxCommandEvent& event) {
        barcode->m_gs1Mode = event.IsChecked();
        host->RepaintFrame();
    });
    rows[int(R::Gs1)] = gs1;
}
