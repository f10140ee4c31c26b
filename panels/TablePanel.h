#pragma once

#include <functional>

class CTable;
class wxWindow;

// Fills the properties area with the "Table Properties" panel: the line width with its "+" and "-" and
// the line pattern. The width shows on the canvas at its next repaint; a pattern choice repaints at once
// through `repaint`.
void BuildTablePanel(wxWindow* area, CTable* table, std::function<void()> repaint);
