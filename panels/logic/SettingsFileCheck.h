#pragma once

#include <climits>
#include <string>
#include <vector>

#include <wx/string.h>

// What a settings file must be before the XML parser sees it. The format is one root element holding
// one element per setting: 15 small texts, and no element has an attribute. A larger or deeper file, one
// with a document type declaration (whose entities could expand without end or read other files), or one
// whose elements carry attributes (tens of thousands of them stall the parser for most of a minute) is
// hostile or broken, and parsing it could take minutes or overflow the stack when the tree is freed.
// So is a text longer than any setting takes, or one of many references (&amp;): the parser joins a
// text piece by piece, each reference a piece, at a cost that grows faster than the text.

// Far more than fifteen settings take, even with a long export folder.
constexpr size_t LargestSettingsFile = 1024 * 1024;
// The root, and a setting inside it.
constexpr int DeepestSettingsNesting = 2;
// The longest text of a setting: the longest path the system allows, its end included, each reference
// counted as the one character it stands for.
constexpr size_t LongestSettingText = PATH_MAX;
// The longest text of a number or a flag, far more than any number in plain decimal with blanks around.
constexpr size_t LongestNumberText = 64;
// References in a whole file: as many as a folder path of nothing but '&' or '<' needs.
constexpr size_t MostSettingReferences = PATH_MAX;

enum class SettingsTextCheck {
    Usable,
    TooDeep,
    HasDeclaration,    // <!DOCTYPE ...> or another markup declaration
    HasAttributes,     // an element's start tag holds more than its name
    NotText,           // NUL bytes: not UTF-8 or another encoding that keeps ASCII as it is
    TextTooLong,       // a text longer than LongestSettingText
    NumberTooLong,     // the text of a number or flag longer than LongestNumberText
    TooManyReferences, // more than MostSettingReferences entity and character references
};

// Checks the bytes of a settings file, at most LargestSettingsFile of them, in one pass over them. Markup
// is recognised as XML writes it (start, end and empty-element tags, comments, CDATA sections, processing
// instructions such as the XML declaration with its own version and encoding); whatever the scan can't
// follow, the parser refuses afterwards. numberElements names the elements whose text is a number or a
// flag. A text runs from one element tag to the next, CDATA sections and comments within it included.
// For a fault in a text, element is set to the name of the element that holds it (the root for text
// between settings, empty outside the root), at most 64 bytes of it.
SettingsTextCheck CheckSettingsText(const std::string& bytes,
                                    const std::vector<std::string>& numberElements = {},
                                    std::string* element = nullptr);

// Reads the file at path into bytes, no more than LargestSettingsFile + 1 bytes of it, so that a huge or
// endless file ends the read at once. False when the file can't be read.
bool ReadSettingsBytes(const wxString& path, std::string& bytes);
