/*
 * Converts Code 128 data between its typed entity form and character codes. DecodeEntities does
 * the scanning for both the display decoder and the data decoder, and EncodeCode128Data writes the
 * reverse, so decoding its output gives the same characters.
 */
#include "objects/linear/Code128Entities.h"

#include "objects/linear/Code128.h"

namespace
{

std::wstring DecodeEntities(const wxString& text, bool literalHighKept)
{
    const std::wstring in = text.ToStdWstring();
    const size_t n = in.size();
    std::wstring out;
    size_t i = 0;
    while (i < n) {
        // An '&' at the end of the text or not followed by '#' is an ordinary character; with
        // literalHighKept false, characters above 127 typed as themselves are dropped here.
        if (in[i] != L'&' || i + 1 >= n || in[i + 1] != L'#') {
            if (literalHighKept || in[i] <= 127)
                out += in[i];
            ++i;
            continue;
        }
        size_t j = i + 2;
        int value = 0;
        // The bound j < i + 5 allows at most three digits, so "&#2470" gives code 247 followed by
        // the ordinary character '0'.
        while (j < n && j < i + 5 && in[j] >= L'0' && in[j] <= L'9')
            value = 10 * value + (in[j++] - L'0');
        if (value <= 255)
            out += static_cast<wchar_t>(value);
        else
            out += in.substr(i, j - i);
        if (j < n && in[j] == L';')
            ++j;
        i = j;
    }
    return out;
}

} // namespace

wxString DecodeCharEntities(const wxString& text)
{
    const std::wstring decoded = DecodeEntities(text, true);
    return wxString(decoded.data(), decoded.size());
}

std::wstring DecodeCode128Data(const wxString& data)
{
    return DecodeEntities(data, false);
}

wxString EncodeCode128Data(const std::wstring& decoded)
{
    wxString data;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const wchar_t c = decoded[i];
        // An '&' before '#' becomes "&#38;", so it cannot start an entity when decoded again.
        if (c > 127 || (c == L'&' && i + 1 < decoded.size() && decoded[i + 1] == L'#'))
            data += wxString::Format(L"&#%d;", static_cast<int>(c));
        else
            data += c;
    }
    return data;
}
