#include "panels/logic/PictureFiles.h"

#include <wx/filename.h>

#include "objects/CPicture.h"
#include "objects/pictures/KeptPictures.h"
#include "objects/pictures/PictureHeader.h"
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

bool CanLoadImageFile(const wxString& chosen, const wxSize& fitWithin, wxString& reason)
{
    // Decoded under the path the picture reads, where it finds the image; any other would decode it again.
    const wxString path = AbsolutePicturePath(chosen);
    const wxString missing = wxString::Format(wxT("The picture file '%s' does not exist."), path);
    FileStamp stamp;
    if (!ReadFileStamp(path, &stamp)) {
        // No regular file: a folder, named pipe or device is named as such by the check
        if (!IsPictureTooLarge(path, &reason))
            reason = missing;
        return false;
    }
    wxString refusal;
    if (KeptPictures::Shared().Decoded(path, stamp, &refusal, fitWithin))
        return true;
    reason = !refusal.empty() ? refusal : missing; // gone since its stamp was read
    return false;
}
