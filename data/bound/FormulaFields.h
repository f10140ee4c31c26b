#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"

// A column name in square brackets within a formula: "[", one or more characters none of which is a
// bracket, "]". Empty and unmatched brackets are literal text; in "[[Code]]" the placeholder is "[Code]".
struct FormulaPlaceholder {
    size_t start = 0;  // index of the opening bracket
    size_t length = 0; // brackets included
    wxString name;     // taken exactly, letter case included
};

// The placeholders of a formula, left to right, without overlap.
std::vector<FormulaPlaceholder> FindPlaceholders(const wxString& formula);

// The formula with placeholder k replaced by values[k] (empty text when there are fewer values); every
// other character, the percent sign included, is copied unchanged.
wxString FillPlaceholders(const wxString& formula, const std::vector<FormulaPlaceholder>& placeholders,
                          const wxArrayString& values);

// True when the formula holds at least one placeholder and every placeholder names (exactly) a selected
// column binding.
bool CheckFormulaFields(const wxString& formula, const std::vector<ColumnBinding>& bindings);
