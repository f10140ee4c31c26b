#pragma once

#include <functional>
#include <wx/print.h>

class wxGraphicsContext;
class wxWindow;

// Draws the design of one label cell for a record through the output back end: the context over the
// printer page, the cell's top-left corner in printer pixels, the record. dPrintPixelsPerUnit is set.
using LabelCellDrawer = std::function<void(wxGraphicsContext* gc, double x, double y, long long record)>;

// The printout of the run of labels, titled "Labels": one page per sheet (one empty page for no
// records), the label cells row by row at the layout's margins and pitch, measured from the paper's
// edge, each drawn for its record at the printer's own resolution.
class QuillonPrinter : public wxPrintout
{
  public:
    explicit QuillonPrinter(LabelCellDrawer drawLabel);

    bool HasPage(int page) override;
    // Sets dPrintPixelsPerUnit to the printer's resolution and draws the cells of the page's sheet;
    // false when there is no printer context to draw on.
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

    // One cell: the drawer inside its own graphics state.
    void DrawLabel(wxGraphicsContext* gc, double x, double y, long long record);

  private:
    LabelCellDrawer m_drawLabel;
};

// Prints the run on a page of the sheet's exact size, with the print dialog when prompt is set or on the
// default printer otherwise. A printing error (not a cancelled dialog) is told as "Printing error.";
// returns whether the run was printed.
bool PrintLabelRun(wxWindow* parent, const LabelCellDrawer& drawLabel, bool prompt);
