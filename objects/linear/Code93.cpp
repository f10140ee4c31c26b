#include "objects/linear/Code93.h"

#include <cwchar>
#include <vector>

#include "objects/linear/FullAscii.h"
#include "objects/linear/LinearTables.h"

namespace
{

constexpr int Code93Characters = 47;

// Value 0 to 46 of a character of the converted text.
int Code93Value(wchar_t c)
{
    return static_cast<int>(std::wcschr(Code93Chars, c) - Code93Chars);
}

bool InCode93Set(wchar_t c)
{
    const wchar_t* found = c != 0 ? std::wcschr(Code93Chars, c) : nullptr;
    return found && found - Code93Chars < 43;
}

wchar_t ShiftChar(AsciiShift shift)
{
    switch (shift) {
    case AsciiShift::Dollar:
        return Code93Chars[43];
    case AsciiShift::Percent:
        return Code93Chars[44];
    case AsciiShift::Slash:
        return Code93Chars[45];
    case AsciiShift::Plus:
        break;
    }
    return Code93Chars[46];
}

// Weighted sum mod 47 of the values, weights 1 to maxWeight from the right and again from 1.
int CheckValue(const std::vector<int>& values, int maxWeight)
{
    int sum = 0;
    int weight = 1;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum = (sum + *it * weight) % Code93Characters;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum;
}

} // namespace

wxString EncodeCode93(wxString& data, wxString& text)
{
    text.clear();
    for (wxUniChar uc : data) {
        if (uc.GetValue() > 127)
            continue;
        const wchar_t c = static_cast<wchar_t>(uc.GetValue());
        if (InCode93Set(c)) {
            text += c;
        } else {
            const ShiftedChar shifted = FullAsciiShift(c);
            text += ShiftChar(shifted.shift);
            text += shifted.letter;
        }
    }

    std::vector<int> values;
    for (wxUniChar c : text)
        values.push_back(Code93Value(static_cast<wchar_t>(c.GetValue())));
    values.push_back(CheckValue(values, 20)); // C
    values.push_back(CheckValue(values, 15)); // K

    wxString pattern = Code93StartStop;
    for (int value : values)
        pattern += Code93Patterns[value];
    pattern += Code93StartStop;
    pattern += L"11"; // termination bar and one module of space
    return pattern;
}
