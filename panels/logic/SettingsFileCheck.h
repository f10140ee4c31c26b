#pragma once

#include <string>

#include <wx/string.h>

// What a settings file must be before the XML parser sees it. The format is one root element holding
// one element per setting: 15 small texts, and no element has an attribute. A larger or deeper file, one
// with a document type declaration (whose entities could expand without end or read other files), or one
// whose elements carry attributes (tens of thousands of them stall the parser for most of a minute) is
// hostile or broken, and parsing it could take minutes or overflow the stack when the tree is freed.

// Far more than fifteen settings take, even with a long export folder.
constexpr size_t LargestSettingsFile = 1024 * 1024;
// The root, and a setting inside it.
constexpr int DeepestSettingsNesting = 2;

enum class SettingsTextCheck {
    Usable,
    TooDeep,
    HasDeclaration, // <!DOCTYPE ...> or another markup declaration
    HasAttributes,  // an element's start tag holds more than its name
    NotText,        // NUL bytes: not UTF-8 or another encoding that keeps ASCII as it is
};

// Checks the bytes of a settings file, at most LargestSettingsFile of them, in one pass over them. Markup
// is recognised as XML writes it (start, end and empty-element tags, comments, CDATA sections, processing
// instructions such as the XML declaration with its own version and encoding); whatever the scan can't
// follow, the parser refuses afterwards.
SettingsTextCheck CheckSettingsText(const std::string& bytes);

// Reads the file at path into bytes, no more than LargestSettingsFile + 1 bytes of it, so that a huge or
// endless file ends the read at once. False when the file can't be read.
bool ReadSettingsBytes(const wxString& path, std::string& bytes);
