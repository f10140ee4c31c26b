#pragma once

#include <wx/string.h>

// Where a face's own underline and strike-through lie and how thick they are, in ems of the font's size:
// each line's centre below the baseline (negative above it) and its thickness.
struct FontLineMetrics {
    double underlineCentre;
    double underlineThickness;
    double strikeCentre;
    double strikeThickness;
};

// The lines of the font file fontconfig matches for the face, bold and italic, as the text layout does:
// the underline from the face's PostScript table, the strike-through from its OS/2 table. What the font
// does not give (no file, a bitmap face, a table missing or a size of 0) takes a common typographic
// value instead: an underline a tenth of an em below the baseline and a twentieth thick, a
// strike-through a quarter of an em above it and as thick as the underline. Reads the file each time;
// usable on any thread.
FontLineMetrics LineMetricsOfFace(const wxString& face, bool bold, bool italic);
