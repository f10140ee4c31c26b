/*
 * Builds the About box: a fixed description with the program's version formatted in, laid out
 * above one OK button, with the dialog then sized to fit them.
 */
#include "app/AboutDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "objects/SharedConstants.h"

wxString AboutText()
{
    // FromUTF8 reads the literal's bytes as UTF-8 so the dashes show as written; AppVersion fills
    // the one %s.
    return wxString::Format(
        wxString::FromUTF8(
            "Quillon v%s is a powerful barcode label software that simplifies the creation of barcode "
            "labels.\n\nIt supports a wide range of barcode types, including QR, Code39, Code128, GS1128, "
            "and "
            "more.\n\nAvailable across multiple platforms \u2014 Windows, Mac, and Linux \u2014 Quillon "
            "ensures "
            "seamless operation\non your preferred system.\n\nIt also integrates effortlessly with various "
            "databases like MySQL, SQL Server, SQLite, and MongoDB,\nallowing you to generate barcode labels "
            "directly from your data."),
        AppVersion);
}

AboutDialog::AboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxT("About Quillon"), wxDefaultPosition, wxSize(500, 300),
               wxDEFAULT_DIALOG_STYLE, wxT("dialog"))
{
    auto text =
        new wxStaticText(this, wxID_ANY, AboutText(), wxDefaultPosition, wxDefaultSize, 0, wxT("staticText"));
    // The 460-pixel wrap plus the 15-pixel border on each side comes to 490, inside the 500
    // starting width; SetSizerAndFit then sizes the dialog to the wrapped text.
    text->Wrap(460);
    auto sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 1, wxALL | wxEXPAND, 15);
    // Proportion 0 keeps the button row at its own height, so any stretch goes to the text.
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALIGN_CENTRE | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}
