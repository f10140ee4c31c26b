#pragma once

#include <wx/string.h>

// The decimal digits '0' to '9' of text, in order.
wxString KeepDigits(const wxString& text);
