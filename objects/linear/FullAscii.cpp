/*
 * Maps characters 0 to 127 onto the shared full-ASCII table. ConvertFullAscii keeps what the
 * symbology accepts and turns every other character into a shift from the caller's table, picked
 * by its Shift index, followed by the capital letter that FullAsciiShift gives.
 */
#include "objects/linear/FullAscii.h"

namespace
{

// The order matches the shifts array the callers pass.
enum Shift { Dollar, Percent, Slash, Plus };

struct ShiftedChar {
    Shift shift;
    wchar_t letter;
};

// Ranges are tested in rising order; digits, capitals and space are left to standsForItself and
// have no branch of their own. For example, 1 gives $A, '!' gives /A, 'a' gives +A and 127 gives
// %T.
ShiftedChar FullAsciiShift(wchar_t c)
{
    if (c == 0)
        return {Percent, L'U'};
    if (c <= 26)
        return {Dollar, static_cast<wchar_t>(c + 64)};
    if (c <= 31)
        return {Percent, static_cast<wchar_t>(L'A' + c - 27)};
    if (c <= L'/') // '!' to ',' and '/'
        return {Slash, static_cast<wchar_t>(c + 32)};
    if (c == L':')
        return {Slash, L'Z'};
    if (c <= L'?')
        return {Percent, static_cast<wchar_t>(L'F' + c - L';')};
    if (c == L'@')
        return {Percent, L'V'};
    if (c <= L'_')
        return {Percent, static_cast<wchar_t>(L'K' + c - L'[')};
    if (c == L'`')
        return {Percent, L'W'};
    if (c <= L'z')
        return {Plus, static_cast<wchar_t>(c - 32)};
    return {Percent, static_cast<wchar_t>(L'P' + c - L'{')};
}

} // namespace

wxString ConvertFullAscii(const wxString& data, bool (*standsForItself)(wchar_t), const wchar_t shifts[4])
{
    wxString text;
    for (wxUniChar uc : data) {
        if (uc.GetValue() > 127)
            continue;
        const wchar_t c = static_cast<wchar_t>(uc.GetValue());
        if (standsForItself(c)) {
            text += c;
        } else {
            const ShiftedChar shifted = FullAsciiShift(c);
            text += shifts[shifted.shift];
            text += shifted.letter;
        }
    }
    return text;
}
