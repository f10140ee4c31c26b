#pragma once

#include <map>
#include <wx/string.h>

// Installed faces, face name to absolute font file path, from fontconfig. The key is the face's full
// name ("DejaVu Sans", "DejaVu Sans Bold"); a later font with the same key replaces an earlier one.
// Empty when fontconfig cannot be read.
std::map<wxString, wxString> GetInstalledFontFiles();

// The font file for a face name: the map's entry when it has one, otherwise the file fontconfig
// substitutes for the name (so "Arial" finds its metric-compatible face). Empty when none exists.
wxString FindFontFile(const std::map<wxString, wxString>& fonts, const wxString& faceName);
