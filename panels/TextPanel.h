#pragma once

class CTruetypeFont;
class PanelHost;
class wxWindow;

// Fills the properties area with the "TrueType Font Properties" panel of a plain text: its text, face,
// size, style, position and angle. The panel must be emptied before the text is deleted.
void BuildTextPanel(PanelHost* host, wxWindow* area, CTruetypeFont* text);
