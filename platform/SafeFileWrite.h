#pragma once

#include <cstddef>
#include <functional>
#include <wx/string.h>

// Writes the bytes as the file at path without ever leaving a half-written file there: they go to a
// temporary file in the same folder, which is flushed to the disk, closed and checked before it is
// renamed over path. On any failure (a full disk, a folder that cannot be written) the temporary file
// is removed, a file already at path stays byte for byte as it was, and error says what went wrong,
// naming the file.
// The folder is held open for the whole write, and the temporary file is created, renamed and removed
// relative to it: a folder moved or renamed meanwhile still gets its file, or loses its temporary file,
// wherever it now is. beforeRename, when given, runs once the temporary file is written and closed, just
// before the rename (for tests that change the folder at that moment).
bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     const std::function<void()>& beforeRename = {});
