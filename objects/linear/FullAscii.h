#pragma once

#include <wx/string.h>

// The full-ASCII tables of Code 39 (ISO/IEC 16388) and Code 93 share their ranges: a character 0 to
// 127 outside the symbology's own set becomes one of four shift characters and a capital letter.
// shifts holds the symbology's ($), (%), (/) and (+) characters in that order; characters above 127
// are dropped.
wxString ConvertFullAscii(const wxString& data, bool (*standsForItself)(wchar_t), const wchar_t shifts[4]);
