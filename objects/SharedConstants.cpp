#include "objects/SharedConstants.h"

#include <wx/gdicmn.h>

#include "objects/CObject.h"

const wxString AppVersion = wxT("1.5.1");
const wxString DefaultFaceName = wxT("Arial");
const wxColour ColourGreenYellow(173, 255, 47);
const wxColour ColourTeal(13, 126, 156);
const wxColour ColourTan(213, 186, 159);
const wxColour ColourLightGold(253, 222, 131);
const wxColour ColourCharcoal(51, 51, 51);
const wxColour ColourTurquoise(0, 206, 209);
const wxColour ColourGrey(128, 128, 128);
const wxColour ColourAccentBlue(0, 120, 215);
const wxString DefaultBarcodeFace = wxT("Arial");
const wxString DefaultBarcodeData = wxT("ABCD1234");
// Relative picture paths start with a separator and are appended to the working directory; the
// separators are turned into the platform's own when the path is resolved.
const wxString DefaultLogoPath = wxT("\\image\\logo.png");
const wxString SampleTextFace = wxT("Arial");
const wxString SampleText = wxT("quick brown fox");
const int SampleTextSize = 12;
const int DefaultSymbology = 0;

wxColour StateColour(int state)
{
    switch (state) {
    case STATE_HOVER:
        return ColourGreenYellow;
    case STATE_SELECTED:
        return ColourAccentBlue;
    case STATE_MOVING:
    case STATE_SCALING:
    case STATE_ROTATING:
        return ColourTurquoise;
    default:
        return DrawingBlack();
    }
}
