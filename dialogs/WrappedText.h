#pragma once

#include <wx/string.h>

class wxWindow;

// The text broken into lines that each fit `width` pixels in the window's font: at a space where one
// comes early enough (the space stays at the end of its line), otherwise inside the word, so that a long
// path is broken too rather than cut. Removing the line breaks added gives the text back.
wxString WrapToWidth(const wxWindow& window, const wxString& text, int width);
