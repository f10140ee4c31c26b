#pragma once

#include <wx/string.h>

class wxXmlNode;

// The settings file: the fifteen LayoutSettings as an XML document with the root "QuillonSettings" and
// one element per setting. The main window's save and open buttons call these and show the outcome.

// File name that Save offers and Open reads from the working directory.
extern const wchar_t* const SettingsFileName;

// Appends <name>value</name> as the last child of root, which owns the new nodes.
void AddSettingElement(wxXmlNode* root, const wxString& name, const wxString& value);

// Writes every member of LayoutSettings to path, numbers in the C locale, lengths with two decimals. A
// layout the sheet rule has settled is written as opening the file gives it back (the gaps, and the
// margins of centred labels, derived from the lengths as written), so that a file opened and saved again
// is written unchanged.
// An existing file is replaced only once the new one is completely written. Returns false with a message
// for the user in error when the file can't be written, naming the file and the cause (a full disk, a
// folder that may not be written). A file saved that the system could not confirm on disk is saved:
// warning, when given, says so, and is emptied otherwise.
bool SaveSettingsFile(const wxString& path, wxString& error, wxString* warning = nullptr);

// Reads the settings at path into LayoutSettings. Every setting must be present and usable: numbers in
// plain decimal as a whole, the record count at least 1, label and sheet sizes above 0, margins and gaps
// not negative, columns and rows at least 1 with a product that fits an int, the layout within its
// bounds; otherwise returns false with a message for the user in
// error, naming the setting and its value, and leaves LayoutSettings exactly as it was. A file the check
// before parsing refuses (CheckSettingsText) is refused at once. Also accepts the element names and the
// "true" / "false" unit flag of older files.
bool LoadSettingsFile(const wxString& path, wxString& error);
