#pragma once

// The program's interface pictures (image/): where their files are read, and the brighter and darker
// looks of highlighted buttons and selected pictures.

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

// Where an interface file of the program ("\image\new.png") is read: below the working folder when it is
// there, otherwise below the folder of the program file (the build copies image/ next to the program),
// and when neither has it, the working folder's path, which the caller reports as missing.
wxString FindInterfaceFile(const wxString& relativePath, const wxString& workingFolder,
                           const wxString& executablePath);
// The same for the running program: wxGetCwd and the path of its executable.
wxString InterfaceFilePath(const wxString& relativePath);

// A copy of the image with the amount added to every red, green and blue value, kept within 0 to 255;
// alpha is kept. Usable on any thread. The one pixel loop of brightening and darkening.
wxImage ShiftImageColours(const wxImage& image, int amount);
// A copy of the image with every red, green and blue value raised by the amount, at most 255; alpha is
// kept. Usable on any thread.
wxImage BrightenImage(const wxImage& image, int amount);
// The same for a bitmap (hover and selection highlight); a new bitmap of default depth.
wxBitmap BrightenBitmap(const wxBitmap& bitmap, int amount);
