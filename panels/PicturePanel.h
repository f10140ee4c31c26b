#pragma once

class CPicture;
class PanelHost;
class wxWindow;

// Fills the properties area with the "Image Properties" panel of a picture: position, size, angle and
// file. The panel must be emptied before the picture is deleted.
void BuildPicturePanel(PanelHost* host, wxWindow* area, CPicture* picture);
