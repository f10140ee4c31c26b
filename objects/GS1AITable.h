#pragma once

#include <array>
#include <cstddef>

// One GS1 Application Identifier and the rule its data must follow.
struct GS1AIRule {
    const wchar_t* ai; // 2 to 4 digits, as typed between the brackets
    int maxLength;     // exact data length when fixedLength, otherwise the largest accepted length
    bool fixedLength;  // exactly maxLength characters; no FNC1 separator follows the element
    int minLength;     // smallest accepted length of a variable-length AI; 0 for fixed-length ones
    bool digitsOnly;   // every data character must be a decimal digit
};

constexpr std::size_t GS1AIRuleCount = 598;

// Every Application Identifier the program accepts (25 of two digits, 37 of three, 536 of four), each
// once; any AI missing here is rejected.
extern const std::array<GS1AIRule, GS1AIRuleCount> GS1AIRules;

// The rule of the AI whose text equals `ai` exactly ("001" does not find "01"); null when there is none.
const GS1AIRule* FindGS1AIRule(const wchar_t* ai);
