/*
 * Swaps wxWidgets' GTK print factory for one whose native print data forces a custom GTK paper of
 * the label sheet's exact millimetre size. UseSheetPaperForPrinting installs the factory, so print
 * data made later gets a SheetPrintNativeData. SetSheetPaper stores the sheet on that data.
 * wxWidgets then writes its own settings to GTK before a print, and TransferFrom replaces the
 * paper it wrote. Print data made before the factory was installed keeps only the size rounded to
 * whole millimetres.
 */
#include "app/SheetPrintData.h"

#include <cmath>
#include <gtk/gtk.h>
#include <wx/cmndata.h>
#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/print.h>

namespace
{

// GTK print data whose paper, when a sheet is set, is that sheet's exact size.
class SheetPrintNativeData : public wxGtkPrintNativeData
{
  public:
    // Only stores the size; GTK sees it at the next TransferFrom.
    void SetSheet(double widthMm, double heightMm)
    {
        m_widthMm = widthMm;
        m_heightMm = heightMm;
    }

    // wxWidgets writes its own paper into the GTK settings here, right before every print; the sheet
    // replaces it.
    bool TransferFrom(const wxPrintData& data) override
    {
        if (!wxGtkPrintNativeData::TransferFrom(data))
            return false;
        // While no sheet is set, both values stay at their default of 0 and wxWidgets' own paper
        // is left in place.
        if (m_widthMm > 0 && m_heightMm > 0) {
            GtkPaperSize* sheet =
                gtk_paper_size_new_custom("quillon-sheet", "Label sheet", m_widthMm, m_heightMm, GTK_UNIT_MM);
            // The settings keep the paper size's values, not the object, so it is freed right
            // after.
            gtk_print_settings_set_paper_size(GetPrintConfig(), sheet);
            gtk_paper_size_free(sheet);
            // Portrait keeps the given width as the page width; a landscape setting would swap the
            // sheet's sides.
            gtk_print_settings_set_orientation(GetPrintConfig(), GTK_PAGE_ORIENTATION_PORTRAIT);
        }
        return true;
    }

  private:
    double m_widthMm = 0;
    double m_heightMm = 0;
};

// wxWidgets' own GTK print factory, but with the print data above.
class SheetPrintFactory : public wxPrintFactory
{
  public:
    // Each creator makes the GTK class that wxWidgets' own GTK factory would make; only
    // CreatePrintNativeData differs.
    wxPrinterBase* CreatePrinter(wxPrintDialogData* data) override { return new wxGtkPrinter(data); }
    wxPrintPreviewBase* CreatePrintPreview(wxPrintout* preview, wxPrintout* printout,
                                           wxPrintDialogData* data) override
    {
        return new wxGtkPrintPreview(preview, printout, data);
    }
    wxPrintPreviewBase* CreatePrintPreview(wxPrintout* preview, wxPrintout* printout,
                                           wxPrintData* data) override
    {
        return new wxGtkPrintPreview(preview, printout, data);
    }
    wxPrintDialogBase* CreatePrintDialog(wxWindow* parent, wxPrintDialogData* data) override
    {
        return new wxGtkPrintDialog(parent, data);
    }
    wxPrintDialogBase* CreatePrintDialog(wxWindow* parent, wxPrintData* data) override
    {
        return new wxGtkPrintDialog(parent, data);
    }
    wxPageSetupDialogBase* CreatePageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data) override
    {
        return new wxGtkPageSetupDialog(parent, data);
    }
    wxDCImpl* CreatePrinterDCImpl(wxPrinterDC* owner, const wxPrintData& data) override
    {
        return new wxGtkPrinterDCImpl(owner, data);
    }
    // GTK's own dialog covers print setup and printing to file, so no separate setup dialog,
    // printer line or status line is offered.
    bool HasPrintSetupDialog() override { return false; }
    wxDialog* CreatePrintSetupDialog(wxWindow*, wxPrintData*) override { return nullptr; }
    bool HasOwnPrintToFile() override { return true; }
    bool HasPrinterLine() override { return false; }
    wxString CreatePrinterLine() override { return wxString(); }
    bool HasStatusLine() override { return false; }
    wxString CreateStatusLine() override { return wxString(); }
    wxPrintNativeDataBase* CreatePrintNativeData() override { return new SheetPrintNativeData; }
};

} // namespace

void UseSheetPaperForPrinting()
{
    // The type check keeps repeated calls from installing a new factory each time.
    if (!dynamic_cast<SheetPrintFactory*>(wxPrintFactory::GetFactory()))
        wxPrintFactory::SetPrintFactory(new SheetPrintFactory);
}

void SetSheetPaper(wxPrintData& data, double widthMm, double heightMm)
{
    data.SetOrientation(wxPORTRAIT);
    data.SetPaperId(wxPAPER_NONE);
    // Rounded for wxWidgets' own size: 100.4 x 149.6 mm becomes 100 x 150 here, while the native
    // data below keeps 100.4 x 149.6.
    data.SetPaperSize(
        wxSize(static_cast<int>(std::lround(widthMm)), static_cast<int>(std::lround(heightMm))));
    // The cast fails for print data made before the factory was installed, and that data keeps
    // only the rounded size.
    if (auto* sheet = dynamic_cast<SheetPrintNativeData*>(data.GetNativeData()))
        sheet->SetSheet(widthMm, heightMm);
}
