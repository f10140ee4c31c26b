/*
 * Loads a PNG found through InterfaceFilePath, scales it to ButtonIconSize and sets it as the
 * button's label bitmap on the left, brightened or not; the two public functions differ only in
 * that flag.
 */
#include "dialogs/ButtonImages.h"

#include <wx/bmpbuttn.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include "objects/InterfaceImages.h"
#include "objects/ViewState.h"

namespace
{
void SetButtonPicture(const wxString& relativePath, wxBitmapButton* button, bool brightened)
{
    const wxString path = InterfaceFilePath(relativePath);
    wxImage image;
    {
        // wxLogNull hides the loader's own error; a null button, a missing file or a failed load
        // returns with the button unchanged.
        wxLogNull quiet;
        if (!button || !wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
            return;
    }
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
