#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include "objects/CObject.h"

class PdfDocument;
class wxGraphicsContext;

// A picture file placed on the label: top-left corner at the position, size in label units, turned by
// the angle about its centre. The file is read again on every load, at the screen's scale.
class CPicture : public CObject
{
  public:
    explicit CPicture(const LabelPoint& position, double width = 0.5, double height = 0.5);
    // The undo snapshot: everything the user set (path, picture, position, size and angle); the copy
    // shares the picture's pixel data.
    CPicture(const CPicture& other);

    // Stores the path and loads the picture plainly.
    void SetImagePath(const wxString& path);
    // Reads the file again into m_bitmap, scaled to the picture's size on the screen; mode 0 plain,
    // 1 brightened by 50, 2 brightened by 100. A file that cannot be read keeps the previous picture;
    // so does one of more than MaxPicturePixels, which is not decoded and shows why in the status
    // line. A size below one screen pixel leaves none.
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
    // The same pixels as m_bitmap, held as an image so the PDF worker needs no bitmap.
    wxImage m_image;
};
