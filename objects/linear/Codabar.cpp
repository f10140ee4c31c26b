#include "objects/linear/Codabar.h"

#include <cwchar>

#include "objects/linear/LinearTables.h"

namespace
{

constexpr int CodabarStart = 16; // 'A'
constexpr int CodabarStop = 17;  // 'B'
constexpr int CodabarDataChars = 16;

void AppendChar(wxString& pattern, int value)
{
    pattern += CodabarPatterns[value];
    pattern += L'n';
}

} // namespace

wxString EncodeCodabar(wxString& data, wxString& text)
{
    wxString kept;
    wxString pattern;
    AppendChar(pattern, CodabarStart);
    for (wxUniChar c : data) {
        if (c == 0 || !c.IsAscii())
            continue;
        const wchar_t* found = std::wcschr(CodabarChars, static_cast<wchar_t>(c.GetValue()));
        if (!found || found - CodabarChars >= CodabarDataChars)
            continue;
        kept += c;
        AppendChar(pattern, static_cast<int>(found - CodabarChars));
    }
    AppendChar(pattern, CodabarStop);
    data = kept;
    text = L"A" + kept;
    return pattern;
}
