/*
 * Finds bracketed field tokens in a formula and turns keys and clicks into edits that treat each
 * token as one unit. Every function rescans the text, so no positions are kept between calls.
 */
#include "panels/logic/FormulaTokens.h"

std::vector<FormulaToken> FindFormulaTokens(const wxString& text)
{
    std::vector<FormulaToken> tokens;
    const size_t size = text.length();
    size_t i = 0;
    while (i < size) {
        if (text[i] != wxT('[')) {
            ++i;
            continue;
        }
        size_t close = i + 1;
        while (close < size && text[close] != wxT('[') && text[close] != wxT(']'))
            ++close;
        if (close < size && text[close] == wxT(']')) {
            tokens.push_back({i, close});
            i = close + 1;
        } else {
            // "a[b[c]d]" yields only the token from 3 to 5. The "[" at 1 is never closed and the
            // final "]" is plain text. An unclosed "[" at the end yields nothing.
            i = close; // a second "[" starts the next candidate
        }
    }
    return tokens;
}

std::vector<FormulaToken> ValidFormulaTokens(const wxString& text, const std::vector<ColumnBinding>& bindings)
{
    std::vector<FormulaToken> valid;
    for (const FormulaToken& token : FindFormulaTokens(text)) {
        const wxString name = token.Name(text);
        for (const ColumnBinding& binding : bindings) {
            // The break keeps a token from being added twice when several bindings share its name.
            if (binding.bSelected && binding.strColumnName == name) {
                valid.push_back(token);
                break;
            }
        }
    }
    return valid;
}

FormulaKeyAction FormulaKeyDown(const wxString& text, size_t caret, FormulaKey key)
{
    FormulaKeyAction action;
    const std::vector<FormulaToken> tokens = FindFormulaTokens(text);
    switch (key) {
    case FormulaKey::Backspace:
        for (const FormulaToken& t : tokens) {
            if (caret > 0 && t.close == caret - 1) {
                // For "x[ab]y" with the caret at 5, the token runs from 1 to 4, so characters 1 to
                // 4 are removed and the caret lands at 1.
                action = {true, false, true, t.open, caret, true, t.open};
                break;
            }
        }
        break;
    case FormulaKey::Delete:
        for (const FormulaToken& t : tokens) {
            if (t.open == caret) {
                action = {true, false, true, caret, t.close + 1, true, caret};
                break;
            }
        }
        break;
    case FormulaKey::Left:
        // Just after the "]", or after the "[" up to the "]": to the "[".
        for (const FormulaToken& t : tokens) {
            // Unlike Right, Left does nothing when the caret sits just before the "[".
            if (caret > t.open && caret <= t.close + 1) {
                action.consumed = action.moveCaret = true;
                action.caret = t.open;
                break;
            }
        }
        break;
    case FormulaKey::Right:
        for (const FormulaToken& t : tokens) {
            if (caret >= t.open && caret <= t.close) {
                action.consumed = action.moveCaret = true;
                action.caret = t.close + 1;
                break;
            }
        }
        break;
    case FormulaKey::Enter:
        action.consumed = action.check = true;
        break;
    case FormulaKey::Other:
        break;
    }
    return action;
}

bool FormulaClick(const wxString& text, size_t position, bool leftButton, size_t& caret)
{
    for (const FormulaToken& t : FindFormulaTokens(text)) {
        if (position >= t.open && position <= t.close) {
            // caret is written only when the click hits a token.
            caret = leftButton ? t.open : t.close + 1;
            return true;
        }
    }
    return false;
}

wxString FieldToken(const wxString& columnName)
{
    return wxT("[") + columnName + wxT("]");
}
