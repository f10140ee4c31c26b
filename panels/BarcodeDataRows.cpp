// The rows through which the user gives a barcode its content: the Application Identifier chooser,
// the text to encode with its GS1-128 message line, the magic keyboard and the add-on digits.

#include <memory>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/valtext.h>

#include "objects/CBarcode.h"
#include "panels/BarcodePanelParts.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/ReadOnlyChooser.h"
#include "panels/logic/BarcodeDataEntry.h"

// Item 0 is preselected and items[0] is read, so ApplicationIdentifierCaptions needs at least one
// caption. The chooser is handed back through the reference so that BindApplicationIdentifier can
// add its handler to it.
wxPanel* AddApplicationIdentifierRow(wxWindow* area, wxComboBox*& chooser)
{
    wxPanel* row = AddRowPanel(area);
    auto* column = new wxBoxSizer(wxVERTICAL);
    row->GetSizer()->Add(column, 1, wxEXPAND);
    column->Add(new wxStaticText(row, wxID_ANY, wxT("Application Identifier:")), 0, wxBOTTOM, 3);
    wxArrayString items;
    for (const char* caption : ApplicationIdentifierCaptions)
        items.Add(caption);
    chooser = NarrowChooser(new ReadOnlyChooser<wxComboBox>(row, wxID_ANY, items[0], wxDefaultPosition,
                                                            wxDefaultSize, items, wxCB_READONLY),
                            items[0]);
    chooser->SetSelection(0);
    column->Add(chooser, 0, wxEXPAND);
    // The closed chooser is as wide as the area and cuts the longer captions: the line below it shows
    // the chosen one whole.
    auto* chosen = new wxStaticText(row, wxID_ANY, wxString());
    chosen->Hide();
    column->Add(chosen, 0, wxEXPAND | wxTOP, 3);
    chooser->Bind(wxEVT_COMBOBOX, [area, chooser, chosen](wxCommandEvent& event) {
        event.Skip(); // the sample line is the other handler's
        const int item = event.GetSelection();
        // Item 0 and out-of-range items hide the line under the chooser; only the other items show
        // their caption there.
        const bool named = item > 0 && item < static_cast<int>(chooser->GetCount());
        if (named) {
            wxString caption = chooser->GetString(item);
            // Captions may hold tabs; in the line they are shown as spaces.
            caption.Replace(wxT("\t"), wxT(" "));
            chosen->SetLabel(caption);
            // Wrapping to the chooser's width breaks a long caption over several lines instead of
            // widening the area.
            chosen->Wrap(chooser->GetSize().x);
        }
        chosen->Show(named);
        // Showing or hiding the line changes the row's height, so the whole area is laid out
        // again.
        area->Layout();
    });
    return row;
}

void BindApplicationIdentifier(wxComboBox* chooser, wxTextCtrl* box)
{
    // This is the second handler on the same chooser; because each one skips the event, both run.
    // When the panel has no text box, box is null (see BuildBarcodePanel) and nothing is appended.
    chooser->Bind(wxEVT_COMBOBOX, [box](wxCommandEvent& event) {
        event.Skip(); // the line under the chooser shows the chosen caption
        // The data changes when the box is next confirmed, as with typing.
        const wxString sample = ApplicationIdentifierSample(event.GetSelection());
        if (box && !sample.empty())
            box->AppendText(sample);
    });
}

// Builds a grey bordered block with the multiline text box and a red message line, then the magic
// keyboard toggle with its key grid. Returns the box.
wxTextCtrl* AddTextToEncode(wxWindow* area, PanelHost* host, CBarcode* barcode)
{
    auto* block = new wxPanel(area, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    block->SetBackgroundColour(wxColour(192, 192, 192));
    auto* column = new wxBoxSizer(wxVERTICAL);
    block->SetSizer(column);
    column->Add(new wxStaticText(block, wxID_ANY, wxT("Text to encode:")), 0, wxALL, 3);
    auto* box = AtLeastBestSize(new wxTextCtrl(block, wxID_ANY, barcode->m_data, wxDefaultPosition,
                                               wxDefaultSize, wxTE_MULTILINE | wxTE_PROCESS_ENTER),
                                wxSize(200, 90));
    column->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    auto* message = new wxStaticText(block, wxID_ANY, wxString());
    message->SetForegroundColour(wxColour(255, 0, 0));
    column->Add(message, 0, wxEXPAND | wxALL, 3);
    area->GetSizer()->Add(block, 0, wxEXPAND | wxALL, 6);

    TrackTyping(box);
    // Runs when Enter is pressed and when the box loses focus. It copies the text into m_data and
    // repaints. The message line changes only when Gs1MessageFor returns true; otherwise it keeps
    // what it showed before.
    auto store = [host, barcode, box, message]() {
        box->DiscardEdits();
        barcode->m_data = box->GetValue();
        wxString text;
        if (Gs1MessageFor(barcode->m_symbology, barcode->m_data, text)) {
            message->SetLabel(text);
            // A new message can change the block's height.
            message->GetParent()->Layout();
        }
        host->RepaintFrame();
    };
    box->Bind(wxEVT_TEXT_ENTER, [store](wxCommandEvent&) { store(); }); // consumed: no line break
    box->Bind(wxEVT_KILL_FOCUS, [store](wxFocusEvent& event) {
        store();
        // Skipping lets the toolkit's own focus handling go on.
        event.Skip();
    });

    auto* toggle = new wxToggleButton(area, wxID_ANY, wxT("Magic Keyboard"));
    area->GetSizer()->Add(toggle, 0, wxEXPAND | wxALL, 6);
    auto* grid =
        new wxPanel(area, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    // Four columns with 3-pixel gaps.
    auto* keys = new wxGridSizer(4, 3, 3);
    grid->SetSizer(keys);
    const std::vector<MagicKey>& magicKeys = MagicKeys();
    for (size_t index = 0; index < magicKeys.size(); ++index) {
        auto* key = new wxButton(grid, wxID_ANY, magicKeys[index].caption, wxDefaultPosition, wxDefaultSize,
                                 wxBU_EXACTFIT);
        AtLeastBestSize(key, wxSize(36, 21));
        keys->Add(key, 0, wxEXPAND);
        // Each key keeps its own index. The handler reads MagicKeys again and ignores an index
        // past its end. It appends the entity at the end of the text, not at the caret, and
        // returns focus to the box, so the data is stored on the next Enter or loss of focus.
        key->Bind(wxEVT_BUTTON, [box, index](wxCommandEvent&) {
            const std::vector<MagicKey>& all = MagicKeys();
            if (index >= all.size())
                return;
            box->SetValue(box->GetValue() + all[index].entity);
            box->SetFocus();
        });
    }
    area->GetSizer()->Add(grid, 0, wxEXPAND | wxLEFT, 15);
    // The grid starts hidden; the toggle shows and hides it and lays out the area again.
    grid->Hide();
    toggle->Bind(wxEVT_TOGGLEBUTTON, [grid, area](wxCommandEvent& event) {
        grid->Show(event.IsChecked());
        area->Layout();
    });
    return box;
}

// Unlike the text to encode, the add-on is applied and repainted on each change of its text.
wxPanel* AddAddonRow(wxWindow* area, PanelHost* host, CBarcode* barcode)
{
    wxPanel* row = AddRowPanel(area);
    AddCaption(row, row->GetSizer(), wxT("Addon:"));
    auto* box =
        AtLeastBestSize(new wxTextCtrl(row, wxID_ANY, barcode->m_supplement, wxDefaultPosition, wxDefaultSize,
                                       wxTE_PROCESS_ENTER, wxTextValidator(wxFILTER_DIGITS)),
                        wxSize(120, -1));
    row->GetSizer()->Add(box, 0, wxALIGN_CENTER_VERTICAL);
    box->Bind(wxEVT_TEXT, [host, barcode, box](wxCommandEvent&) {
        // The filter stops typed characters only: pasted text keeps its digits, five at most.
        const wxString digits = AddonDigitsOf(box->GetValue());
        if (digits != box->GetValue())
            box->ChangeValue(digits);
        ApplyAddon(*barcode, digits);
        host->RepaintFrame();
    });
    return row;
}
