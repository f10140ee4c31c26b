#pragma once

#include <functional>

class CTable;
class wxWindow;

// Fills the properties area with the "Table Properties" panel: the line width with its "+" and "-" and
// the line pattern. Each change repaints the canvas through `repaint`.
void BuildTablePanel(wxWindow* area, CTable* table, std::function<void()> repaint);
