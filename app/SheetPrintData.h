#pragma once

class wxPrintData;

// On GTK, wxWidgets hands a custom paper size to the print system in whole millimetres and swaps it for
// any named paper within a millimetre of it (100 x 150 mm becomes a photo size that a printer may lack,
// and the job comes out on its default paper). The print data made here keeps the label sheet's exact
// size as a custom paper instead, which the print system passes on as a custom page size.

// Installs, once, the print factory whose print data can carry the exact sheet; call it before making
// the print data that should carry one.
void UseSheetPaperForPrinting();

// Sets the paper of the print data to a portrait sheet of widthMm x heightMm (a sheet wider than tall
// stays so). Exact when the data was made after UseSheetPaperForPrinting, else in whole millimetres.
void SetSheetPaper(wxPrintData& data, double widthMm, double heightMm);
