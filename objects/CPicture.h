#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include "objects/CObject.h"
#include "objects/KeptPictures.h"
#include "platform/FileStamp.h"

class PdfDocument;
class wxGraphicsContext;

// A PDF holds a picture at its own resolution up to this many pixels per inch of its placed size.
constexpr double PdfPicturePixelsPerInch = 600.0;

// A picture file placed on the label: top-left corner at the position, size in label units, turned by
// the angle about its centre. The picture holds its file's decoded image, taken again only when the file
// changed on disk; the canvas shows it at the screen's scale, the outputs at their own resolution, each
// image made once from the decoded one and kept (KeptPictures).
class CPicture : public CObject
{
  public:
    explicit CPicture(const LabelPoint& position, double width = 0.5, double height = 0.5);
    // The undo snapshot: everything the user set (path, picture, position, size and angle); the copy
    // shares the picture's pixel data and what it was made from.
    CPicture(const CPicture& other);

    // Stores the path and loads the picture plainly; a refusal of the file is told again.
    void SetImagePath(const wxString& path);
    // Makes m_bitmap the file's picture scaled to the picture's size on the screen and, for the screen's
    // looks, brightened by the mode after scaling (0 plain, 1 by 50, 2 by 100). Nothing is done when the
    // file, mode and size are those of the picture shown; the file is decoded only when it changed on disk
    // since the picture took it. A file that is gone or cannot be read keeps the previous picture; so does
    // one refused from its header (IsPictureTooLarge), which is not decoded and shows why in the status
    // line, once for each version of the file. A size below one screen pixel leaves none.
    void LoadBitmap(int mode);
    // Makes m_imagePath absolute: an absolute path stays itself, a relative one ("\image\logo.png")
    // is taken from the working directory.
    void ResolvePath();
    // The four turned corners in canvas pixels; sets centre and pivot to the middle of the rectangle.
    std::vector<LabelPoint> GetOutline() override;

    // Print and image output; the cell origin in output pixels. Draws the decoded picture scaled to the
    // picture's size in output pixels (dPrintPixelsPerUnit), whatever the canvas shows; nothing without a
    // picture.
    void Draw(wxGraphicsContext* gc, double cellX, double cellY);
    // PDF output on the export worker; the cell origin in document units. Places the decoded picture at
    // its own resolution, or scaled down to PdfPicturePixelsPerInch of its placed size when it has more
    // pixels, straight from memory; the document keeps each file and size once. Uses no window-system
    // object. Nothing without a picture; throws std::runtime_error, naming the file, when the document
    // cannot take the picture, so that the document is not taken for complete.
    void DrawToPdf(PdfDocument* pdf, double cellX, double cellY, double angleDegrees);

    wxString m_imagePath;
    wxBitmap m_bitmap; // what the canvas painter draws
    double m_width;
    double m_height;

  private:
    // One version of the picture's file.
    struct FileVersion {
        wxString path;
        FileStamp stamp;
        bool operator==(const FileVersion& other) const { return path == other.path && stamp == other.stamp; }
    };
    // What a bitmap was made from: the version of the file, the look and the size in pixels.
    struct MadeFrom {
        FileVersion file;
        int mode = -1;
        int width = 0;
        int height = 0;
        bool operator==(const MadeFrom& other) const;
    };

    // Takes the file as it is on disk now into m_decoded, decoding it only when it changed since it was
    // taken; true when m_decoded is the file's present contents. A file that is gone, refused or not
    // decodable leaves m_decoded as it was.
    bool TakeFile();

    SharedImage m_decoded; // the file's picture in use, as decoded
    FileVersion m_decodedFrom;
    FileVersion m_notTaken; // the version last refused or not decoded, which is not tried again
    MadeFrom m_shownFrom;   // what m_bitmap was made from
    // The picture at its size in output pixels, for print and image output on the GUI thread.
    wxBitmap m_outputBitmap;
    MadeFrom m_outputFrom;
};
