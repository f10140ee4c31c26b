/*
 * Builds the export panel of the label view and handles its controls. The label count lives in
 * nTotalRecords and the folder in ExportFolder, both from LayoutSettings; the panel's fields only
 * show them. The plus and minus buttons compute the new count with TotalLabelsPlus and
 * TotalLabelsMinus, store it, and rewrite the field, whose text handler then parses and stores it
 * again. BuildExportPanel empties the properties area before it places the panel.
 */
#include "panels/ExportPanel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "objects/LayoutSettings.h"
#include "panels/PanelRows.h"
#include "panels/logic/ExportPanelValues.h"
#include "platform/Prompts.h"

ExportPanel::ExportPanel(wxWindow* propertyArea, wxWindow* owner, std::function<void()> exportImage)
    : wxPanel(propertyArea), m_owner(owner)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* countBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxT("Total Labels"));
    wxWindow* countParent = countBox->GetStaticBox();
    m_count = AtLeastBestSize(
        new wxTextCtrl(countParent, ID_TOTAL_LABELS_TEXT, wxString::Format(wxT("%d"), nTotalRecords)),
        wxSize(90, -1));
    m_plus = AtLeastBestSize(new wxButton(countParent, ID_TOTAL_LABELS_PLUS, wxT("+"), wxDefaultPosition,
                                          wxDefaultSize, wxBU_EXACTFIT),
                             wxSize(30, -1));
    m_minus = AtLeastBestSize(new wxButton(countParent, ID_TOTAL_LABELS_MINUS, wxT("-"), wxDefaultPosition,
                                           wxDefaultSize, wxBU_EXACTFIT),
                              wxSize(30, -1));
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(m_count, 1, wxEXPAND);
    countRow->Add(m_plus, 0, wxLEFT, 5);
    countRow->Add(m_minus, 0, wxLEFT, 5);
    countBox->Add(countRow, 1, wxEXPAND | wxALL, GroupInset);
    sizer->Add(countBox, 0, wxEXPAND | wxALL, 5);

    auto* folderBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxT("Export Folder"));
    wxWindow* folderParent = folderBox->GetStaticBox();
    // The folder takes the width of the row, the button what it needs.
    m_folder = AtLeastBestSize(
        new wxTextCtrl(folderParent, wxID_ANY, ExportFolder, wxDefaultPosition, wxDefaultSize, wxTE_READONLY),
        wxDefaultSize);
    m_folder->SetInsertionPointEnd(); // a path longer than the box shows the folder's own name
    m_browse = new wxButton(folderParent, wxID_ANY, wxT("Browse..."));
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(m_folder, 1, wxEXPAND | wxRIGHT, 5);
    folderRow->Add(m_browse, 0);
    folderBox->Add(folderRow, 1, wxEXPAND | wxALL, GroupInset);
    sizer->Add(folderBox, 0, wxEXPAND | wxALL, 5);

    auto* exportBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxT("Export"));
    m_exportImage = new wxButton(exportBox->GetStaticBox(), wxID_ANY, wxT("Export Image"));
    exportBox->AddStretchSpacer();
    exportBox->Add(m_exportImage, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    exportBox->AddStretchSpacer();
    sizer->Add(exportBox, 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);

    m_plus->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTotalLabelsPlus(); });
    m_minus->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTotalLabelsMinus(); });
    m_count->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTotalLabelsText(); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseExportFolder(); });
    // exportImage is captured by value; when it is empty, the button does nothing.
    m_exportImage->Bind(wxEVT_BUTTON, [exportImage](wxCommandEvent&) {
        if (exportImage)
            exportImage();
    });
}

void ExportPanel::ShowCount()
{
    m_count->SetValue(wxString::Format(wxT("%d"), nTotalRecords));
}

void ExportPanel::OnTotalLabelsPlus()
{
    nTotalRecords = TotalLabelsPlus(nTotalRecords);
    ShowCount();
}

void ExportPanel::OnTotalLabelsMinus()
{
    // A count of 1 or less is left as it is, so the minus button never takes the count below that.
    if (nTotalRecords <= 1)
        return;
    nTotalRecords = TotalLabelsMinus(nTotalRecords);
    ShowCount();
}

void ExportPanel::OnTotalLabelsText()
{
    int count = 0;
    // A text that does not parse is replaced by the stored count through ChangeValue, which sends
    // no text event, so this handler is not run again by its own rewrite.
    if (ParseTotalLabels(m_count->GetValue(), &count))
        nTotalRecords = count;
    else
        m_count->ChangeValue(wxString::Format(wxT("%d"), nTotalRecords));
}

void ExportPanel::ChooseExportFolder()
{
    const wxString chosen = ChooseFolder(wxT("Choose export folder"), ExportFolder, m_owner);
    // An empty result counts as no choice and leaves both the folder and the field as they were.
    if (chosen.empty())
        return;
    ExportFolder = chosen;
    m_folder->ChangeValue(chosen);
    // Keeps the end of the new path in view, as the constructor does.
    m_folder->SetInsertionPointEnd();
}

ExportPanel* BuildExportPanel(wxWindow* propertyArea, wxWindow* owner, std::function<void()> exportImage)
{
    // The area gets a vertical sizer on first use, because the Add below dereferences it.
    if (!propertyArea->GetSizer())
        propertyArea->SetSizer(new wxBoxSizer(wxVERTICAL));
    ResetPropertyArea(propertyArea);
    auto* panel = new ExportPanel(propertyArea, owner, std::move(exportImage));
    propertyArea->GetSizer()->Add(panel, 0, wxEXPAND | wxALL, 6);
    propertyArea->Layout();
    return panel;
}
