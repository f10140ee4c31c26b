/*
 * Converts between wxString and the driver manager's UTF-16 wide text. Code points above U+FFFF
 * are split into surrogate pairs on the way in and joined again on the way out.
 */
#include "data/odbc/OdbcText.h"

#include <wx/strconv.h>

static_assert(sizeof(SQLWCHAR) == 2, "the driver manager's wide text is UTF-16");

std::vector<SQLWCHAR> ToOdbcText(const wxString& text)
{
    std::vector<SQLWCHAR> units;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
        // For example, U+1F600 leaves 0xF600, giving a high unit of 0xD83D and a low unit of
        // 0xDE00.
        if (c >= 0x10000) {
            units.push_back(static_cast<SQLWCHAR>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<SQLWCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<SQLWCHAR>(c));
        }
    }
    units.push_back(0);
    return units;
}

wxString FromOdbcText(const SQLWCHAR* text, size_t length)
{
    wxString result;
    for (size_t i = 0; i < length && text[i] != 0; ++i) {
        wxUint32 c = text[i];
        // A low surrogate on its own is kept as it is.
        if (c >= 0xD800 && c < 0xDC00) {
            // A high surrogate without its low half (a value cut by a buffer) is dropped.
            if (i + 1 >= length || text[i + 1] < 0xDC00 || text[i + 1] >= 0xE000)
                continue;
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        result += wxUniChar(c);
    }
    return result;
}
