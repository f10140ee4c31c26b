#pragma once

#include <wx/gdicmn.h>

// View values of the main window: written by its layout, printing and image export, read by the drawing.

extern bool bLabelView;       // false: the whole sheet; true: one label enlarged
extern double dCanvasOriginX; // canvas pixel position of the sheet's or label's top-left corner
extern double dCanvasOriginY;
extern double dScreenPixelsPerUnit; // canvas pixels per inch or millimetre
extern double dLabelViewZoom;       // label-view scale over sheet-view scale, set once by the frame
extern wxSize ScreenPPI;            // screen pixels per inch
extern int nCurrentPage;            // sheet shown in the sheet view, from 0
extern double dPrintPixelsPerUnit;  // output device pixels per unit, set before every output drawing

// Size of the program's image buttons.
extern const wxSize ButtonIconSize;
