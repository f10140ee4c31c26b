/*
 * Breaks text into lines that fit a pixel width in the window's font, preferring a space and
 * otherwise breaking inside a word.
 */
#include "dialogs/WrappedText.h"

#include <wx/window.h>

wxString WrapToWidth(const wxWindow& window, const wxString& text, int width)
{
    wxString wrapped, line;
    for (const wxUniChar c : text) {
        if (c == '\n') {
            wrapped += line + c;
            line.clear();
            continue;
        }
        line += c;
        if (line.length() < 2 || window.GetTextExtent(line).x <= width)
            continue;
        const size_t space = line.find_last_of(' ', line.length() - 2);
        // With no usable space the last character moves to the next line: "abc" too wide gives
        // "ab\n" and carries "c" on.
        const size_t end = space != wxString::npos && space > 0 ? space + 1 : line.length() - 1;
        wrapped += line.Left(end) + wxT("\n");
        line = line.Mid(end);
    }
    return wrapped + line;
}
