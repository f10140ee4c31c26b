#pragma once

#include <wx/string.h>

// A numeric text field of the sheet panel or the settings dialog, and the value behind what it shows.
// Fields show lengths with two decimals, yet a value that the user hasn't edited must keep its full
// precision (a label of 1.3346 inches shown as "1.33" stays 1.3346): until the user edits the field, the
// value written into it counts; once edited, its text counts.
class NumberField
{
  public:
    enum Kind { Count, Length };

    explicit NumberField(Kind kind = Length) : m_kind(kind) {}

    Kind GetKind() const { return m_kind; }
    // The text to show for value, "%d" or "%.2f" in the C locale; remembers both.
    const wxString& Show(double value);
    // The user has changed the text (a text event; the program writes without one).
    void Edited() { m_edited = true; }
    // The number that text stands for: the remembered value until edited, otherwise
    // the number at the start of text (a count in the 32-bit range, or a finite length). False when
    // there is none.
    bool Leading(const wxString& text, double& value) const;
    // The same, but an edited text must be the number as a whole.
    bool Whole(const wxString& text, double& value) const;

  private:
    Kind m_kind;
    double m_value = 0.0;
    wxString m_text;
    bool m_edited = false;
};
