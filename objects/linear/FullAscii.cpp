#include "objects/linear/FullAscii.h"

ShiftedChar FullAsciiShift(wchar_t c)
{
    if (c == 0)
        return {AsciiShift::Percent, L'U'};
    if (c <= 26)
        return {AsciiShift::Dollar, static_cast<wchar_t>(c + 64)};
    if (c <= 31)
        return {AsciiShift::Percent, static_cast<wchar_t>(L'A' + c - 27)};
    if (c <= L'/') // '!' to ',' and '/'
        return {AsciiShift::Slash, static_cast<wchar_t>(c + 32)};
    if (c == L':')
        return {AsciiShift::Slash, L'Z'};
    if (c <= L'?')
        return {AsciiShift::Percent, static_cast<wchar_t>(L'F' + c - L';')};
    if (c == L'@')
        return {AsciiShift::Percent, L'V'};
    if (c <= L'_')
        return {AsciiShift::Percent, static_cast<wchar_t>(L'K' + c - L'[')};
    if (c == L'`')
        return {AsciiShift::Percent, L'W'};
    if (c <= L'z')
        return {AsciiShift::Plus, static_cast<wchar_t>(c - 32)};
    return {AsciiShift::Percent, static_cast<wchar_t>(L'P' + c - L'{')};
}
