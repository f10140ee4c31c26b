#pragma once

#include <vector>
#include <wx/string.h>

#include "data/ColumnBinding.h"

// Field tokens of the formula editor, which edits them as units. A token is "[", any characters but
// brackets, "]"; unlike a placeholder of a drawn formula its name may be empty ("[]" is still one
// unit to delete). Positions are character indices into the text (0 before the first character).
struct FormulaToken {
    size_t open;  // index of "["
    size_t close; // index of "]"
    wxString Name(const wxString& text) const { return text.Mid(open + 1, close - open - 1); }
};

// Every token of the text, left to right.
std::vector<FormulaToken> FindFormulaTokens(const wxString& text);

// The tokens whose name is that of a selected column: the ones the editor shows in the field style.
std::vector<FormulaToken> ValidFormulaTokens(const wxString& text,
                                             const std::vector<ColumnBinding>& bindings);

// What a key does in the editor; when `consumed` is false the editor handles the key itself.
struct FormulaKeyAction {
    bool consumed = false;
    bool check = false;  // Enter: check the formula and hand it to the barcode
    bool remove = false; // delete [removeStart, removeEnd)
    size_t removeStart = 0;
    size_t removeEnd = 0;
    bool moveCaret = false; // then put the caret at `caret`
    size_t caret = 0;
};
enum class FormulaKey { Backspace, Delete, Left, Right, Enter, Other };
// The key at the caret: Backspace after a token's "]" and Delete at its "[" remove the whole token,
// Left and Right skip over it from its end, its start or inside it, and Enter checks the formula.
FormulaKeyAction FormulaKeyDown(const wxString& text, size_t caret, FormulaKey key);

// A click at character `position`: on a token (from its "[" to its "]") the left button puts the caret
// before the token, the right button after it. False when the click is not on a token.
bool FormulaClick(const wxString& text, size_t position, bool leftButton, size_t& caret);

// "[" + column name + "]", what a field button inserts.
wxString FieldToken(const wxString& columnName);
