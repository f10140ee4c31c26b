// The settings commands of the toolbar and the sheet panel, over LayoutSettings.
#include <wx/panel.h>

#include "app/Frame.h"
#include "panels/LabelSheetPanel.h"
#include "panels/SettingsDialog.h"
#include "panels/logic/SettingsCommands.h"

void wxCorvinaFrame::OnSettings(wxCommandEvent&)
{
    if (RunSettingsDialog(this, *this))
        RefreshSheetPanel(m_propertyPanel, *this);
}

void wxCorvinaFrame::OnSaveSettings(wxCommandEvent&)
{
    SaveSettingsCommand(this);
}

void wxCorvinaFrame::OnLoadSettings(wxCommandEvent&)
{
    if (OpenSettingsCommand(this, *this))
        RefreshSheetPanel(m_propertyPanel, *this);
}

void wxCorvinaFrame::BuildSheetPanel()
{
    ::BuildSheetPanel(m_propertyPanel, *this);
    static const char sheetPanel = 0; // what the area shows: the sheet
    PropertyPanelShown(&sheetPanel);
}
