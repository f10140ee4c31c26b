/*
 * Finds bracketed placeholders in a formula, splices values into them, and checks that each one
 * names a selected column binding.
 */
#include "data/bound/FormulaFields.h"

std::vector<FormulaPlaceholder> FindPlaceholders(const wxString& formula)
{
    std::vector<FormulaPlaceholder> placeholders;
    const size_t size = formula.length();
    size_t i = 0;
    while (i < size) {
        if (formula[i] != wxT('[')) {
            ++i;
            continue;
        }
        size_t close = i + 1;
        // The scan stops at a nested "[", so in "[[Code]]" the outer bracket fails and the next
        // one starts the placeholder.
        while (close < size && formula[close] != wxT('[') && formula[close] != wxT(']'))
            ++close;
        if (close < size && formula[close] == wxT(']') && close > i + 1) {
            // For "A[x]B": i=1 and close=3, giving start 1, length 3 and name "x"; scanning
            // resumes at index 4.
            placeholders.push_back({i, close - i + 1, formula.Mid(i + 1, close - i - 1)});
            i = close + 1;
        } else {
            ++i;
        }
    }
    return placeholders;
}

wxString FillPlaceholders(const wxString& formula, const std::vector<FormulaPlaceholder>& placeholders,
                          const wxArrayString& values)
{
    wxString filled;
    size_t copied = 0;
    for (size_t k = 0; k < placeholders.size(); ++k) {
        // Copies the literal text between the previous placeholder's end and this one's opening
        // bracket.
        filled += formula.Mid(copied, placeholders[k].start - copied);
        if (k < values.size())
            filled += values[k];
        copied = placeholders[k].start + placeholders[k].length;
    }
    filled += formula.Mid(copied);
    return filled;
}

bool CheckFormulaFields(const wxString& formula, const std::vector<ColumnBinding>& bindings)
{
    const std::vector<FormulaPlaceholder> placeholders = FindPlaceholders(formula);
    // A formula without placeholders fails the check.
    if (placeholders.empty())
        return false;
    for (const FormulaPlaceholder& placeholder : placeholders) {
        bool found = false;
        for (const ColumnBinding& binding : bindings)
            found = found || (binding.bSelected && binding.strColumnName == placeholder.name);
        if (!found)
            return false;
    }
    return true;
}
