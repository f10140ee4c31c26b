#pragma once

#include <string>
#include <wx/string.h>

// Function characters of the Code 128 builders travel as the character codes of their entities.
constexpr wchar_t EntityFnc3 = 241;
constexpr wchar_t EntityFnc2 = 242;
constexpr wchar_t EntityFnc4B = 245; // FNC4 in subset B
constexpr wchar_t EntityFnc4A = 246; // FNC4 in subset A
constexpr wchar_t EntityFnc1 = 247;
constexpr wchar_t EntityNul = 252; // NUL in subset A

// Decodes the entities of Code 128 data. Characters above 127 typed as themselves are left out: only
// an entity can make a function character.
std::wstring DecodeCode128Data(const wxString& data);

// Data text for the decoded characters: characters above 127 (the function characters) and an '&'
// before '#' written as entities, so that decoding it again gives the same characters.
wxString EncodeCode128Data(const std::wstring& decoded);
