/*
 * Tests the bracket tokens of the formula editor. It covers finding [name] tokens, keeping only
 * those that name selected columns, and the formula check shared with data-bound barcodes. It also
 * covers how keys and clicks treat a token as one unit. FormulaKeyDown never edits the text
 * itself: it returns an action with a removal range, a caret move and a check flag. The test
 * applies that action to a copy of the text, as the editor would.
 */
#include <gtest/gtest.h>

#include "data/bound/FormulaFields.h"
#include "panels/logic/FormulaTokens.h"

namespace
{
// Four columns, but only the first three are selected, so "Hidden" is a known column that is not
// chosen.
std::vector<ColumnBinding> Bindings()
{
    std::vector<ColumnBinding> bindings;
    bindings.emplace_back(0, wxT("Name"), COLUMN_TEXT);
    bindings.emplace_back(1, wxT("City"), COLUMN_TEXT);
    // The non-ASCII letter checks that token positions count characters.
    bindings.emplace_back(2, wxT("Straße"), COLUMN_TEXT);
    bindings.emplace_back(3, wxT("Hidden"), COLUMN_TEXT);
    for (int i = 0; i < 3; ++i)
        bindings[i].bSelected = true;
    return bindings;
}

TEST(FormulaTokensTest, TokensEmptyNamesIncluded)
{
    // In "[[City]]" only the inner pair is a token, opening at index 12, so the outer "[" is plain
    // text. The unclosed "[open" yields no token.
    const wxString text = wxT("a[Name]-[]x[[City]][open");
    const std::vector<FormulaToken> tokens = FindFormulaTokens(text);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].Name(text), "Name");
    EXPECT_EQ(tokens[1].Name(text), "");
    EXPECT_EQ(tokens[2].Name(text), "City");
    EXPECT_EQ(tokens[2].open, 12u);
}

TEST(FormulaTokensTest, ValidTokensNameSelectedColumns)
{
    const wxString text = wxT("[Name] [name] [Hidden] [Straße] [City]");
    // "[name]" fails because names match case-sensitively, and "[Hidden]" fails because it is not
    // selected. That leaves Name, Straße and City.
    const std::vector<FormulaToken> valid = ValidFormulaTokens(text, Bindings());
    ASSERT_EQ(valid.size(), 3u);
    EXPECT_EQ(valid[1].Name(text), wxT("Straße"));
    EXPECT_EQ(valid[1].close - valid[1].open + 1, 8u); // characters, not bytes
}

// The check that the editor runs is the one data-bound barcodes use: at least one bracketed name and
// only names of chosen columns.
TEST(FormulaTokensTest, CheckOfTheFormula)
{
    const std::vector<ColumnBinding> bindings = Bindings();
    EXPECT_TRUE(CheckFormulaFields(wxT("[Name] - [City]"), bindings));
    // Text after a token, such as "%d", does not stop the check passing.
    EXPECT_TRUE(CheckFormulaFields(wxT("[Name]%d"), bindings));
    EXPECT_FALSE(CheckFormulaFields(wxT("[]"), bindings));
    EXPECT_FALSE(CheckFormulaFields(wxT("plain text"), bindings));
    EXPECT_FALSE(CheckFormulaFields(wxT("[Name] [name]"), bindings));
    EXPECT_FALSE(CheckFormulaFields(wxT("[Hidden]"), bindings));
}

// A key pressed at caret, and the text and caret expected once the returned action is applied.
struct KeyCase {
    const char* text;
    size_t caret;
    FormulaKey key;
    bool consumed;
    const char* after; // text after the key (the same when nothing is removed)
    size_t caretAfter;
};
// Traced on "[Name], [City]" (length 14), where "[City]" spans 8 to 13. Right at 8 jumps to 14,
// and Left at 6, just after "]", jumps to 0. Left at 8 and Right at 7 are outside any token, so
// they pass through.
const KeyCase KeyCases[] = {
    // Backspace after a token's "]" removes the whole token; elsewhere it is an ordinary backspace.
    {"ab[Name]", 8, FormulaKey::Backspace, true, "ab", 2},
    {"ab[Name]c", 9, FormulaKey::Backspace, false, "ab[Name]c", 9},
    {"x[]", 3, FormulaKey::Backspace, true, "x", 1},
    {"[Name]", 0, FormulaKey::Backspace, false, "[Name]", 0},
    // Delete at a token's "[" removes it, the caret stays.
    {"ab[Name]c", 2, FormulaKey::Delete, true, "abc", 2},
    {"ab[Name]c", 3, FormulaKey::Delete, false, "ab[Name]c", 3},
    // Left and right skip over tokens.
    {"[Name], [City]", 7, FormulaKey::Left, false, "[Name], [City]", 7},
    {"[Name], [City]", 7, FormulaKey::Right, false, "[Name], [City]", 7},
    {"[Name], [City]", 3, FormulaKey::Left, true, "[Name], [City]", 0},
    {"[Name], [City]", 3, FormulaKey::Right, true, "[Name], [City]", 6},
    {"[Name], [City]", 6, FormulaKey::Left, true, "[Name], [City]", 0},
    {"[Name], [City]", 8, FormulaKey::Right, true, "[Name], [City]", 14},
    {"[Name], [City]", 8, FormulaKey::Left, false, "[Name], [City]", 8},
    {"[Name], [City]", 14, FormulaKey::Right, false, "[Name], [City]", 14},
    // Enter checks and never inserts a line break; other keys pass.
    {"[Name]", 2, FormulaKey::Enter, true, "[Name]", 2},
    {"[Name]", 2, FormulaKey::Other, false, "[Name]", 2},
};

TEST(FormulaTokensTest, KeysEditTokensAsUnits)
{
    for (const KeyCase& c : KeyCases) {
        const wxString text = c.text;
        const FormulaKeyAction action = FormulaKeyDown(text, c.caret, c.key);
        EXPECT_EQ(action.consumed, c.consumed) << c.text << " at " << c.caret;
        wxString after = text;
        // The removal covers the half-open range [removeStart, removeEnd), so its length is the
        // difference.
        if (action.remove)
            after.erase(action.removeStart, action.removeEnd - action.removeStart);
        // The caret moves only when moveCaret is set; otherwise it stays where the key was
        // pressed.
        const size_t caret = action.moveCaret ? action.caret : c.caret;
        EXPECT_EQ(after, c.after) << c.text << " at " << c.caret;
        EXPECT_EQ(caret, c.caretAfter) << c.text << " at " << c.caret;
        // Only Enter asks for the check.
        EXPECT_EQ(action.check, c.key == FormulaKey::Enter);
    }
}

TEST(FormulaTokensTest, ClicksOnTokens)
{
    const wxString text = wxT("[Name], [City]");
    size_t caret = 99;
    // A click at 10 inside "[City]" with true puts the caret at the token's start, 8. A click at
    // 13 with false puts it after the token, 14.
    EXPECT_TRUE(FormulaClick(text, 10, true, caret));
    EXPECT_EQ(caret, 8u);
    EXPECT_TRUE(FormulaClick(text, 13, false, caret));
    EXPECT_EQ(caret, 14u);
    caret = 99;
    EXPECT_FALSE(FormulaClick(text, 6, true, caret));  // the comma
    EXPECT_FALSE(FormulaClick(text, 7, false, caret)); // the space
    // Clicks outside any token return false and leave the caret as it was.
    EXPECT_EQ(caret, 99u);
    EXPECT_EQ(FieldToken(wxT("City")), "[City]");
}
} // namespace
