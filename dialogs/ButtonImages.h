#pragma once

#include <wx/string.h>

class wxBitmapButton;

// Gives the button the PNG picture at the relative path, scaled to ButtonIconSize, on the left of its
// label; brightened by 50 for the highlighted variant. A missing or unreadable file leaves the button
// without an image.
void SetButtonImageBrightened(const wxString& relativePath, wxBitmapButton* button);
void SetButtonImage(const wxString& relativePath, wxBitmapButton* button);
