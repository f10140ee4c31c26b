#pragma once

class CTTFWithDatasource;
class PanelHost;
class wxWindow;

// Fills the properties area with the panel of a data-bound text: its box size, the "Change To Barcode"
// toggle, face, size, style, position and angle. The panel must be emptied before the text is deleted.
void BuildDataTextPanel(PanelHost* host, wxWindow* area, CTTFWithDatasource* text);
