#include "app/logic/ImageExport.h"

#include <cmath>
#include <memory>
#include <random>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/pen.h>
#include <wx/time.h>

#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/SafeFileWrite.h"

namespace
{

constexpr char NameAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr uint32_t NameAlphabetSize = 62;
// The largest multiple of 62 that fits in 32 bits; outputs from here up would favour the first letters.
constexpr uint32_t UnbiasedLimit = NameAlphabetSize * 69273666u;

// Failure lines listed in a message before the rest are only counted.
constexpr size_t ListedFailures = 10;

} // namespace

double ImagePixelsPerUnit()
{
    return bUseMetric ? ImagePixelsPerInch / 25.4 : ImagePixelsPerInch;
}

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
    const uint32_t seed = static_cast<uint32_t>(wxGetUTCTimeMillis().GetValue() & 0xFFFFFFFFu);
    const wxString name = wxString::Format(wxT("_%lld_%s.png"), record + 1, RandomNameCharacters(seed));
    wxString folder = !ExportFolder.empty() && wxDirExists(ExportFolder) ? ExportFolder : wxGetCwd();
    if (!folder.EndsWith(wxFileName::GetPathSeparator()))
        folder += wxFileName::GetPathSeparator();
    return folder + name;
}

bool LabelBitmapSize(wxSize* size, wxString* error)
{
    const double perUnit = ImagePixelsPerUnit();
    const double width = std::trunc(dLabelWidth * perUnit);
    const double height = std::trunc(dLabelHeight * perUnit);
    if (!(width >= 1 && height >= 1)) {
        *error =
            wxT("The label is too small to export as an image: it must be at least one pixel each way at "
                "300 pixels per inch.");
        return false;
    }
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

ImageResult RenderLabelToBitmap(const wxString& path, long long record, const ImageLabelDrawer& draw,
                                wxString* error)
{
    dPrintPixelsPerUnit = ImagePixelsPerUnit();
    wxSize size;
    if (!LabelBitmapSize(&size, error))
        return ImageResult::TooLarge;
    wxBitmap bitmap(size);
    if (!bitmap.IsOk()) {
        *error = wxT("No bitmap could be made for the label.");
        return ImageResult::NoGraphicsContext;
    }
    bool drawn = false;
    {
        wxMemoryDC dc(bitmap);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (!gc) {
            *error = wxT("System misconfiguration.");
            return ImageResult::NoGraphicsContext;
        }
        gc->SetBrush(*wxWHITE_BRUSH);
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->DrawRectangle(0, 0, size.x, size.y);
        drawn = draw(gc.get(), record);
    }
    if (!drawn) {
        *error = wxT("No data to export.");
        return ImageResult::EmptyDesign;
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet; // the failure is reported below, with the file's name
    // Encoded in memory first: the file is written whole through a temporary name or not at all.
    wxMemoryOutputStream png;
    if (!bitmap.ConvertToImage().SaveFile(png, wxBITMAP_TYPE_PNG)) {
        *error = wxString::Format(wxT("The image could not be saved as %s."), path);
        return ImageResult::NotSaved;
    }
    if (!WriteFileSafely(path, png.GetOutputStreamBuffer()->GetBufferStart(), png.GetLength(), error))
        return ImageResult::NotSaved;
    return ImageResult::Written;
}

ImageBatchResult ExportImages(const ImageLabelDrawer& draw)
{
    ImageBatchResult result;
    result.records = nTotalRecords > 0 ? nTotalRecords : 0;
    for (long long record = 0; record < result.records; ++record) {
        const wxString path = MakeExportImagePath(record);
        wxString error;
        if (RenderLabelToBitmap(path, record, draw, &error) == ImageResult::Written)
            ++result.written;
        else
            result.failures.push_back(wxString::Format(wxT("%s: %s"), path, error));
    }
    return result;
}

ExportMessage ImageBatchMessage(const ImageBatchResult& result)
{
    if (result.records == 0)
        return ExportMessage{wxT("No data to export."), wxT("Export Unfinished"), wxOK | wxICON_INFORMATION};
    if (result.failures.empty())
        return ExportMessage{wxT("Image export completed successfully."), wxT("Export Done"),
                             wxOK | wxICON_INFORMATION};
    wxString message = wxString::Format(wxT("Image export failed for %zu of %lld labels:\n"),
                                        result.failures.size(), result.records);
    for (size_t k = 0; k < result.failures.size() && k < ListedFailures; ++k)
        message += result.failures[k] + wxT("\n");
    if (result.failures.size() > ListedFailures)
        message += wxString::Format(wxT("and %zu more.\n"), result.failures.size() - ListedFailures);
    return ExportMessage{message, wxT("Export Failed"), wxOK | wxICON_ERROR};
}

ExportMessage CurrentLabelImageMessage(ImageResult result, const wxString& error)
{
    switch (result) {
    case ImageResult::Written:
        return ExportMessage{wxT("Image export completed successfully."), wxT("Export Done"),
                             wxOK | wxICON_INFORMATION};
    case ImageResult::EmptyDesign:
        return ExportMessage{wxT("No data to export."), wxT("Export Unfinished"), wxOK | wxICON_INFORMATION};
    case ImageResult::NoGraphicsContext:
        return ExportMessage{wxT("System misconfiguration."), wxT("Warning"), wxOK | wxICON_INFORMATION};
    case ImageResult::TooLarge:
    case ImageResult::NotSaved:
        break;
    }
    return ExportMessage{error, wxT("Export Failed"), wxOK | wxICON_ERROR};
}
