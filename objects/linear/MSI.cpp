#include "objects/linear/MSI.h"

#include "objects/linear/CharFilter.h"

namespace
{

// Check digit of the digits: the odd-position digits from the right read as one number and doubled,
// the digits of the product added to the even-position digits. The doubling works on the digit text,
// so any length gives the right digit.
wchar_t MsiCheckChar(const wxString& digits)
{
    const size_t n = digits.length();
    wxString odd; // positions 1, 3, 5, ... from the right, in their left-to-right order
    int sum = 0;
    for (size_t i = 0; i < n; ++i) {
        if ((n - i) % 2 == 1)
            odd += digits[i];
        else
            sum += static_cast<int>(digits[i].GetValue()) - '0';
    }
    int carry = 0;
    for (auto it = odd.rbegin(); it != odd.rend(); ++it) {
        const int doubled = 2 * (static_cast<int>((*it).GetValue()) - '0') + carry;
        sum += doubled % 10;
        carry = doubled / 10;
    }
    sum += carry;
    return static_cast<wchar_t>(L'0' + (10 - sum % 10) % 10);
}

// Four bits of the digit, most significant first: 0 as narrow bar and wide space, 1 the other way.
void AppendDigit(wxString& pattern, wxUniChar digit)
{
    const int value = static_cast<int>(digit.GetValue()) - '0';
    for (int bit = 3; bit >= 0; --bit)
        pattern += (value >> bit) & 1 ? L"21" : L"12";
}

} // namespace

wxString EncodeMSI(wxString& data, wxString& text)
{
    data = KeepDigits(data);
    text = data;
    wxString pattern = L"21";
    for (wxUniChar digit : data)
        AppendDigit(pattern, digit);
    AppendDigit(pattern, MsiCheckChar(data));
    pattern += L"121";
    return pattern;
}
