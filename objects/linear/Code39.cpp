#include "objects/linear/Code39.h"

#include <cwchar>

#include "objects/linear/FullAscii.h"
#include "objects/linear/LinearTables.h"

namespace
{

constexpr int Code39DataChars = 43;
constexpr int Code39StartStop = 43;

// Check value of c (0 to 42), or -1 when c is not one of the 43 data characters.
int Code39Value(wxUniChar c)
{
    if (c == 0 || c == '*' || !c.IsAscii())
        return -1;
    const wchar_t* found = std::wcschr(Code39Chars, static_cast<wchar_t>(c.GetValue()));
    return found ? static_cast<int>(found - Code39Chars) : -1;
}

wxString Keep43(const wxString& data)
{
    wxString kept;
    for (wxUniChar c : data)
        if (Code39Value(c) >= 0)
            kept += c;
    return kept;
}

void AppendChar(wxString& pattern, int value)
{
    pattern += Code39Patterns[value];
    pattern += L'n'; // the gap between characters
}

// '*', the characters of `text` (all of them in the 43-character set) and '*'.
wxString Code39Pattern(const wxString& text)
{
    wxString pattern;
    AppendChar(pattern, Code39StartStop);
    for (wxUniChar c : text)
        AppendChar(pattern, Code39Value(c));
    AppendChar(pattern, Code39StartStop);
    return pattern;
}

wchar_t ShiftChar(AsciiShift shift)
{
    switch (shift) {
    case AsciiShift::Dollar:
        return L'$';
    case AsciiShift::Percent:
        return L'%';
    case AsciiShift::Slash:
        return L'/';
    case AsciiShift::Plus:
        break;
    }
    return L'+';
}

bool StandsForItself(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || c == L' ' || c == L'-' || c == L'.';
}

} // namespace

wxString EncodeCode39(wxString& data, wxString& text)
{
    data = Keep43(data);
    text = data;
    return Code39Pattern(text);
}

wxString EncodeCode39Mod43(wxString& data, wxString& text)
{
    data = Keep43(data);
    int sum = 0;
    for (wxUniChar c : data)
        sum += Code39Value(c);
    text = data + wxString(Code39Chars[sum % Code39DataChars]);
    return Code39Pattern(text);
}

wxString EncodeCode39FullAscii(wxString& data, wxString& text)
{
    text.clear();
    for (wxUniChar uc : data) {
        if (uc.GetValue() > 127)
            continue;
        const wchar_t c = static_cast<wchar_t>(uc.GetValue());
        if (StandsForItself(c)) {
            text += c;
        } else {
            const ShiftedChar shifted = FullAsciiShift(c);
            text += ShiftChar(shifted.shift);
            text += shifted.letter;
        }
    }
    return Code39Pattern(text);
}
