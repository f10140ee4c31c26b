/*
 * Kept characters become values 0 to 10, which receive one or two mod-11 check values and are
 * framed by the start/stop pattern.
 */
#include "objects/linear/Code11.h"

#include <vector>

#include "objects/linear/CharFilter.h"
#include "objects/linear/LinearTables.h"

namespace
{

constexpr int Code11StartStop = 11;

// Weighted sum mod 11 of the values, weights 1 to maxWeight from the right and again from 1.
int CheckValue(const std::vector<int>& values, int maxWeight)
{
    int sum = 0;
    int weight = 1;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum = (sum + *it * weight) % 11;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum;
}

} // namespace

wxString EncodeCode11(wxString& data, wxString& text)
{
    text.clear();
    std::vector<int> values;
    for (wxUniChar c : data) {
        const int value = TableIndex(Code11Chars, c);
        if (value < 0 || value >= Code11StartStop)
            continue;
        text += c;
        values.push_back(value);
    }
    // K is chosen on the data count alone, before C is pushed. K's sum then covers the data and C,
    // with weights wrapping after 9.
    const bool withK = values.size() >= 11;
    values.push_back(CheckValue(values, 10)); // C
    if (withK)
        values.push_back(CheckValue(values, 9));

    wxString pattern = Code11Patterns[Code11StartStop];
    for (int value : values)
        pattern += Code11Patterns[value];
    pattern += Code11Patterns[Code11StartStop];
    return pattern;
}
