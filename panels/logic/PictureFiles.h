#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// The picture panel's file chooser offers PNG, JPEG and BMP files. The patterns of the file dialog
// compare letter case on Linux, so each extension stands in both cases, and JPEG under both its names.
extern const wxString ImageFileFilter;
// True when the name ends in an extension the filter offers (any letter case).
bool IsOfferedImageFile(const wxString& path);

// Checks that the file can be read as a picture: a regular file the user may read, a PNG, JPEG or BMP by
// its contents, not too large for one (IsPictureTooLarge), before the picture takes it, by decoding it at
// the size the picture keeps (fitWithin, CPicture::KeptSize) into the kept pictures (KeptPictures) under
// the path the picture reads (AbsolutePicturePath), where the picture then finds it, whatever path it was
// chosen by; false with the reason the check or the decoding gave (a folder, no
// permission, too little free memory, cut short, damaged...), or that the file does not exist. A refusal
// that can pass (free memory, permissions) is checked again at each call.
bool CanLoadImageFile(const wxString& path, const wxSize& fitWithin, wxString& reason);
