#pragma once

#include <wx/colour.h>
#include <wx/string.h>

// Values shared by the whole program, made before the entry function runs and never changed.

extern const wxString AppVersion;
extern const wxString DefaultFaceName;   // face of a new data-bound text
extern const wxColour ColourGreenYellow; // objects under the mouse; the rubber band
extern const wxColour ColourTeal;
extern const wxColour ColourTan;
extern const wxColour ColourLightGold; // palette captions under the mouse
extern const wxColour ColourCharcoal;
extern const wxColour ColourTurquoise;    // objects being moved, scaled or rotated
extern const wxColour ColourGrey;         // rulers
extern const wxColour ColourAccentBlue;   // selected objects
extern const wxString DefaultBarcodeFace; // human-readable text of new barcodes
extern const wxString DefaultBarcodeData;
extern const wxString DefaultLogoPath; // picture of a new picture object, relative to the working directory
extern const wxString SampleTextFace;
extern const wxString SampleText;
extern const int SampleTextSize;   // points of a text placed with the text tool
extern const int DefaultSymbology; // Code 39
// Sizes of new objects in inches; the placing tools give them in the unit in force (InchesInLabelUnits).
constexpr double NewBarcodeWidth = 1.0;
constexpr double NewBarcodeHeight = 0.8;
constexpr double NewPictureSize = 0.5;

// Drawing colour of an object in the given interaction state; black for idle and unknown states.
wxColour StateColour(int state);
// Black made afresh for each caller. Drawing runs on the PDF export's thread as well as the window's, and
// the toolkit's stock colours, pens and brushes share one reference count that is kept without a lock.
inline wxColour DrawingBlack()
{
    return wxColour(0, 0, 0);
}
