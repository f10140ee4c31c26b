#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include "objects/CObject.h"
#include "objects/KeptPictures.h"
#include "platform/FileStamp.h"

class PdfDocument;
class wxGraphicsContext;

// A picture file placed on the label: top-left corner at the position, size in label units, turned by
// the angle about its centre, shown at the screen's scale. The file is decoded when it changed on disk
// since it was last read; what is made from it is kept (KeptPictures).
class CPicture : public CObject
{
  public:
    explicit CPicture(const LabelPoint& position, double width = 0.5, double height = 0.5);
    // The undo snapshot: everything the user set (path, picture, position, size and angle); the copy
    // shares the picture's pixel data and what it was made from.
    CPicture(const CPicture& other);

    // Stores the path and loads the picture plainly.
    void SetImagePath(const wxString& path);
    // Makes m_bitmap the file's picture, brightened by the mode (0 plain, 1 by 50, 2 by 100) and scaled
    // to the picture's size on the screen. Nothing is done when the file, mode and size are those of
    // the picture shown; the file is decoded only when it changed on disk since it was read. A file that
    // is gone or cannot be read keeps the previous picture; so does one refused from its header
    // (IsPictureTooLarge), which is not decoded and shows why in the status line. A size below one
    // screen pixel leaves none.
    void LoadBitmap(int mode);
    // Makes m_imagePath absolute: an absolute path stays itself, a relative one ("\image\logo.png")
    // is taken from the working directory.
    void ResolvePath();
    // The four turned corners in canvas pixels; sets centre and pivot to the middle of the rectangle.
    std::vector<LabelPoint> GetOutline() override;

    // Print and image output; the cell origin in output pixels. Draws the screen-scaled picture
    // stretched to the output size; nothing without a picture.
    void Draw(wxGraphicsContext* gc, double cellX, double cellY);
    // PDF output on the export worker through a temporary PNG, removed again; the cell origin in
    // document units. Uses the picture as last loaded and no window-system object. Nothing without a
    // picture; throws std::runtime_error, naming the file and why, when the temporary PNG cannot be
    // written (a full disk) or placed, so that the document is not taken for complete.
    void DrawToPdf(PdfDocument* pdf, double cellX, double cellY, double angleDegrees);

    wxString m_imagePath;
    wxBitmap m_bitmap; // what the canvas painter draws
    double m_width;
    double m_height;

  private:
    // What m_bitmap was made from.
    struct ShownFrom {
        wxString path;
        FileStamp stamp;
        int mode = -1;
        int width = 0;
        int height = 0;
        bool operator==(const ShownFrom& other) const;
    };

    // The same pixels as m_bitmap, held as an image so the PDF worker needs no bitmap.
    SharedImage m_shown;
    ShownFrom m_shownFrom;
};
