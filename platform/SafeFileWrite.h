#pragma once

#include <cstddef>
#include <wx/string.h>

// Writes the bytes as the file at path without ever leaving a half-written file there: they go to a
// temporary file in the same folder, which is flushed to the disk, closed and checked before it is
// renamed over path. On any failure (a full disk, a folder that cannot be written) the temporary file
// is removed, a file already at path stays byte for byte as it was, and error says what went wrong,
// naming the file.
bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error);
