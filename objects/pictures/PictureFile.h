#pragma once

#include <memory>
#include <wx/stream.h>
#include <wx/string.h>

#include "objects/pictures/PictureHeader.h"

// Opens a picture file for reading: a regular file only, found so without waiting for a writer of a
// named pipe or reading a device. Null otherwise, with why: NotRegular, NoPermission, or Unopened (no such
// file, or another failure).
std::unique_ptr<wxInputStream> OpenPictureFile(const wxString& path, ImageHeader* problem);
