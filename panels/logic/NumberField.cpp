/*
 * Turns a field's number into text and reads it back, keeping the exact value until the user edits
 * the field.
 */
#include "panels/logic/NumberField.h"

#include <cmath>

#include "platform/NumberText.h"

const wxString& NumberField::Show(double value)
{
    m_value = value;
    m_edited = false;
    // A count is truncated toward zero for display, while m_value keeps the double.
    m_text = m_kind == Count ? CountText(static_cast<int>(value)) : LengthText(value);
    return m_text;
}

bool NumberField::Leading(const wxString& text, double& value) const
{
    // While the field is unedited and still shows its own text, the stored value is returned:
    // 1.3346 shown as "1.33" reads back as 1.3346.
    if (!m_edited && text == m_text) {
        value = m_value;
        return true;
    }
    if (m_kind == Length)
        return ParseLength(text, value);
    int count = 0;
    if (!ParseCount(text, count))
        return false;
    value = count;
    return true;
}

bool NumberField::Whole(const wxString& text, double& value) const
{
    if (!m_edited && text == m_text) {
        value = m_value;
        return true;
    }
    if (m_kind == Length)
        return ParseWholeLength(text, value);
    int count = 0;
    if (!ParseWholeCount(text, count))
        return false;
    value = count;
    return true;
}
