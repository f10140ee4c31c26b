#pragma once

#include <wx/string.h>

// Codabar (AIM USS Codabar), start A and stop B, no check character. Keeps "0123456789-$:/.+" (the
// letters A to D are dropped like any other character); data becomes the kept characters, text 'A'
// followed by them. Returns lower-case n/w letters, eight per character (seven elements and a gap).
wxString EncodeCodabar(wxString& data, wxString& text);
