#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include "objects/CObject.h"
#include "objects/pictures/KeptPictures.h"
#include "objects/pictures/VisiblePart.h"
#include "platform/FileStamp.h"

class PdfDocument;
class wxGraphicsContext;

// No output uses more of a picture than this many pixels per inch of its placed size: a picture is kept
// at its own resolution up to that, and a PDF holds it so.
constexpr double PicturePixelsPerInch = 600.0;

// The path a picture reads its file from: an absolute path stays itself, a relative one of the program
// ("\image\logo.png") is taken from the working directory. The kept pictures know a file by this path, so
// a file checked under it before a picture takes it is not decoded again.
wxString AbsolutePicturePath(const wxString& path);

// A picture file placed on the label: top-left corner at the position, size in label units, turned by
// the angle about its centre. The picture holds its file's image decoded at KeptSize, taken again when the
// file changed on disk or the picture's size did; the canvas shows it at the screen's scale, the outputs
// at their own resolution, each image made once from the decoded one and kept (KeptPictures).
class CPicture : public CObject
{
  public:
    explicit CPicture(const LabelPoint& position, double width = 0.5, double height = 0.5);
    // The undo snapshot: everything the user set (path, position, size and angle) and the version of the
    // file the picture showed, but no image: a picture off the label holds none. It takes its image again
    // from the kept pictures, or from the file, when it is drawn; a file refused to the picture copied is
    // tried again once.
    CPicture(const CPicture& other);
    // Leaves the decoded image to the kept pictures' bound.
    ~CPicture() override;

    // Stores the path and loads the picture plainly; the file is checked again, as it is when chosen again,
    // and a refusal of it is told again.
    void SetImagePath(const wxString& path);
    // Makes m_bitmap the file's picture scaled to the picture's size on the screen and, for the screen's
    // looks, brightened by the mode after scaling (0 plain, 1 by 50, 2 by 100). Nothing is done when the
    // file, mode, size and part are those of the picture shown; the file is decoded only when it changed on
    // disk since the picture took it, and again when the picture grows past what it holds and the screen
    // needs more (the outputs take the larger size themselves). A file that is gone keeps the previous
    // picture, as does one that cannot be read or is refused from its header (IsPictureTooLarge), which is
    // not decoded and shows why in the status line, once until the file changes or is chosen again. A size
    // below one screen pixel leaves none. Only the part of the picture inside `shown` (label units from
    // the label's corner) is made, at the screen's scale: without it, the part on the label. A part that
    // cannot be made (no memory for it) keeps the previous bitmap and says why in the status line, once
    // until what is wanted changes.
    void LoadBitmap(int mode);
    void LoadBitmap(int mode, const LabelArea& shown);
    // Canvas: the picture turned about its centre, brightened by the mode, with the cell origin in canvas
    // pixels from the canvas origin; only what the canvas (the context's whole surface) shows of it is
    // scaled and drawn.
    void DrawOnCanvas(wxGraphicsContext* gc, double cellX, double cellY, int mode);
    // The size the picture's image is kept at: PicturePixelsPerInch of its placed size (label units are
    // inches or millimetres by bUseMetric; the angle changes nothing), at least 1 x 1 pixels. The decoding
    // reduces the file to the smallest size of its aspect that covers it (ReducedPictureSize).
    wxSize KeptSize() const;
    // Makes m_imagePath absolute (AbsolutePicturePath).
    void ResolvePath();
    // The four turned corners in canvas pixels; sets centre and pivot to the middle of the rectangle.
    std::vector<LabelPoint> GetOutline() override;

    // Print and image output; the cell origin in output pixels. Draws the decoded picture scaled to the
    // picture's size in output pixels (dPrintPixelsPerUnit), whatever the canvas shows; nothing without a
    // picture. Only the part inside the label and the context's clip is scaled; a part that cannot be
    // made says why in the status line.
    void Draw(wxGraphicsContext* gc, double cellX, double cellY);
    // PDF output on the export worker; the cell origin in document units. Places the decoded picture at
    // its own resolution, or scaled down to PicturePixelsPerInch of its placed size when it has more
    // pixels, straight from memory, and of that only the part inside the label (dLabelWidth x
    // dLabelHeight from the cell origin); the document keeps each file, size and part once. Uses no
    // window-system object and changes nothing of the picture that the canvas reads. Nothing without a
    // picture; throws std::runtime_error, naming the file, when the document cannot take the picture, so that
    // the document is not taken for complete.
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
    // What a bitmap was made from: the version of the file and the size it was held at, the look, the size
    // in pixels and the part of it made. A bitmap serves again only for the same part (a picture moved,
    // turned or resized shows another part of itself) and is placed where its own part lies.
    struct MadeFrom {
        FileVersion file;
        wxSize source;
        int mode = -1;
        int width = 0;
        int height = 0;
        wxRect part; // the pixels of width x height made
        bool operator==(const MadeFrom& other) const;
    };

    // Takes the file as it is on disk now into m_decoded at KeptSize, decoding it only when it changed
    // since it was taken or when the picture grew past what m_decoded holds (unless the screen's size,
    // when given, is covered: then the outputs take the larger size). True when m_decoded holds the
    // file's present contents, or the last contents of a file that is gone. A file that is gone, refused
    // or not decodable leaves m_decoded as it was.
    bool TakeFile(const wxSize& screenSize = wxSize());
    // Makes m_decoded the image, letting the kept pictures drop the one it held at another size.
    void Hold(const SharedImage& image, const FileVersion& file, const wxSize& size);
    // The image the PDF places, at KeptSize, and the version it shows, taken as TakeFile would take it but
    // without changing the picture (the export's worker draws it while the canvas may paint it).
    SharedImage PdfImage(FileVersion* from) const;

    SharedImage m_decoded; // the file's picture in use, decoded for m_decodedFor
    FileVersion m_decodedFrom;
    wxSize m_decodedFor;
    FileVersion m_notTaken; // the version last refused or not decoded, which is not tried again
    // The pixels of the picture scaled to `pixels` that show inside `shown` (VisiblePicturePixels, widened
    // by two pixels so that the smoothing at a part's edges stays outside what shows); empty when none do.
    wxRect ShownPixels(const LabelArea& shown, const wxSize& pixels) const;
    // Says in the status line that the picture could not be drawn.
    void TellNotDrawn() const;

    MadeFrom m_shownFrom; // what m_bitmap was made from
    MadeFrom m_notShown;  // the last bitmap wanted that could not be made, not tried again
    // The part of the picture at its size in output pixels, for print and image output on the GUI thread.
    wxBitmap m_outputBitmap;
    MadeFrom m_outputFrom; // what m_outputBitmap was made from
};
