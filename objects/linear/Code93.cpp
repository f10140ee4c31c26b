#include "objects/linear/Code93.h"

#include <vector>

#include "objects/linear/CharFilter.h"
#include "objects/linear/FullAscii.h"
#include "objects/linear/LinearTables.h"

namespace
{

constexpr int Code93Characters = 47;
constexpr int Code93DataChars = 43;

bool InCode93Set(wchar_t c)
{
    const int value = TableIndex(Code93Chars, c);
    return value >= 0 && value < Code93DataChars;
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
    // The shifts ($), (%), (/) and (+) are written as the last four characters of the table.
    text = ConvertFullAscii(data, InCode93Set, Code93Chars + Code93DataChars);

    std::vector<int> values;
    for (wxUniChar c : text)
        values.push_back(TableIndex(Code93Chars, c));
    values.push_back(CheckValue(values, 20)); // C
    values.push_back(CheckValue(values, 15)); // K

    wxString pattern = Code93StartStop;
    for (int value : values)
        pattern += Code93Patterns[value];
    pattern += Code93StartStop;
    pattern += L"11"; // termination bar and one module of space
    return pattern;
}
