/*
 * Builds Code 39 n/w patterns. Each builder first reduces the data to characters of the
 * 43-character set, either directly or through the full-ASCII shifts. Code39Pattern then frames
 * those characters with '*', appending each character's pattern and a narrow gap.
 */
#include "objects/linear/Code39.h"

#include "objects/linear/CharFilter.h"
#include "objects/linear/FullAscii.h"
#include "objects/linear/LinearTables.h"

namespace
{

constexpr int Code39DataChars = 43;
// This is the index of '*' in Code39Chars, used for start and stop; because it lies outside 0 to
// 42, Code39Value rejects it in data.
constexpr int Code39StartStop = 43;

// Check value of c (0 to 42), or -1 when c is not one of the 43 data characters.
int Code39Value(wxUniChar c)
{
    const int value = TableIndex(Code39Chars, c);
    return value < Code39DataChars ? value : -1;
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
    // For example, "AB" has values 10 and 11, sum 21, so the check character is 'L'.
    text = data + wxString(Code39Chars[sum % Code39DataChars]);
    return Code39Pattern(text);
}

wxString EncodeCode39FullAscii(wxString& data, wxString& text)
{
    static const wchar_t shifts[4] = {L'$', L'%', L'/', L'+'};
    text = ConvertFullAscii(data, StandsForItself, shifts);
    return Code39Pattern(text);
}
