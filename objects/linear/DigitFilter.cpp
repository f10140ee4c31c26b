/*
 * Filters a string down to its ASCII decimal digits, in order.
 */
#include "objects/linear/DigitFilter.h"

wxString KeepDigits(const wxString& text)
{
    wxString digits;
    for (wxUniChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}
