#pragma once

#include <wx/dialog.h>

// The About box of the toolbar's Help button: what the program does and its version, and one OK button.
class AboutDialog : public wxDialog
{
  public:
    explicit AboutDialog(wxWindow* parent);
};

// The About box's text with the program's version filled in.
wxString AboutText();
