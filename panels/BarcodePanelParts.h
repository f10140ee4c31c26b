#pragma once

// The parts the barcode panel is assembled from, one file each.

#include <array>
#include <wx/panel.h>

#include "panels/logic/BarcodePanelRows.h"

class CBarcode;
class CBarcodeWithDataSource;
class PanelHost;
class wxComboBox;
class wxTextCtrl;

// Row panels that come and go with the symbology, by BarcodeRow.
using SymbologyRows = std::array<wxPanel*, BarcodeRowCount>;

// "Application Identifier:" row; its chooser is bound once the text-to-encode box exists.
wxPanel* AddApplicationIdentifierRow(wxWindow* area, wxComboBox*& chooser);
// "Text to encode:" block, "Magic Keyboard" toggle and key grid of a plain barcode; returns the box. The
// text reaches the barcode, and the canvas, on Enter and when the box loses the focus.
wxTextCtrl* AddTextToEncode(wxWindow* area, PanelHost* host, CBarcode* barcode);
// Choosing an identifier appends its sample line to the box.
void BindApplicationIdentifier(wxComboBox* chooser, wxTextCtrl* box);
// "Addon:" row.
wxPanel* AddAddonRow(wxWindow* area, PanelHost* host, CBarcode* barcode);
// The two-dimensional option rows and the "GS1" box, into `rows`.
void AddTwoDimensionalRows(wxWindow* area, PanelHost* host, CBarcode* barcode, SymbologyRows& rows);
// The formula editor ("stcwindow") and the field buttons of a data-bound barcode.
wxPanel* AddFormulaArea(wxWindow* area, PanelHost* host, CBarcodeWithDataSource* barcode,
                        const wxString& formula);
