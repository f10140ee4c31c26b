#include "objects/ViewState.h"

bool bLabelView = false;
double dCanvasOriginX = 0.0;
double dCanvasOriginY = 0.0;
// The start scale is the single-precision value 3.78, as the layout first stored it.
double dScreenPixelsPerUnit = static_cast<double>(3.78f);
double dLabelViewZoom = 1.0;
wxSize ScreenPPI(0, 0);
int nCurrentPage = 0;
double dPrintPixelsPerUnit = 600.0;

const wxSize ButtonIconSize(32, 32);
