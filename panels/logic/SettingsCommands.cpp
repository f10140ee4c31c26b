/*
 * Runs the save and open settings commands. Each asks for a path, hands it to the settings file
 * code and reports the outcome in a message box. Opening then brings the design and the canvas in
 * line with what was loaded.
 */
#include "panels/logic/SettingsCommands.h"

#include <wx/filefn.h>
#include <wx/icon.h>

#include "objects/LayoutSettings.h"
#include "panels/logic/LayoutHost.h"
#include "panels/logic/SettingsFile.h"
#include "platform/Prompts.h"

namespace
{
const wchar_t* const XmlFilter = L"XML files (*.xml)|*.xml";
}

void SaveSettingsCommand(wxWindow* parent)
{
    const wxString path =
        ChooseFile(wxT("Save Settings"), wxString(), SettingsFileName, XmlFilter, SaveFileStyle, parent);
    // An empty path ends the command without a message.
    if (path.empty())
        return;
    wxString error, warning;
    if (!SaveSettingsFile(path, error, &warning))
        ShowMessage(error, wxT("Error"), wxOK | wxICON_ERROR, parent);
    else if (!warning.empty())
        ShowMessage(wxT("Settings saved successfully!\n") + warning, wxT("Warning"), wxOK | wxICON_WARNING,
                    parent);
    else
        ShowMessage(wxT("Settings saved successfully!"), wxT("Information"), wxOK | wxICON_INFORMATION);
}

bool OpenSettingsCommand(wxWindow* parent, LayoutHost& host)
{
    const wxString path = ChooseFile(wxT("Open Settings"), wxGetCwd(), SettingsFileName, XmlFilter,
                                     OpenExistingFileStyle, parent);
    if (path.empty())
        return false;

    // Taken before loading, because loading overwrites the unit flag and the export folder.
    const bool metricBefore = bUseMetric;
    const wxString folderBefore = ExportFolder;
    wxString error;
    if (!LoadSettingsFile(path, error)) {
        ShowMessage(error, wxT("Error"), wxOK | wxICON_ERROR, parent);
        return false;
    }

    wxString refusedFolder;
    // An empty folder is kept, as it stands for the working directory.
    if (!ExportFolder.empty() && !wxDirExists(ExportFolder)) {
        refusedFolder = ExportFolder;
        ExportFolder = folderBefore;
    }
    if (bUseMetric != metricBefore)
        host.ConvertObjectUnits(!bUseMetric);
    // RecalcLayout doesn't repaint, so the repaint follows it.
    host.RecalcLayout();
    host.RepaintCanvas();

    if (!refusedFolder.empty())
        ShowMessage(wxString::Format(wxT("The export folder \"%s\" in the settings file doesn't exist, so "
                                         "the export folder stays \"%s\". Choose one in the settings "
                                         "dialog."),
                                     refusedFolder, ExportFolder.empty() ? wxGetCwd() : ExportFolder),
                    wxT("Warning"), wxOK | wxICON_WARNING, parent);
    return true;
}
