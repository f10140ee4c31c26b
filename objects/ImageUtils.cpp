/*
 * Helpers for the program's pictures: a relative path joined to the working directory, brightened
 * copies of images and bitmaps, an image saved as a temporary PNG file, and a PNG loaded onto a
 * bitmap button. Button pictures are found with PathInWorkingDirectory, scaled to ButtonIconSize
 * and, for the highlighted look, brightened with BrightenImage.
 */
#include "objects/ImageUtils.h"

#include <wx/bmpbuttn.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "objects/ViewState.h"
#include "platform/SafeFileWrite.h"

// Backslashes become the native separator, and one is added between the two parts only when the
// path does not start with one and the directory does not end with one.
wxString PathInWorkingDirectory(const wxString& relativePath)
{
    wxString path = relativePath;
    path.Replace(wxT("\\"), wxString(wxFileName::GetPathSeparator()));
    wxString directory = wxGetCwd();
    if (!path.StartsWith(wxFileName::GetPathSeparator()) &&
        !directory.EndsWith(wxFileName::GetPathSeparator()))
        directory += wxFileName::GetPathSeparator();
    return directory + path;
}

// Each red, green and blue byte is raised by the amount and capped at 255, so 230 raised by 50
// gives 255; alpha is not in GetData and stays as it was. An invalid image gives an invalid one.
wxImage BrightenImage(const wxImage& image, int amount)
{
    if (!image.IsOk())
        return wxImage();
    wxImage brighter = image.Copy();
    unsigned char* rgb = brighter.GetData();
    const size_t count = static_cast<size_t>(brighter.GetWidth()) * brighter.GetHeight() * 3;
    for (size_t i = 0; i < count; ++i) {
        const int raised = rgb[i] + amount;
        rgb[i] = static_cast<unsigned char>(raised < 256 ? raised : 255);
    }
    return brighter;
}

wxBitmap BrightenBitmap(const wxBitmap& bitmap, int amount)
{
    if (!bitmap.IsOk())
        return wxBitmap();
    return wxBitmap(BrightenImage(bitmap.ConvertToImage(), amount));
}

// An empty path on any failure; for an invalid image the error is left untouched.
wxString SaveTemporaryPng(const wxImage& image, wxString* error)
{
    if (!image.IsOk())
        return wxString();
    wxLogNull quiet; // a failure here only leaves the picture out; the caller decides what to tell
    const wxString name = wxFileName::CreateTempFileName(wxFileName::GetTempDir() +
                                                         wxFileName::GetPathSeparator() + wxT("pdfimg"));
    if (name.empty()) {
        if (error)
            *error = wxT("No temporary file could be made for the picture.");
        return wxString();
    }
    // Encoded in memory and written whole: a file cut short by a full disk would pass for a picture.
    wxMemoryOutputStream png;
    // On a failed encode or write the temporary file is removed, and the generic message is set
    // only when WriteFileSafely left none.
    if (!image.SaveFile(png, wxBITMAP_TYPE_PNG) ||
        !WriteFileSafely(name, png.GetOutputStreamBuffer()->GetBufferStart(), png.GetLength(), error)) {
        wxRemoveFile(name);
        if (error && error->empty())
            *error = wxT("The picture could not be encoded as PNG.");
        return wxString();
    }
    return name;
}

namespace
{
void SetButtonPicture(const wxString& relativePath, wxBitmapButton* button, bool brightened)
{
    const wxString path = PathInWorkingDirectory(relativePath);
    wxImage image;
    {
        wxLogNull quiet;
        // A null button, a missing file or a failed load leaves the button as it was, with nothing
        // logged.
        if (!button || !wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
            return;
    }
    // Scaled before brightening, so only the icon's pixels are brightened.
    image = image.Scale(ButtonIconSize.x, ButtonIconSize.y, wxIMAGE_QUALITY_HIGH);
    if (brightened)
        image = BrightenImage(image, 50);
    button->SetBitmapLabel(wxBitmapBundle(wxBitmap(image)));
    button->SetBitmapPosition(wxLEFT);
}
} // namespace

void SetButtonImageBrightened(const wxString& relativePath, wxBitmapButton* button)
{
    SetButtonPicture(relativePath, button, true);
}

void SetButtonImage(const wxString& relativePath, wxBitmapButton* button)
{
    SetButtonPicture(relativePath, button, false);
}
