/*
 * Builds the 2 of 5 width patterns. Both builders keep the digits, add the Mod10CheckChar digit
 * and look up each digit's five elements in TwoOfFiveElements.
 */
#include "objects/linear/TwoOfFive.h"

#include "objects/linear/CharFilter.h"
#include "objects/linear/LinearTables.h"

wchar_t Mod10CheckChar(const wxString& digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const wxUniChar c = *it;
        if (c < '0' || c > '9')
            continue;
        sum += (static_cast<int>(c.GetValue()) - '0') * weight;
        // Weights alternate 3, 1 from the rightmost digit, so "123" sums 3*3 + 2*1 + 1*3 = 14,
        // giving check digit '6'.
        weight = 4 - weight;
    }
    return static_cast<wchar_t>(L'0' + (10 - sum % 10) % 10);
}

wxString EncodeStandard2of5(wxString& data, wxString& text)
{
    data = KeepDigits(data);
    text = data;
    wxString pattern = L"212111";
    // Only the bars carry data: a wide bar is 3 modules, every bar is followed by a narrow space.
    for (wxUniChar digit : data + wxString(Mod10CheckChar(data)))
        for (wchar_t element : wxString(TwoOfFiveElements[digit.GetValue() - '0']))
            pattern += element == L'W' ? L"31" : L"11";
    pattern += L"211121";
    return pattern;
}

wxString EncodeInterleaved2of5(wxString& data, wxString& text)
{
    data = KeepDigits(data);
    text = data;
    // An even count gets a leading '0' so that the count is even once the check digit is added;
    // "12" becomes "012" plus its check digit, and empty data gives "00".
    wxString digits = data.length() % 2 == 0 ? L"0" + data : data;
    digits += Mod10CheckChar(digits);
    wxString pattern = L"NNNN";
    for (size_t i = 0; i + 1 < digits.length(); i += 2) {
        // The first digit of each pair sets the five bars and the second sets the five spaces,
        // which alternate with them.
        const wchar_t* bars = TwoOfFiveElements[digits[i].GetValue() - '0'];
        const wchar_t* spaces = TwoOfFiveElements[digits[i + 1].GetValue() - '0'];
        for (int k = 0; k < 5; ++k) {
            pattern += bars[k];
            pattern += spaces[k];
        }
    }
    pattern += L"WNN";
    return pattern;
}
