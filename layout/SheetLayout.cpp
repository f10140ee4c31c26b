#include "layout/SheetLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>

#include "objects/LayoutSettings.h"

namespace
{

// Room the toolbar, palette, property panel and status line take beside and above the canvas.
constexpr int SideRoom = 368;
constexpr int TopRoom = 150;

// Lengths are shown, typed and saved with two decimals, so a gap can stand up to half a hundredth of the
// unit above the one its margins leave; a gap the rule derived can also stand a few ulps above it. The
// labels overflow only beyond that: otherwise a layout read back from a settings file, or checked again,
// would have its labels centred.
constexpr double GapRounding = 0.005;

// One axis of the sheet rule, for a count whose labels fit on the sheet: keeps the margins and lets the
// gap take the rest, or centres the labels with gap 0 when margins and the current gap overflow.
void FitAxis(int count, double label, double sheet, double& nearMargin, double& farMargin, double& gap)
{
    if (count == 1) {
        nearMargin = farMargin = (sheet - label) * 0.5;
        gap = 0.0;
        return;
    }
    const double labels = count * label;
    const double gaps = static_cast<double>(count) - 1.0;
    if (farMargin + nearMargin + labels + gaps * gap > sheet + gaps * GapRounding) {
        nearMargin = farMargin = (sheet - labels) * 0.5;
        gap = 0.0;
    } else {
        // Within the rounding the margins may leave a little less than nothing.
        gap = std::max((sheet - labels - nearMargin - farMargin) / gaps, 0.0);
    }
}

// The lengths the bounds apply to. The gaps are left out: the sheet rule derives them and only compares
// a typed gap, so any value of theirs is harmless.
struct BoundedLength {
    const char* name;
    double* value;
    bool size; // a label or sheet size, which has a least size when it is positive
};
const BoundedLength BoundedLengths[] = {
    {"label width", &dLabelWidth, true},       {"label height", &dLabelHeight, true},
    {"sheet width", &dSheetWidth, true},       {"sheet height", &dSheetHeight, true},
    {"left margin", &dSheetLeftMargin, false}, {"right margin", &dSheetRightMargin, false},
    {"top margin", &dSheetTopMargin, false},   {"bottom margin", &dSheetBottomMargin, false},
};

double UnitsPerMillimetre()
{
    return bUseMetric ? 1.0 : 1.0 / 25.4;
}

double LongestLength()
{
    return LongestLengthMm * UnitsPerMillimetre();
}

double ShortestSize()
{
    return ShortestSizeMm * UnitsPerMillimetre();
}

bool LengthTooLong(double value)
{
    return !std::isfinite(value) || std::fabs(value) > LongestLength();
}

bool SizeTooShort(const BoundedLength& length)
{
    return length.size && *length.value > 0.0 && *length.value < ShortestSize();
}

// Labels a sheet holds; a count below 1 holds none.
long long LabelsPerSheet()
{
    return static_cast<long long>(std::max(nLayoutColumn, 0)) * std::max(nLayoutRow, 0);
}

bool WithinBounds()
{
    for (const BoundedLength& length : BoundedLengths)
        if (LengthTooLong(*length.value) || SizeTooShort(length))
            return false;
    return LabelsPerSheet() <= MostLabelsPerSheet;
}

// Brings every bounded value into its bounds: a length that is not a number becomes 1 for a size and 0
// for a margin, one too long the longest, a size too short the shortest; too many labels lower the
// larger count until they fit (and the smaller one too, when it alone is too many).
void ClampIntoBounds()
{
    for (const BoundedLength& length : BoundedLengths) {
        double& value = *length.value;
        if (std::isnan(value))
            value = length.size ? 1.0 : 0.0;
        else if (LengthTooLong(value))
            value = std::copysign(LongestLength(), value);
        else if (SizeTooShort(length))
            value = ShortestSize();
    }
    if (LabelsPerSheet() > MostLabelsPerSheet) {
        const bool moreRows = nLayoutRow >= nLayoutColumn;
        int& larger = moreRows ? nLayoutRow : nLayoutColumn;
        int& smaller = moreRows ? nLayoutColumn : nLayoutRow;
        smaller = static_cast<int>(std::min<long long>(smaller, MostLabelsPerSheet));
        larger = static_cast<int>(MostLabelsPerSheet / smaller);
    }
}

// Numbers in messages, in the C locale: "%g" keeps 1e+300 short where "%.2f" would print 300 digits.
wxString NumberInMessage(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return wxString::FromUTF8(text.str());
}

void ClampSizes()
{
    if (dLabelWidth <= 0.0)
        dLabelWidth = 1.0;
    if (dLabelHeight <= 0.0)
        dLabelHeight = 1.0;
    if (dSheetWidth < 0.0)
        dSheetWidth = 0.0;
    if (dSheetHeight < 0.0)
        dSheetHeight = 0.0;
}

// Lowers a count that CheckSheetLayout found too large by one step. The descent ends at the largest
// count whose labels fit; a huge count first jumps to just above room / size so it doesn't take
// billions of steps, which leaves the end of the descent where it was.
int CountDown(int count, double size, double room)
{
    const double above = std::floor(room / size) + 2.0;
    if (size > 0.0 && above < static_cast<double>(count) - 1.0)
        return static_cast<int>(above);
    return count - 1;
}

void ApplyRepairStep(int code)
{
    switch (code) {
    case LayoutOutOfBounds:
        ClampIntoBounds();
        break;
    case LabelWiderThanSheet:
        dLabelWidth = dSheetWidth;
        break;
    case LabelTallerThanSheet:
        dLabelHeight = dSheetHeight;
        break;
    case ColumnsDoNotFit:
        nLayoutColumn = CountDown(nLayoutColumn, dLabelWidth, dSheetWidth);
        break;
    case RowsDoNotFit:
        nLayoutRow = CountDown(nLayoutRow, dLabelHeight, dSheetHeight);
        break;
    }
}

double DerivedGap(int count, double label, double sheet, double nearMargin, double farMargin)
{
    const double gap = (sheet - count * label - nearMargin - farMargin) / std::max(count - 1.0, 1.0);
    return std::isfinite(gap) && gap >= 0.0 ? gap : 0.0;
}

void DeriveGaps()
{
    dSheetHorizontalSpace =
        DerivedGap(nLayoutColumn, dLabelWidth, dSheetWidth, dSheetLeftMargin, dSheetRightMargin);
    dSheetVerticalSpace =
        DerivedGap(nLayoutRow, dLabelHeight, dSheetHeight, dSheetTopMargin, dSheetBottomMargin);
}

// Pixel counts come from doubles that a tiny or degenerate size can make huge or NaN.
int ToPixels(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::floor(value);
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

double SizeToFit(double size)
{
    return size > 0.0 ? size : 1.0;
}

double ValidScale(double scale)
{
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

// Fits width x height units into the free canvas keeping the aspect, then applies the zoom.
CanvasFit FitIntoCanvas(const FrameView& view, double width, double height)
{
    const int aw = view.displayWidth - SideRoom;
    const int ah = view.displayHeight - view.captionHeight - TopRoom;
    const double rw = aw / width;
    const double rh = ah / height;
    double fittedWidth = aw;
    double fittedHeight = ah;
    if (rw > rh)
        fittedWidth = std::floor(aw * rh / rw);
    else
        fittedHeight = std::floor(ah * rw / rh);

    CanvasFit fit;
    fit.canvasAreaWidth = ToPixels(aw * view.zoom);
    fit.canvasAreaHeight = ToPixels(ah * view.zoom);
    fit.fittedWidth = ToPixels(fittedWidth * view.zoom);
    fit.fittedHeight = ToPixels(fittedHeight * view.zoom);
    return fit;
}

double ScaleOf(const CanvasFit& fit, double width, double height)
{
    return std::min(fit.fittedHeight / height, fit.fittedWidth / width);
}

double CentredOrigin(int area, int fitted)
{
    return static_cast<double>((static_cast<long long>(area) - fitted) / 2);
}

} // namespace

int CheckSheetLayout()
{
    if (!WithinBounds())
        return LayoutOutOfBounds;
    if (dLabelWidth > dSheetWidth)
        return LabelWiderThanSheet;
    if (nLayoutColumn * dLabelWidth > dSheetWidth)
        return ColumnsDoNotFit;
    FitAxis(nLayoutColumn, dLabelWidth, dSheetWidth, dSheetLeftMargin, dSheetRightMargin,
            dSheetHorizontalSpace);

    if (dLabelHeight > dSheetHeight)
        return LabelTallerThanSheet;
    if (nLayoutRow * dLabelHeight > dSheetHeight)
        return RowsDoNotFit;
    FitAxis(nLayoutRow, dLabelHeight, dSheetHeight, dSheetTopMargin, dSheetBottomMargin, dSheetVerticalSpace);
    return LayoutFits;
}

wxString LayoutBoundsProblem()
{
    const wxString unit = bUseMetric ? wxT("mm") : wxT("in");
    for (const BoundedLength& length : BoundedLengths) {
        const double value = *length.value;
        if (LengthTooLong(value))
            return wxString::Format(wxT("The %s of %s %s is out of bounds: a length can be at most %s %s "
                                        "(%s m), as much as a printer takes."),
                                    length.name, NumberInMessage(value), unit,
                                    NumberInMessage(LongestLength()), unit,
                                    NumberInMessage(LongestLengthMm / 1000.0));
        if (SizeTooShort(length))
            return wxString::Format(wxT("The %s of %s %s is out of bounds: a label or sheet is at least "
                                        "%s %s (%s mm)."),
                                    length.name, NumberInMessage(value), unit,
                                    NumberInMessage(ShortestSize()), unit, NumberInMessage(ShortestSizeMm));
    }
    if (LabelsPerSheet() > MostLabelsPerSheet)
        return wxString::Format(wxT("%d columns and %d rows make %lld labels a sheet, out of bounds: a "
                                    "sheet holds at most %lld labels."),
                                nLayoutColumn, nLayoutRow, LabelsPerSheet(), MostLabelsPerSheet);
    return wxString();
}

void RepairLayoutSettings()
{
    // Clamping first keeps the repair finite: with a count of 0 or less and a negative sheet or label
    // size, dropping a column or row would never make the labels fit.
    ClampSizes();
    for (int code = CheckSheetLayout(); code != LayoutFits; code = CheckSheetLayout())
        ApplyRepairStep(code);
    ClampSizes(); // a label shrunk to a sheet of size 0
}

CanvasFit RepairAndFitLayout(const FrameView& view)
{
    RepairLayoutSettings();
    if (!view.labelView)
        DeriveGaps();

    const double width = SizeToFit(view.labelView ? dLabelWidth : dSheetWidth);
    const double height = SizeToFit(view.labelView ? dLabelHeight : dSheetHeight);
    CanvasFit fit = FitIntoCanvas(view, width, height);
    fit.pixelsPerUnit = ValidScale(ScaleOf(fit, width, height));
    fit.originX = CentredOrigin(fit.canvasAreaWidth, fit.fittedWidth);
    fit.originY = CentredOrigin(fit.canvasAreaHeight, fit.fittedHeight);
    return fit;
}

CanvasScale ComputeCanvasScale(const FrameView& view)
{
    ClampSizes();
    ApplyRepairStep(CheckSheetLayout());
    DeriveGaps(); // one column or row divides by 1, not 0

    const CanvasFit sheet = FitIntoCanvas(view, SizeToFit(dSheetWidth), SizeToFit(dSheetHeight));
    const double sheetScale = ValidScale(ScaleOf(sheet, SizeToFit(dSheetWidth), SizeToFit(dSheetHeight)));
    const CanvasFit label = FitIntoCanvas(view, SizeToFit(dLabelWidth), SizeToFit(dLabelHeight));
    const double labelScale = ValidScale(ScaleOf(label, SizeToFit(dLabelWidth), SizeToFit(dLabelHeight)));

    CanvasScale result;
    result.labelViewZoom = ValidScale(labelScale / sheetScale);
    result.fittedWidth = label.fittedWidth;
    result.fittedHeight = label.fittedHeight;
    return result;
}

long long RecordOfCell(int column, int row, int sheet)
{
    const long long columns = nLayoutColumn;
    return column + row * columns + sheet * (nLayoutRow * columns);
}

void ForEachLabelCell(int sheet, const std::function<void(const LabelCell&)>& visit)
{
    double y = dSheetTopMargin;
    for (int row = 0; row < nLayoutRow; ++row) {
        double x = dSheetLeftMargin;
        for (int column = 0; column < nLayoutColumn; ++column) {
            visit(LabelCell{column, row, x, y, RecordOfCell(column, row, sheet)});
            x += dLabelWidth + dSheetHorizontalSpace;
        }
        y += dLabelHeight + dSheetVerticalSpace;
    }
}

int SheetCount()
{
    const long long cells = static_cast<long long>(nLayoutRow) * nLayoutColumn;
    if (cells <= 0 || nTotalRecords <= 0)
        return 0;
    return static_cast<int>((nTotalRecords + cells - 1) / cells);
}
