#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "app/logic/ExportMessage.h"

class wxGraphicsContext;

// Labels as PNG files, one per record, drawn through the output back end at 300 pixels per inch.
// Called on the GUI thread only (memory bitmaps); only the PNG encoding runs on other threads.

constexpr double ImagePixelsPerInch = 300.0;
// Bounds of one label's bitmap: cairo's largest surface side, and about 400 MB of pixels.
constexpr int MaxImageSide = 32767;
constexpr long long MaxImagePixels = 100000000;

// dPrintPixelsPerUnit for images: 300 per inch, 300 / 25.4 per millimetre.
double ImagePixelsPerUnit();

// Eight letters or digits drawn with MT19937 seeded with seed; values of 62 * 69273666 and above are
// drawn again, so each character is equally likely.
wxString RandomNameCharacters(uint32_t seed);

// "_%d_%s.png" of record + 1 and eight random characters (seeded with the current UTC milliseconds), in
// ExportFolder when that is an existing folder, otherwise in the working directory.
wxString MakeExportImagePath(long long record);

// The pixel size of one label's bitmap at ImagePixelsPerUnit; false with a message when a side is under
// one pixel or the bitmap exceeds the bounds above.
bool LabelBitmapSize(wxSize* size, wxString* error);

// Draws the design for the record on a context whose origin is the label's top-left corner, at
// dPrintPixelsPerUnit; returns false when the design holds nothing to draw.
using ImageLabelDrawer = std::function<bool(wxGraphicsContext* gc, long long record)>;

enum class ImageResult {
    Written,           // the PNG file was saved
    Unconfirmed,       // the PNG file was saved, but the system could not confirm it on disk
    EmptyDesign,       // nothing to draw; no file
    TooLarge,          // the bitmap would exceed the bounds; no file
    NoGraphicsContext, // no drawing context on the bitmap; no file
    NotSaved,          // drawn, but the file could not be saved
};

// Sets dPrintPixelsPerUnit to ImagePixelsPerUnit, draws the label for the record on a white bitmap and
// saves it to path as PNG. On a failure, error says what went wrong; for Unconfirmed it holds the
// warning.
ImageResult RenderLabelToBitmap(const wxString& path, long long record, const ImageLabelDrawer& draw,
                                wxString* error);

struct ImageBatchResult {
    long long records = 0;          // nTotalRecords at the start
    long long written = 0;          // files saved
    std::vector<wxString> failures; // one line per label not written: its file and the reason
    std::vector<wxString> warnings; // one line per file saved but not confirmed on disk, and why
};

// Told after each label is drawn: labels drawn so far and the labels of the run.
using ImageProgress = std::function<void(long long drawn, long long total)>;

// One PNG per record of the run, each under MakeExportImagePath(record). The labels are drawn in record
// order on the calling (GUI) thread; their files are compressed and written on worker threads, and all
// of them are written or have failed when this returns. Failures are listed in record order.
ImageBatchResult ExportImages(const ImageLabelDrawer& draw, const ImageProgress& progress = ImageProgress());

// The message after the toolbar's batch: success only when every label was written; says so when there
// were no records. The warnings follow.
ExportMessage ImageBatchMessage(const ImageBatchResult& result);

// The message after exporting the current label alone.
ExportMessage CurrentLabelImageMessage(ImageResult result, const wxString& error);
