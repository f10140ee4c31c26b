/*
 * Each accepted character's value indexes CodabarPatterns, and every pattern gets a narrow gap
 * after it. The kept characters are framed by the start and stop patterns.
 */
#include "objects/linear/Codabar.h"

#include "objects/linear/CharFilter.h"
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
        const int value = TableIndex(CodabarChars, c);
        // Values 16 to 19 are A to D, the start/stop letters, so they never count as data.
        if (value < 0 || value >= CodabarDataChars)
            continue;
        kept += c;
        AppendChar(pattern, value);
    }
    AppendChar(pattern, CodabarStop);
    data = kept;
    text = L"A" + kept;
    return pattern;
}
