#include "panels/logic/PictureFiles.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "objects/ImageFileDimensions.h"

namespace
{
const char* const Extensions[] = {"png", "jpg", "jpeg", "bmp"};

wxString Patterns()
{
    wxString patterns;
    for (const char* extension : Extensions) {
        const wxString lower = extension;
        for (const wxString& name : {lower, lower.Upper()})
            patterns += (patterns.empty() ? wxT("*.") : wxT(";*.")) + name;
    }
    return patterns;
}
} // namespace

const wxString ImageFileFilter = wxT("Image files (*.png;*.jpg;*.jpeg;*.bmp)|") + Patterns();

bool IsOfferedImageFile(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    for (const char* offered : Extensions)
        if (extension == offered)
            return true;
    return false;
}

bool CanLoadImageFile(const wxString& path, wxString& reason)
{
    if (!wxFileName::FileExists(path)) {
        reason = wxString::Format(wxT("The picture file '%s' does not exist."), path);
        return false;
    }
    if (IsPictureTooLarge(path, &reason))
        return false;
    wxImage image;
    bool loaded = false;
    {
        wxLogNull quiet; // the reason goes to the user instead
        loaded = image.LoadFile(path, wxBITMAP_TYPE_ANY) && image.IsOk();
    }
    if (!loaded) {
        reason =
            wxString::Format(wxT("The file '%s' could not be read as a picture (PNG, JPEG or BMP)."), path);
        return false;
    }
    return true;
}
