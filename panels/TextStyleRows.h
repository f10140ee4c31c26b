#pragma once

class CTruetypeFont;
class PanelHost;
class wxWindow;

// The rows the text and data-bound text panels share: "Font:" with "Select Font...", "Size:" with its
// steps, and the toggles "Bold", "Italic", "Underline" and "Strike".
void AddTextStyleRows(wxWindow* area, PanelHost* host, CTruetypeFont* text);
