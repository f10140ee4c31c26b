/*
 * Renders labels to PNG files at the image resolution, either the current label alone or every
 * record. For a batch, each label is drawn on the calling thread and the raster is handed to
 * PngFileWriters for encoding and saving. Both paths first set the shared print scale and check
 * the bitmap size with LabelBitmapSize, and the caller's drawer paints over a white fill. File
 * names join the one-based record number and eight random characters, in ExportFolder or else the
 * working directory. ImageBatchMessage and CurrentLabelImageMessage turn the results into message
 * boxes.
 */
#include "app/logic/ImageExport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <wx/brush.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/time.h>

#include "app/logic/PngFileWriters.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/LabelRaster.h"
#include "platform/PngEncoder.h"
#include "platform/SafeFileWrite.h"

namespace
{

constexpr char NameAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Count of NameAlphabet's letters, excluding its terminating null.
constexpr uint32_t NameAlphabetSize = 62;
// The largest multiple of 62 that fits in 32 bits; outputs from here up would favour the first letters.
constexpr uint32_t UnbiasedLimit = NameAlphabetSize * 69273666u;

} // namespace

double ImagePixelsPerUnit()
{
    // In metric units the pixels per millimetre are the pixels per inch divided by 25.4.
    return bUseMetric ? ImagePixelsPerInch / 25.4 : ImagePixelsPerInch;
}

// The same seed always gives the same eight characters. Redrawing values at or above the limit
// makes each of the 62 letters equally likely.
wxString RandomNameCharacters(uint32_t seed)
{
    std::mt19937 engine(seed);
    std::string characters;
    while (characters.size() < 8) {
        uint32_t value = static_cast<uint32_t>(engine());
        while (value >= UnbiasedLimit)
            value = static_cast<uint32_t>(engine());
        characters += NameAlphabet[value % NameAlphabetSize];
    }
    return wxString::FromAscii(characters.c_str());
}

wxString MakeExportImagePath(long long record)
{
    // The seed is the low 32 bits of the UTC milliseconds. Names made in the same millisecond
    // differ only by their record numbers, such as _1_ and _2_.
    const uint32_t seed = static_cast<uint32_t>(wxGetUTCTimeMillis().GetValue() & 0xFFFFFFFFu);
    const wxString name = wxString::Format(wxT("_%lld_%s.png"), record + 1, RandomNameCharacters(seed));
    // The working directory is used when no export folder is set or it no longer exists.
    wxString folder = !ExportFolder.empty() && wxDirExists(ExportFolder) ? ExportFolder : wxGetCwd();
    if (!folder.EndsWith(wxFileName::GetPathSeparator()))
        folder += wxFileName::GetPathSeparator();
    return folder + name;
}

bool LabelBitmapSize(wxSize* size, wxString* error)
{
    const double perUnit = ImagePixelsPerUnit();
    // Sizes are truncated down to whole pixels before the checks below.
    const double width = std::trunc(dLabelWidth * perUnit);
    const double height = std::trunc(dLabelHeight * perUnit);
    // The negated test also rejects a NaN width or height.
    if (!(width >= 1 && height >= 1)) {
        *error =
            wxT("The label is too small to export as an image: it must be at least one pixel each way at "
                "300 pixels per inch.");
        return false;
    }
    // The area is compared in double, so a huge product cannot overflow an integer.
    if (width > MaxImageSide || height > MaxImageSide ||
        width * height > static_cast<double>(MaxImagePixels)) {
        *error =
            wxString::Format(wxT("The label is too large to export as an image: %.0f x %.0f pixels at 300 "
                                 "pixels per inch, more than %d pixels a side or %lld pixels in all. "
                                 "Make the label smaller."),
                             width, height, MaxImageSide, MaxImagePixels);
        return false;
    }
    *size = wxSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

namespace
{

// Draws the label for the record on the raster, over a white background. Written means drawn here;
// nothing is saved.
ImageResult DrawLabelOn(LabelRaster& raster, long long record, const ImageLabelDrawer& draw, wxString* error)
{
    if (!raster.IsOk()) {
        *error = wxT("No bitmap could be made for the label.");
        return ImageResult::NoGraphicsContext;
    }
    std::unique_ptr<wxGraphicsContext> gc = raster.CreateContext();
    if (!gc) {
        *error = wxT("System misconfiguration.");
        return ImageResult::NoGraphicsContext;
    }
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->DrawRectangle(0, 0, raster.Width(), raster.Height());
    const bool drawn = draw(gc.get(), record);
    // The context is released before EndDrawing, so the raster is ended only once all drawing
    // through it has stopped.
    gc.reset();
    raster.EndDrawing();
    if (!drawn) {
        *error = wxT("No data to export.");
        // The drawer returns false when there was nothing to draw.
        return ImageResult::EmptyDesign;
    }
    return ImageResult::Written;
}

} // namespace

ImageResult RenderLabelToBitmap(const wxString& path, long long record, const ImageLabelDrawer& draw,
                                wxString* error)
{
    // Setting the shared print scale makes the drawer draw at image resolution instead of printer
    // resolution.
    dPrintPixelsPerUnit = ImagePixelsPerUnit();
    wxSize size;
    if (!LabelBitmapSize(&size, error))
        return ImageResult::TooLarge;
    LabelRaster raster(size.x, size.y);
    const ImageResult drawn = DrawLabelOn(raster, record, draw, error);
    if (drawn != ImageResult::Written)
        return drawn;
    std::vector<unsigned char> png;
    if (!EncodePng(raster, FastPngCompression, &png, error)) {
        *error = CannotWriteMessage(path, *error);
        return ImageResult::NotSaved;
    }
    // The error names the file, and so does the warning.
    wxString warning;
    if (!WriteFileSafely(path, png.data(), png.size(), error, &warning))
        return ImageResult::NotSaved;
    // A file that was saved but not confirmed on disk counts as Unconfirmed and carries the
    // warning in error.
    if (!warning.empty()) {
        *error = warning;
        return ImageResult::Unconfirmed;
    }
    return ImageResult::Written;
}

ImageBatchResult ExportImages(const ImageLabelDrawer& draw, const ImageProgress& progress)
{
    ImageBatchResult result;
    // A negative record total is treated as zero.
    result.records = nTotalRecords > 0 ? nTotalRecords : 0;
    dPrintPixelsPerUnit = ImagePixelsPerUnit();
    wxSize size;
    wxString sizeError;
    const bool sized = LabelBitmapSize(&size, &sizeError);
    std::vector<PngFileWriters::Failure> failures;
    const auto fail = [&failures](long long record, const wxString& path, const wxString& error) {
        failures.push_back(PngFileWriters::Failure{record, CannotWriteMessage(path, error)});
    };
    // When the size is refused, no writers start: every record gets the same size error, and
    // progress still runs to the end.
    if (!sized) {
        for (long long record = 0; record < result.records; ++record) {
            fail(record, MakeExportImagePath(record), sizeError);
            if (progress)
                progress(record + 1, result.records);
        }
    } else if (result.records > 0) {
        PngFileWriters writers(PngFileWriters::DefaultThreads(), size.x, size.y);
        for (long long record = 0; record < result.records; ++record) {
            const wxString path = MakeExportImagePath(record);
            // Each raster either goes to Write, which takes it for saving, or is given back for
            // reuse after a failed drawing.
            std::unique_ptr<LabelRaster> raster = writers.TakeRaster();
            wxString error;
            if (DrawLabelOn(*raster, record, draw, &error) == ImageResult::Written) {
                writers.Write(record, path, std::move(raster));
            } else {
                writers.GiveBack(std::move(raster));
                fail(record, path, error);
            }
            if (progress)
                progress(record + 1, result.records);
        }
        std::vector<PngFileWriters::Failure> notWritten, unconfirmed;
        // Finish returns how many files were written and fills in the files not written and those
        // not confirmed.
        result.written = writers.Finish(&notWritten, &unconfirmed);
        for (const PngFileWriters::Failure& file : unconfirmed)
            result.warnings.push_back(file.line);
        failures.insert(failures.end(), notWritten.begin(), notWritten.end());
    }
    // Drawing and writing failures arrive out of record order. The stable sort lists them by
    // record and keeps equal records in the order they came.
    std::stable_sort(failures.begin(), failures.end(),
                     [](const PngFileWriters::Failure& a, const PngFileWriters::Failure& b) {
                         return a.record < b.record;
                     });
    for (const PngFileWriters::Failure& failure : failures)
        result.failures.push_back(failure.line);
    return result;
}

ExportMessage ImageBatchMessage(const ImageBatchResult& result)
{
    if (result.records == 0)
        return ExportMessage{wxT("No data to export."), wxT("Export Unfinished"), wxOK | wxICON_INFORMATION};
    if (result.failures.empty())
        return WithSaveWarnings(ExportMessage{wxT("Image export completed successfully."), wxT("Export Done"),
                                              wxOK | wxICON_INFORMATION},
                                result.warnings);
    // Example: "Image export failed for 3 of 120 labels:", followed by up to ten of the lines.
    wxString message = wxString::Format(wxT("Image export failed for %zu of %lld labels:\n"),
                                        result.failures.size(), result.records);
    AppendListedLines(message, result.failures);
    return WithSaveWarnings(ExportMessage{message, wxT("Export Failed"), wxOK | wxICON_ERROR},
                            result.warnings);
}

ExportMessage CurrentLabelImageMessage(ImageResult result, const wxString& error)
{
    switch (result) {
    case ImageResult::Written:
    // The error of an unconfirmed save becomes the single warning, turning the success message
    // into a warning.
    case ImageResult::Unconfirmed:
        return WithSaveWarnings(ExportMessage{wxT("Image export completed successfully."), wxT("Export Done"),
                                              wxOK | wxICON_INFORMATION},
                                result == ImageResult::Unconfirmed ? std::vector<wxString>{error}
                                                                   : std::vector<wxString>{});
    case ImageResult::EmptyDesign:
        return ExportMessage{wxT("No data to export."), wxT("Export Unfinished"), wxOK | wxICON_INFORMATION};
    case ImageResult::NoGraphicsContext:
        return ExportMessage{wxT("System misconfiguration."), wxT("Warning"), wxOK | wxICON_INFORMATION};
    // For these cases the error text itself, which already explains the size or the file, is the
    // message.
    case ImageResult::TooLarge:
    case ImageResult::NotSaved:
        break;
    }
    return ExportMessage{error, wxT("Export Failed"), wxOK | wxICON_ERROR};
}
