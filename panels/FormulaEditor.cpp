// The formula editor of a data-bound barcode: a styled text editor in which bracketed column names are
// edited as whole tokens, with a button per chosen column that inserts its token. A formula that passes
// the check goes to the barcode at once; while it does not, its plain text turns red.

#include <new>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/FormulaFields.h"
#include "panels/BarcodePanelParts.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/logic/FormulaTokens.h"

namespace
{
// Style numbers of the editor: 0 is plain text, 1 is a bracketed column token, shown bold and red.
constexpr int PlainStyle = 0;
constexpr int TokenStyle = 1;

// The editor counts positions in bytes of UTF-8, the token logic in characters.
int EditorPosition(const wxString& text, size_t index)
{
    // Converts a character index into an editor position by counting the UTF-8 bytes of the text
    // before it. For example, in "é[A]" the index 1 gives position 2, because é takes two bytes.
    return static_cast<int>(text.Left(index).utf8_str().length());
}

size_t CharacterIndex(const wxString& text, int position)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The position is clamped to the range from 0 to the byte length. That many bytes are then
    // decoded and their characters counted, which reverses EditorPosition.
    const size_t bytes = std::min(static_cast<size_t>(std::max(position, 0)), utf8.length());
    return wxString::FromUTF8(utf8.data(), bytes).length();
}

void StyleToken(wxStyledTextCtrl* editor, const wxString& text, size_t open, size_t length)
{
    // open and length are in characters. Both ends are converted, so that the styled run covers
    // exactly the token's bytes.
    const int start = EditorPosition(text, open);
    editor->StartStyling(start);
    editor->SetStyling(EditorPosition(text, open + length) - start, TokenStyle);
}

// Checks the editor's formula and colours its plain text by the result; true when it passes.
bool CheckFormula(wxStyledTextCtrl* editor, PanelHost* host)
{
    const bool passes = CheckFormulaFields(editor->GetText(), host->GetColumnBindings());
    // The foreground of the plain style changes for the whole editor at once, so all plain text
    // turns red or black together. Tokens keep their own style.
    editor->StyleSetForeground(PlainStyle, passes ? wxColour(0, 0, 0) : wxColour(255, 0, 0));
    return passes;
}

void CheckAndApply(wxStyledTextCtrl* editor, PanelHost* host, CBarcodeWithDataSource* barcode)
{
    // A formula that fails the check is not applied, so the barcode keeps the last formula that
    // passed.
    if (!CheckFormula(editor, host))
        return;
    try {
        host->SetBarcodeFormula(*barcode, editor->GetText());
    } catch (const std::bad_alloc&) {
        wxLogError(wxT("Not enough memory to load the columns of the formula."));
        return;
    }
    host->RepaintFrame();
}

FormulaKey KeyOf(int code)
{
    switch (code) {
    case WXK_BACK:
        return FormulaKey::Backspace;
    case WXK_DELETE:
        return FormulaKey::Delete;
    case WXK_LEFT:
        return FormulaKey::Left;
    case WXK_RIGHT:
        return FormulaKey::Right;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return FormulaKey::Enter;
    default:
        return FormulaKey::Other;
    }
}

void BindEditorEvents(wxStyledTextCtrl* editor, PanelHost* host, CBarcodeWithDataSource* barcode)
{
    editor->Bind(wxEVT_KEY_DOWN, [editor, host, barcode](wxKeyEvent& event) {
        const wxString text = editor->GetText();
        // The caret is turned into a character index for the token logic. The removal range and
        // the new caret are turned back into editor positions against the text read before the
        // key.
        const FormulaKeyAction action =
            FormulaKeyDown(text, CharacterIndex(text, editor->GetCurrentPos()), KeyOf(event.GetKeyCode()));
        // Keys that the token logic does not take go on to the editor's own handling.
        if (!action.consumed) {
            event.Skip();
            return;
        }
        if (action.remove) {
            editor->SetTargetStart(EditorPosition(text, action.removeStart));
            editor->SetTargetEnd(EditorPosition(text, action.removeEnd));
            editor->ReplaceTarget(wxString());
        }
        if (action.moveCaret)
            editor->SetCurrentPos(EditorPosition(text, action.caret));
        if (action.check)
            CheckAndApply(editor, host, barcode);
    });
    // The left and right buttons share one handler. A click that FormulaClick places the caret for
    // is consumed; any other click goes on to the editor.
    for (const bool left : {true, false}) {
        editor->Bind(left ? wxEVT_LEFT_DOWN : wxEVT_RIGHT_DOWN, [editor, left](wxMouseEvent& event) {
            const wxString text = editor->GetText();
            size_t caret = 0;
            if (!FormulaClick(text, CharacterIndex(text, editor->PositionFromPoint(event.GetPosition())),
                              left, caret)) {
                event.Skip();
                return;
            }
            editor->SetCurrentPos(EditorPosition(text, caret));
        });
    }
    editor->Bind(wxEVT_KILL_FOCUS, [editor, host](wxFocusEvent& event) {
        // Losing the focus only recolours the text; it does not apply the formula.
        CheckFormula(editor, host);
        event.Skip();
    });
    editor->Bind(wxEVT_STC_CHANGE, [editor, host, barcode](wxStyledTextEvent& event) {
        // Every change of text is checked, and applied when it passes. That covers typing,
        // removals by the key handler and insertions by the field buttons.
        CheckAndApply(editor, host, barcode);
        event.Skip();
    });
}
} // namespace

wxPanel* AddFormulaArea(wxWindow* area, PanelHost* host, CBarcodeWithDataSource* barcode,
                        const wxString& formula)
{
    auto* panel = new wxPanel(area);
    auto* column = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(column);

    // As wide as the properties area gives it, at least 80 pixels high.
    auto* editor = AtLeastBestSize(
        new wxStyledTextCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxT("stcwindow")),
        wxSize(-1, 80));
    // The toolkit's own font, as every other control of the panel.
    const wxFont plain = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    editor->StyleSetFont(PlainStyle, plain);
    // Tokens use the plain font in bold, and their red colour does not follow the check's result.
    editor->StyleSetFont(TokenStyle, plain.Bold());
    editor->StyleSetForeground(TokenStyle, wxColour(255, 0, 0));
    editor->SetText(formula);
    const std::vector<ColumnBinding>& bindings = host->GetColumnBindings();
    // At load, only tokens that ValidFormulaTokens accepts for the current bindings are styled;
    // any other bracketed text stays plain. token.close is inclusive, hence the +1.
    for (const FormulaToken& token : ValidFormulaTokens(formula, bindings))
        StyleToken(editor, formula, token.open, token.close - token.open + 1);
    column->Add(editor, 1, wxEXPAND | wxALL, 5);

    // A grid of three columns with a 4-pixel gap, holding one button for each binding marked
    // selected.
    auto* buttons = new wxGridSizer(3, 4, 4);
    for (const ColumnBinding& binding : bindings) {
        if (!binding.bSelected)
            continue;
        auto* button = AtLeastBestSize(new wxButton(panel, wxID_ANY, binding.strColumnName), wxSize(48, 32));
        buttons->Add(button, 0, wxALL, 4);
        // The column name is copied into the handler, so the handler does not refer back to the
        // bindings vector.
        const wxString name = binding.strColumnName;
        button->Bind(wxEVT_BUTTON, [editor, name](wxCommandEvent&) {
            const wxString token = FieldToken(name);
            const int position = editor->GetCurrentPos();
            editor->InsertText(position, token); // checked and applied by the change handler
            const wxString text = editor->GetText();
            // The insertion point is converted against the text after the insertion. That works
            // because the text before position is unchanged.
            const size_t open = CharacterIndex(text, position);
            StyleToken(editor, text, open, token.length());
            const int after = EditorPosition(text, open + token.length());
            // Both the caret and an empty selection go just past the inserted token.
            editor->SetCurrentPos(after);
            editor->SetSelection(after, after);
        });
    }
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    area->GetSizer()->Add(panel, 0, wxEXPAND | wxALL, 6);
    // The events are bound after SetText, so loading the formula above does not run
    // check-and-apply.
    BindEditorEvents(editor, host, barcode);
    return panel;
}
