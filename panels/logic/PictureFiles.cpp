#include "panels/logic/PictureFiles.h"

#include <wx/filename.h>

#include "objects/KeptPictures.h"
#include "platform/FileStamp.h"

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

bool CanLoadImageFile(const wxString& path, const wxSize& fitWithin, wxString& reason)
{
    FileStamp stamp;
    if (!ReadFileStamp(path, &stamp)) { // no such file, or no regular file
        reason = wxString::Format(wxT("The picture file '%s' does not exist."), path);
        return false;
    }
    wxString refusal;
    if (KeptPictures::Shared().Decoded(path, stamp, &refusal, fitWithin))
        return true;
    reason =
        !refusal.empty()
            ? refusal
            : wxString::Format(wxT("The file '%s' could not be read as a picture (PNG, JPEG or BMP)."), path);
    return false;
}
