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

// The font file fontconfig draws a generic family with ("Serif", "Sans", "Monospace", and the names its
// configuration makes aliases of those, such as "sans-serif" or "Mono"): such a name stands for other
// faces and is no face of its own. Empty for any other name, installed or not.
wxString GenericFamilyFontFile(const wxString& faceName);
