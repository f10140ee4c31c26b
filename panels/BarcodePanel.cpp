/*
 * Builds the barcode property panel in the given area: the symbology chooser, the content rows,
 * sizes, position, angle, the human-readable text rows and the two-dimensional option rows. Each
 * row that belongs only to some symbologies is stored in a SymbologyRows table indexed by
 * BarcodeRow. ShowSymbologyRows shows or hides each of those rows from IsRowShown, once when the
 * panel is built and again after every symbology change. Controls write straight into the CBarcode
 * and ask the PanelHost to repaint the frame.
 */
#include "panels/BarcodePanel.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "data/bound/CBarcodeWithDataSource.h"
#include "objects/CBarcode.h"
#include "objects/InterfaceImages.h"
#include "panels/BarcodePanelParts.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/ReadOnlyChooser.h"
#include "panels/logic/PanelNumbers.h"
#include "panels/logic/TwoDimensionalOptions.h"
#include "platform/NumberText.h"

namespace
{
using R = BarcodeRow;

// The chooser's image of a symbology: "image/<name>.png" where the program reads its interface pictures,
// 16 x 16, or a coloured square when there is no such file.
wxBitmap SymbologyImage(const SymbologyEntry& entry)
{
    const wxString path = InterfaceFilePath(wxString::Format(wxT("\\image\\%s.png"), entry.name));
    wxImage image;
    if (wxFileExists(path)) {
        // wxLogNull silences logging while it exists, so a file that cannot be read falls through
        // to the coloured square without a message.
        wxLogNull quiet;
        image.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    if (!image.IsOk()) {
        image.Create(16, 16);
        // Entries with an id of 27 or more get a green square, the others a blue one.
        const bool green = entry.id >= 27;
        image.SetRGB(wxRect(0, 0, 16, 16), 0, green ? 255 : 0, green ? 0 : 255);
    }
    // Pictures of any other size are rescaled so that every entry in the chooser has the same
    // size.
    if (image.GetWidth() != 16 || image.GetHeight() != 16)
        image.Rescale(16, 16, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

// Every entry below BarcodeRowCount must already hold a window, since each one is shown or hidden
// without a null check.
void ShowSymbologyRows(const SymbologyRows& rows, int symbology, bool showText)
{
    for (int row = 0; row < BarcodeRowCount; ++row)
        rows[row]->Show(IsRowShown(static_cast<BarcodeRow>(row), symbology, showText));
}

void AddSymbologyChooser(wxWindow* area, CBarcode* barcode, wxBoxSizer* row, wxBitmapComboBox*& chooser)
{
    AddCaption(area, row, wxT("Symbology:"));
    chooser = new ReadOnlyChooser<wxBitmapComboBox>(area, wxID_ANY, wxString(), wxDefaultPosition,
                                                    wxDefaultSize, 0, nullptr, wxCB_READONLY);
    for (const SymbologyEntry& entry : SymbologyEntries) {
        const int item = chooser->Append(entry.name, SymbologyImage(entry));
        // Each item carries its symbology id as client data, so the item order need not follow the
        // ids; the symbology handler reads the id back from there.
        chooser->SetClientData(item, reinterpret_cast<void*>(static_cast<wxIntPtr>(entry.id)));
    }
    chooser->SetSelection(SymbologyItemOf(barcode->GetSymbology()));
    row->Add(chooser, 1, wxEXPAND);
}

// A length row: box "%.2f", "+" and "-" by 0.1 with the floor 0.1, typed values from 0.1 on.
wxTextCtrl* AddLengthRow(wxWindow* parent, wxSizer* row, PanelHost* host, const wxString& caption,
                         std::function<double()> get, std::function<void(double)> set)
{
    // get and set let one row serve both width and height; height goes through SetHeight.
    AddCaption(parent, row, caption);
    wxTextCtrl* box = MakeNumberBox(parent, LengthText(get()));
    row->Add(box, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    const StepButtons steps = AddStepButtons(parent, row);
    for (const auto& [button, direction] : {std::make_pair(steps.plus, 1), std::make_pair(steps.minus, -1)}) {
        const int step = direction;
        // A button steps from the current value with StepBarcodeLength, and ChangeValue updates
        // the box without sending a text event.
        button->Bind(wxEVT_BUTTON, [box, host, get, set, step](wxCommandEvent&) {
            set(StepBarcodeLength(get(), step));
            box->ChangeValue(LengthText(get()));
            host->RepaintFrame();
        });
    }
    // Typed values are given the range MinimumBarcodeLength to 1e6.
    BindTypedNumber(box, host, MinimumBarcodeLength, 1e6, LengthText, get, set);
    return box;
}

// Puts the caption and a 60-wide box in a new row of its own; typed values are given the range 0
// to MaximumCoordinate and written through the pointer.
void AddCoordinateRow(wxWindow* area, PanelHost* host, const wxString& caption, double* field)
{
    wxBoxSizer* row = AddRowSizer(area);
    AddCaption(area, row, caption);
    wxTextCtrl* box = MakeNumberBox(area, LengthText(*field), 60, wxTE_NOHIDESEL);
    row->Add(box, 0, wxALIGN_CENTER_VERTICAL);
    BindTypedNumber(
        box, host, 0.0, MaximumCoordinate, LengthText, [field] { return *field; },
        [field](double v) { *field = v; });
}

// The caption is left out when it is empty. The box is handed back through the reference so that
// the caller can bind it.
wxPanel* AddCheckRow(wxWindow* area, const wxString& caption, const wxString& label, bool checked,
                     wxCheckBox*& box)
{
    wxPanel* row = AddRowPanel(area);
    if (!caption.empty())
        AddCaption(row, row->GetSizer(), caption);
    box = new wxCheckBox(row, wxID_ANY, label);
    box->SetValue(checked);
    row->GetSizer()->Add(box, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

// Builds the rows for the checksum, the human-readable text, its font, size and position, and the
// narrow/wide ratio, and stores each one in rows.
void AddTextRows(wxWindow* area, PanelHost* host, CBarcode* barcode, SymbologyRows& rows)
{
    wxCheckBox* checksum = nullptr;
    rows[int(R::Checksum)] = AddCheckRow(area, wxString(), wxT("Checksum"), barcode->m_code39Check, checksum);
    checksum->Bind(wxEVT_CHECKBOX, [host, barcode](wxCommandEvent& event) {
        barcode->m_code39Check = event.IsChecked();
        host->RepaintFrame();
    });

    wxCheckBox* showText = nullptr;
    rows[int(R::ShowText)] =
        AddCheckRow(area, wxT("Show Human Readable:"), wxString(), barcode->m_showText, showText);

    wxPanel* fontRow = AddRowPanel(area);
    AddCaption(fontRow, fontRow->GetSizer(), wxT("HR Font:"));
    AddFaceControls(fontRow, fontRow->GetSizer(), host, wxT("Select Font"),
                    {&barcode->m_fontFace, &barcode->m_fontSize, &barcode->m_bold, &barcode->m_italic,
                     &barcode->m_underline});
    rows[int(R::HrFont)] = fontRow;

    wxPanel* sizeRow = AddRowPanel(area);
    AddCaption(sizeRow, sizeRow->GetSizer(), wxT("Point Size:"));
    AddPointSizeControls(sizeRow, sizeRow->GetSizer(), host, &barcode->m_fontSize, false);
    rows[int(R::PointSize)] = sizeRow;

    // Bound after the font and size rows exist, because checking the box shows or hides them and
    // lays out the area again.
    showText->Bind(wxEVT_CHECKBOX, [host, barcode, area, fontRow, sizeRow](wxCommandEvent& event) {
        barcode->m_showText = event.IsChecked();
        fontRow->Show(event.IsChecked());
        sizeRow->Show(event.IsChecked());
        area->Layout();
        host->RepaintFrame();
    });

    wxPanel* positionRow = AddRowPanel(area);
    auto* column = new wxBoxSizer(wxVERTICAL);
    positionRow->GetSizer()->Add(column, 1, wxEXPAND);
    column->Add(new wxStaticText(positionRow, wxID_ANY, wxT("HR Position:")), 0, wxBOTTOM, 3);
    const std::pair<const char*, int> positions[] = {
        {"Top", TEXT_ABOVE}, {"Left", TEXT_LEFT}, {"Right", TEXT_RIGHT}, {"Bottom", TEXT_BELOW}};
    for (const auto& [caption, value] : positions) {
        auto* button = new wxRadioButton(positionRow, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                                         value == TEXT_ABOVE ? wxRB_GROUP : 0);
        button->SetValue(barcode->m_textPosition == value);
        column->Add(button, 0, wxLEFT, 10);
        const int stored = value;
        button->Bind(wxEVT_RADIOBUTTON, [host, barcode, stored](wxCommandEvent&) {
            barcode->m_textPosition = stored;
            host->RepaintFrame();
        });
    }
    rows[int(R::HrPosition)] = positionRow;

    wxPanel* ratioRow = AddRowPanel(area);
    AddCaption(ratioRow, ratioRow->GetSizer(), wxT("N/W Ratio:"));
    auto* ratio = new ReadOnlyChooser<wxComboBox>(ratioRow, wxID_ANY, wxString(), wxDefaultPosition,
                                                  wxDefaultSize, RatioItems, wxCB_READONLY);
    // A ratio that is not in the list gives a negative item: a warning is logged and the chooser
    // shows no selection. Its handler ignores negative selections.
    const int ratioItem = RatioItemOf(barcode->m_ratio);
    if (ratioItem < 0)
        wxLogWarning(wxT("NW Ratio %s is not in available options"), OneDecimalText(barcode->m_ratio));
    ratio->SetSelection(ratioItem);
    ratioRow->GetSizer()->Add(ratio, 1, wxEXPAND);
    ratio->Bind(wxEVT_COMBOBOX, [host, barcode, ratio](wxCommandEvent&) {
        const int item = ratio->GetSelection();
        if (item >= 0)
            barcode->m_ratio = RatioOfItem(item);
        host->RepaintFrame();
    });
    rows[int(R::Ratio)] = ratioRow;
}
} // namespace

// Clears the area first. isPlain decides which rows appear: the text-to-encode box only when it is
// true, and the formula area and the conversion toggle only when it is false, with the formula
// area also needing a bound barcode.
void BuildBarcodePanel(PanelHost* host, wxWindow* area, CBarcode* barcode, bool isPlain,
                       const wxString& formula)
{
    ResetPropertyArea(area);
    AddTitle(area, wxT("Barcode Properties"));
    SymbologyRows rows{};

    wxBitmapComboBox* chooser = nullptr;
    AddSymbologyChooser(area, barcode, AddRowSizer(area), chooser);

    wxComboBox* identifiers = nullptr;
    rows[int(R::ApplicationIdentifier)] = AddApplicationIdentifierRow(area, identifiers);

    wxPanel* subsetRow = AddRowPanel(area);
    AddCaption(subsetRow, subsetRow->GetSizer(), wxT("Code128 Subset:"));
    auto* subset = new ReadOnlyChooser<wxComboBox>(subsetRow, wxID_ANY, wxString(), wxDefaultPosition,
                                                   wxDefaultSize, Code128SubsetItems, wxCB_READONLY);
    // A subset outside 0 to 2 shows as no selection, and choosing nothing leaves the subset
    // unchanged.
    subset->SetSelection(
        barcode->m_code128Subset >= 0 && barcode->m_code128Subset < 3 ? barcode->m_code128Subset : -1);
    subsetRow->GetSizer()->Add(subset, 1, wxEXPAND);
    subset->Bind(wxEVT_COMBOBOX, [host, barcode, subset](wxCommandEvent&) {
        if (subset->GetSelection() < 0)
            return;
        barcode->m_code128Subset = subset->GetSelection();
        host->RepaintFrame();
    });
    rows[int(R::Code128Subset)] = subsetRow;

    // Null when the barcode is not a CBarcodeWithDataSource; then no formula area is added.
    auto* bound = dynamic_cast<CBarcodeWithDataSource*>(barcode);
    wxTextCtrl* textToEncode = isPlain ? AddTextToEncode(area, host, barcode) : nullptr;
    // Called even without a text box; the handler checks for null.
    BindApplicationIdentifier(identifiers, textToEncode);
    if (!isPlain && bound)
        AddFormulaArea(area, host, bound, formula);

    rows[int(R::Addon)] = AddAddonRow(area, host, barcode);

    if (!isPlain)
        AddConversionToggle(area, host, wxT("Change To TrueType Text"),
                            &PanelHost::ConvertSelectedBarcodeToText);

    // The width row is not in the table, so it shows for every symbology; the height row is in the
    // table.
    AddLengthRow(
        area, AddRowSizer(area), host, wxT("Width:"), [barcode] { return barcode->m_width; },
        [barcode](double v) { barcode->m_width = v; });
    wxPanel* heightRow = AddRowPanel(area);
    AddLengthRow(
        heightRow, heightRow->GetSizer(), host, wxT("Height:"), [barcode] { return barcode->m_height; },
        [barcode](double v) { barcode->SetHeight(v); });
    rows[int(R::Height)] = heightRow;

    auto* cornerRow = AddRowSizer(area);
    AddCaption(area, cornerRow, wxT("Upper Left Corner Coordinates:"));
    AddCoordinateRow(area, host, wxT("X:"), &barcode->m_origin.x);
    AddCoordinateRow(area, host, wxT("Y:"), &barcode->m_origin.y);
    AddAngleRow(area, host, barcode);

    // These two calls fill the rest of the table, so they must come before the first
    // ShowSymbologyRows.
    AddTextRows(area, host, barcode, rows);
    AddTwoDimensionalRows(area, host, barcode, rows);

    ShowSymbologyRows(rows, barcode->GetSymbology(), barcode->m_showText);
    // The table is an array of window pointers, so the handler keeps a copy of it.
    chooser->Bind(wxEVT_COMBOBOX, [host, area, barcode, chooser, rows](wxCommandEvent&) {
        const int item = chooser->GetSelection();
        if (item < 0)
            return;
        // The id stored as client data when the item was appended.
        barcode->m_symbology = static_cast<int>(reinterpret_cast<wxIntPtr>(chooser->GetClientData(item)));
        // The QR Code "Auto" item may have stored 0 since the PDF417 row was built; the Aztec level row
        // shows "Auto Select" for the level a new barcode carries.
        if (barcode->m_symbology == SYMBOLOGY_PDF417)
            UseAutomaticPdf417Level(*barcode);
        else if (barcode->m_symbology == SYMBOLOGY_AZTEC)
            UseAutomaticAztecLevel(*barcode);
        ShowSymbologyRows(rows, barcode->m_symbology, barcode->m_showText);
        area->Layout();
        host->RepaintFrame();
    });
    // One layout after all rows are added and the rows for the current symbology are shown.
    area->GetSizer()->Layout();
}
