#include "objects/GS1Verifier.h"

#include <vector>

#include "objects/GS1AITable.h"

namespace
{

// An AI found by the bracket pass: its digits and where its brackets stand in the text.
struct FoundAI {
    wxString ai;
    size_t open;
    size_t close;
};

// Messages of the codes 10 to 19; "%s" stands for the failing AI.
const wchar_t* const FailureMessages[] = {
    L"Invalid AI in input data (AI too short)", L"Invalid AI in input data (AI too long)",
    L"Found nested brackets in input data",     L"Malformed AI in input data (brackets don't match)",
    L"Invalid data length for AI %s",           L"Invalid AI in input data (non-numeric characters in AI)",
    L"Data length exceeds maximum for AI %s",   L"Data length too short for AI %s",
    L"AI %s must contain digits only",          L"Invalid AI value %s",
};

int Fail(int code, const wxString& ai, wxString& message)
{
    message = FailureMessages[code - GS1_AI_TOO_SHORT];
    message.Replace("%s", ai);
    return code;
}

// Only the digits 0 to 9 count: GS1 data and AIs are plain ASCII.
bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// Lengths count UTF-16 units, so a character beyond the basic plane counts twice on every platform.
int Utf16Length(const wxString& text, size_t from, size_t to)
{
    int length = 0;
    for (size_t i = from; i < to; ++i)
        length += text[i].GetValue() > 0xFFFF ? 2 : 1;
    return length;
}

// Finds every bracketed AI, failing on the first bracket or AI character out of place.
int FindAIs(const wxString& text, std::vector<FoundAI>& found)
{
    int depth = 0;
    bool inside = false;
    size_t open = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '(') {
            if (++depth > 1)
                return GS1_NESTED_BRACKETS;
            inside = true;
            open = i;
        } else if (c == ')') {
            if (--depth < 0)
                return GS1_BRACKETS_DONT_MATCH;
            inside = false;
            const size_t length = i - open - 1;
            if (length < 2)
                return GS1_AI_TOO_SHORT;
            if (length > 4)
                return GS1_AI_TOO_LONG;
            found.push_back({text.substr(open + 1, length), open, i});
        } else if (inside && !IsDigit(c)) {
            return GS1_AI_NOT_NUMERIC;
        }
    }
    return depth != 0 ? GS1_BRACKETS_DONT_MATCH : GS1_OK;
}

// Checks one AI's data, which runs from after its ")" up to `dataEnd` (the next "(" or the end).
int CheckElement(const wxString& text, const FoundAI& element, size_t dataEnd)
{
    const GS1AIRule* rule = FindGS1AIRule(element.ai.wc_str());
    if (!rule)
        return GS1_UNKNOWN_AI;
    const int length = Utf16Length(text, element.close + 1, dataEnd);
    if (rule->fixedLength) {
        if (length != rule->maxLength)
            return GS1_WRONG_FIXED_LENGTH;
    } else if (length > rule->maxLength) {
        return GS1_DATA_TOO_LONG;
    } else if (length < rule->minLength) {
        return GS1_DATA_TOO_SHORT;
    }
    if (rule->digitsOnly)
        for (size_t i = element.close + 1; i < dataEnd; ++i)
            if (!IsDigit(text[i]))
                return GS1_DATA_NOT_DIGITS;
    return GS1_OK;
}

// Drops the brackets and puts a "(" (the FNC1 place) before an AI that follows a variable-length one.
wxString Reduce(const wxString& text, const std::vector<FoundAI>& found)
{
    wxString reduced;
    reduced.reserve(text.length());
    bool separatorPending = false;
    size_t next = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        if (next < found.size() && i == found[next].open) {
            if (separatorPending)
                reduced += '(';
            reduced += found[next].ai;
            separatorPending = !FindGS1AIRule(found[next].ai.wc_str())->fixedLength;
            i = found[next].close;
            ++next;
        } else {
            reduced += text[i];
        }
    }
    return reduced;
}

} // namespace

int VerifyGS1(const wxString& text, wxString& reduced, wxString& message)
{
    std::vector<FoundAI> found;
    if (const int code = FindAIs(text, found))
        return Fail(code, wxString(), message);
    for (size_t k = 0; k < found.size(); ++k) {
        const size_t dataEnd = k + 1 < found.size() ? found[k + 1].open : text.length();
        if (const int code = CheckElement(text, found[k], dataEnd))
            return Fail(code, found[k].ai, message);
    }
    reduced = Reduce(text, found);
    return GS1_OK;
}
