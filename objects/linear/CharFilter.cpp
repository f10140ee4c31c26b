/*
 * Input filters for the linear encoders: digits only, and a character's value by its table
 * position.
 */
#include "objects/linear/CharFilter.h"

#include <cwchar>

wxString KeepDigits(const wxString& text)
{
    wxString digits;
    for (wxUniChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

int TableIndex(const wchar_t* chars, wxUniChar c)
{
    // wcschr also matches the table's terminating null, so 0 would otherwise give the table
    // length.
    if (c == 0)
        return -1;
    const wchar_t* found = std::wcschr(chars, static_cast<wchar_t>(c.GetValue()));
    return found ? static_cast<int>(found - chars) : -1;
}
