#pragma once

#include <memory>
#include <wx/stream.h>
#include <wx/string.h>

#include "objects/pictures/PictureHeader.h"

// A picture file's contents as a stream over its descriptor, which it owns. A failed read says nothing to
// the toolkit's log (whose message would name no file); the stream keeps its cause (ReadFailure) and reads
// as ended.
class PictureFileStream : public wxInputStream
{
  public:
    explicit PictureFileStream(int descriptor);
    ~PictureFileStream() override;
    PictureFileStream(const PictureFileStream&) = delete;
    PictureFileStream& operator=(const PictureFileStream&) = delete;

    wxFileOffset GetLength() const override;
    bool IsSeekable() const override { return true; }
    // The errno of the first read that failed; 0 while none did.
    int Failure() const { return m_failure; }

  protected:
    size_t OnSysRead(void* buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset position, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override;

  private:
    int m_descriptor;
    int m_failure = 0;
};

// The errno of a failed read of the stream, when it is a picture file's (PictureFileStream); 0 otherwise.
int ReadFailure(const wxInputStream& stream);

// Opens a picture file for reading: a regular file only, found so without waiting for a writer of a
// named pipe or reading a device. Null otherwise, with why: NotRegular, NoPermission, Unopened (no such
// file), or ReadFailed (any other failure: a loop of links, an error of the disk), whose errno goes to
// failure when given.
std::unique_ptr<wxInputStream> OpenPictureFile(const wxString& path, ImageHeader* problem,
                                               int* failure = nullptr);
