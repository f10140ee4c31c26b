#pragma once

// A small design for the output tests: a Code 128 and a QR Code per label cell, each carrying its
// record's number, placed by fractions of the label so that every sheet layout fits it.

#include <memory>
#include <string>
#include <wx/string.h>

#include "app/logic/DesignModel.h"
#include "objects/CBarcode.h"
#include "support/Scan.h"

class PdfDocument;
class wxGraphicsContext;

struct TestDesign {
    std::unique_ptr<CBarcode> code128;
    std::unique_ptr<CBarcode> qrCode;

    // Both symbols in the current label size.
    TestDesign();
    // Sets both data texts for the record and draws them through the output back end at the cell corner.
    void DrawForOutput(wxGraphicsContext* gc, double x, double y, long long record);
    // The same through the PDF back end, the cell corner in document units.
    void DrawToPdf(PdfDocument& pdf, double x, double y, long long record);

    static std::string Code128Text(long long record) { return "R" + std::to_string(record); }
    static std::string QrText(long long record) { return "Record " + std::to_string(record); }

  private:
    void SetRecord(long long record);
};

// A label alone on its sheet: its size and the margin on every side, in millimetres or in inches.
struct LabelAloneOnSheet {
    bool metric;
    double width, height, margin;
};
// 58 x 36 mm on a 62 x 40 mm sheet.
inline constexpr LabelAloneOnSheet SmallMetricLabel{true, 58, 36, 2};
// 4 x 2 inches on a 5 x 3 inch sheet.
inline constexpr LabelAloneOnSheet FourByTwoInchLabel{false, 4, 2, 0.5};

// LayoutSettings for one label on each sheet, no gaps, and a run of the records.
void OneLabelSheets(int records, const LabelAloneOnSheet& label = SmallMetricLabel);

// Checks a PDF part file of a OneLabelSheets run on SmallMetricLabel: qpdf finds no fault, the creator is
// "Quillon", the pages are 62 x 40 mm and there are `pages` of them.
void ExpectOneLabelSheetsPdf(const std::string& path, int pages);

// Record 0 of the design written by the image export as a PNG file in a temporary folder, read back in
// grey; an empty image, after a failure of the test, when the export fails.
GreyImage ExportedLabelAsGrey(const DesignObjects& design);

// The part of the image in the rectangle (clipped to it).
GreyImage Crop(const GreyImage& image, int left, int top, int width, int height);

// 240 x 160 pixels of colour gradients with a translucent band, as a PNG file: scaling, a shift,
// brightening and the alpha channel all show in what is drawn of it.
bool WriteGradientPicture(const wxString& path);
