#include "objects/linear/Code128.h"

#include <string>
#include <vector>

#include "objects/linear/Code128Entities.h"

namespace
{

constexpr int StartA = 103;
constexpr int StartB = 104;
constexpr int StartC = 105;
constexpr int Stop = 106;
constexpr int CodeB = 100;
constexpr int CodeC = 99;
constexpr int Fnc1 = 102;

// Value of a decoded character in subset A, or -1 when subset A does not take it as data.
int ValueInSubsetA(wchar_t c)
{
    if (c >= 32 && c <= 95)
        return c - 32;
    if (c >= 1 && c <= 31)
        return c + 64;
    switch (c) {
    case EntityNul:
        return 64;
    case EntityFnc3:
        return 96;
    case EntityFnc2:
        return 97;
    case EntityFnc4A:
        return 101;
    case EntityFnc1:
        return Fnc1;
    default:
        return -1;
    }
}

// Value of a decoded character in subset B, or -1 when subset B does not take it as data.
int ValueInSubsetB(wchar_t c)
{
    if (c >= 32 && c <= 127)
        return c - 32;
    switch (c) {
    case EntityFnc3:
        return 96;
    case EntityFnc2:
        return 97;
    case EntityFnc4B:
        return 100;
    case EntityFnc1:
        return Fnc1;
    default:
        return -1;
    }
}

// Start, data values, check character (start + sum of i x value_i, mod 103) and stop.
wxString SymbolPattern(int start, const std::vector<int>& values)
{
    const auto& table = Code128PatternTable();
    wxString pattern = table[start];
    long check = start % 103;
    for (size_t i = 0; i < values.size(); ++i) {
        check = (check + static_cast<long>((i + 1) % 103) * values[i]) % 103;
        pattern += table[values[i]];
    }
    pattern += table[check];
    pattern += table[Stop];
    return pattern;
}

// What a reader shows of the encoded characters: printable ASCII only.
std::wstring Printable(const std::wstring& kept)
{
    std::wstring shown;
    for (wchar_t c : kept)
        if (c >= 32 && c <= 126)
            shown += c;
    return shown;
}

wxString EncodeFixedSubset(wxString& data, wxString& text, int start, int (*valueOf)(wchar_t))
{
    std::wstring kept;
    std::vector<int> values;
    for (wchar_t c : DecodeCode128Data(data)) {
        const int value = valueOf(c);
        if (value < 0)
            continue;
        kept += c;
        values.push_back(value);
    }
    data = EncodeCode128Data(kept);
    text = Printable(kept);
    return SymbolPattern(start, values);
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

} // namespace

wxString EncodeCode128A(wxString& data, wxString& text)
{
    return EncodeFixedSubset(data, text, StartA, ValueInSubsetA);
}

wxString EncodeCode128B(wxString& data, wxString& text)
{
    return EncodeFixedSubset(data, text, StartB, ValueInSubsetB);
}

wxString EncodeCode128C(wxString& data, wxString& text)
{
    std::wstring kept;
    for (wchar_t c : DecodeCode128Data(data))
        if (IsDigit(c) || c == EntityFnc1)
            kept += c;
    data = EncodeCode128Data(kept);

    // Digits go in pairs: a run of odd length between FNC1s gets a '0' in front, and the text shows it,
    // because that is what a reader returns.
    std::wstring shown;
    std::vector<int> values;
    size_t i = 0;
    while (i < kept.size()) {
        if (kept[i] == EntityFnc1) {
            values.push_back(Fnc1);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < kept.size() && IsDigit(kept[end]))
            ++end;
        std::wstring run = kept.substr(i, end - i);
        if (run.size() % 2 == 1)
            run.insert(run.begin(), L'0');
        for (size_t k = 0; k < run.size(); k += 2)
            values.push_back(10 * (run[k] - L'0') + (run[k + 1] - L'0'));
        shown += run;
        i = end;
    }
    text = shown;
    return SymbolPattern(StartC, values);
}

wxString EncodeCode128Auto(const wxString& text)
{
    const std::wstring t = text.ToStdWstring();
    const size_t n = t.size();
    std::vector<int> values;
    int subset = StartC;
    size_t i = 0;
    while (i < n) {
        const wchar_t c = t[i];
        if (c == EntityFnc1) {
            values.push_back(Fnc1);
            ++i;
        } else if ((i + 4 < n && IsDigit(c) && IsDigit(t[i + 1]) && IsDigit(t[i + 2]) && IsDigit(t[i + 3])) ||
                   (subset == StartC && i + 1 < n && IsDigit(c) && IsDigit(t[i + 1]))) {
            if (subset != StartC) {
                values.push_back(CodeC);
                subset = StartC;
            }
            values.push_back(10 * (c - L'0') + (t[i + 1] - L'0'));
            i += 2;
        } else {
            // DEL and anything outside 32 to 127 have no place in the symbol.
            if (c >= 32 && c <= 126) {
                if (subset != StartB) {
                    values.push_back(CodeB);
                    subset = StartB;
                }
                values.push_back(c - 32);
            }
            ++i;
        }
    }
    return SymbolPattern(StartC, values);
}
