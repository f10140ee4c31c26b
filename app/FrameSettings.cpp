// The settings commands of the toolbar and the sheet panel, over LayoutSettings.
#include <wx/panel.h>

#include "app/Frame.h"
#include "panels/LabelSheetPanel.h"
#include "panels/PanelRows.h"
#include "panels/SettingsDialog.h"
#include "panels/logic/SettingsCommands.h"

void wxCorvinaFrame::OnSettings(wxCommandEvent&)
{
    // What was typed is meant in the unit in force before the dialog may change it.
    ApplyPendingEdits(m_propertyPanel);
    if (RunSettingsDialog(this, *this))
        ShowSettingsInPropertyArea();
}

void wxCorvinaFrame::OnSaveSettings(wxCommandEvent&)
{
    SaveSettingsCommand(this);
}

void wxCorvinaFrame::OnLoadSettings(wxCommandEvent&)
{
    ApplyPendingEdits(m_propertyPanel);
    if (OpenSettingsCommand(this, *this))
        ShowSettingsInPropertyArea();
}

void wxCorvinaFrame::ShowSettingsInPropertyArea()
{
    if (!m_propertyPanel || RefreshSheetPanel(m_propertyPanel, *this))
        return;
    for (const auto& object : m_objects)
        if (object.get() == m_propertySubject) {
            ShowObjectPanel(object.get());
            return;
        }
}

void wxCorvinaFrame::BuildSheetPanel()
{
    ::BuildSheetPanel(m_propertyPanel, *this);
    static const char sheetPanel = 0; // what the area shows: the sheet
    PropertyPanelShown(&sheetPanel);
}
