#pragma once

#include <functional>
#include <wx/panel.h>

class wxButton;
class wxTextCtrl;

// Window ids of the count row; they share the sheet panel's range, which is never shown at once.
enum ExportPanelId {
    ID_TOTAL_LABELS_TEXT = 6136,
    ID_TOTAL_LABELS_PLUS = 6137,
    ID_TOTAL_LABELS_MINUS = 6138,
};

// The property panel of the label view: the number of labels of the run and the export folder of
// LayoutSettings, and "Export Image", which writes the label the view shows. Keeps no state of its own.
class ExportPanel : public wxPanel
{
  public:
    // exportImage writes the current label's image and tells the user; owner owns the folder chooser.
    ExportPanel(wxWindow* propertyArea, wxWindow* owner, std::function<void()> exportImage);

    wxTextCtrl* CountField() const { return m_count; }
    wxButton* PlusButton() const { return m_plus; }
    wxButton* MinusButton() const { return m_minus; }
    wxTextCtrl* FolderField() const { return m_folder; }
    wxButton* BrowseButton() const { return m_browse; }
    wxButton* ExportImageButton() const { return m_exportImage; }

    void OnTotalLabelsPlus();
    void OnTotalLabelsMinus();
    // Takes a typed count of 1 or more; anything else puts the stored count back at once.
    void OnTotalLabelsText();
    void ChooseExportFolder();

  private:
    // Shows the stored count in the count field, with a text event, so the text handler stores it too.
    void ShowCount();

    wxWindow* m_owner;
    wxTextCtrl* m_count = nullptr;
    wxButton* m_plus = nullptr;
    wxButton* m_minus = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxButton* m_browse = nullptr;
    wxButton* m_exportImage = nullptr;
};

// Empties the properties area and builds the export panel in it.
ExportPanel* BuildExportPanel(wxWindow* propertyArea, wxWindow* owner, std::function<void()> exportImage);
