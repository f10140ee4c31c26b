#include "platform/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

// The number with `decimals` digits after the point, rounded as printf rounds. A value that rounds to
// zero is written without a sign: "-0.00" would read as a negative length, which a margin or gap may
// not be.
wxString FixedText(double value, int decimals)
{
    char text[400]; // room for the largest double in fixed notation
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    const char* start = text;
    const char* const end = result.ptr;
    if (*start == '-' && std::all_of(start + 1, end, [](char c) { return c == '0' || c == '.'; }))
        ++start;
    return wxString(start, end - start);
}

const char* const Blanks = " \t\n\v\f\r";

// Skips leading white space and a plus sign that comes before a digit or point, as strtod does.
const char* NumberStart(const char* text)
{
    while (*text && std::strchr(Blanks, *text))
        ++text;
    if (*text == '+' && (std::isdigit(static_cast<unsigned char>(text[1])) || text[1] == '.'))
        ++text;
    return text;
}

bool OnlyBlanksFrom(const char* text)
{
    while (*text && std::strchr(Blanks, *text))
        ++text;
    return *text == '\0';
}

// Parses a T at the start of utf8 and returns where the number ends, or nullptr when there is none.
template <typename T> const char* ParseLeading(const std::string& utf8, T& number)
{
    const char* start = NumberStart(utf8.c_str());
    const auto result = std::from_chars(start, utf8.c_str() + utf8.size(), number);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

const char* CountAt(const std::string& utf8, int& value)
{
    long long number = 0;
    const char* end = ParseLeading(utf8, number);
    if (!end || number < INT_MIN || number > INT_MAX)
        return nullptr;
    value = static_cast<int>(number);
    return end;
}

const char* LengthAt(const std::string& utf8, double& value)
{
    double number = 0.0;
    const char* end = ParseLeading(utf8, number);
    if (!end || !std::isfinite(number))
        return nullptr;
    value = number;
    return end;
}

} // namespace

wxString CountText(int value)
{
    return wxString(std::to_string(value));
}

wxString LengthText(double value)
{
    return FixedText(value, 2);
}

wxString OneDecimalText(double value)
{
    return FixedText(value, 1);
}

const wxString NumberCharacters = wxT("0123456789.-");

bool ParseCount(const wxString& text, int& value)
{
    return CountAt(text.utf8_string(), value) != nullptr;
}

bool ParseLength(const wxString& text, double& value)
{
    return LengthAt(text.utf8_string(), value) != nullptr;
}

bool ParseWholeCount(const wxString& text, int& value)
{
    const std::string utf8 = text.utf8_string();
    int number = 0;
    const char* end = CountAt(utf8, number);
    if (!end || !OnlyBlanksFrom(end))
        return false;
    value = number;
    return true;
}

bool ParseWholeLength(const wxString& text, double& value)
{
    const std::string utf8 = text.utf8_string();
    double number = 0.0;
    const char* end = LengthAt(utf8, number);
    if (!end || !OnlyBlanksFrom(end))
        return false;
    value = number;
    return true;
}

bool ParseClampedNumber(const wxString& text, double low, double high, double& value)
{
    double parsed = 0.0;
    if (!ParseWholeLength(text, parsed))
        return false;
    value = std::clamp(parsed, low, high);
    return true;
}
