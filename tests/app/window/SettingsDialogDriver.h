#pragma once

// The toolbar's settings button as a user works it: the dialog opens, its unit is switched and OK
// pressed.

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/radiobut.h>

#include "PanelTestHost.h"
#include "app/Frame.h"
#include "panels/SettingsDialog.h"

// Runs the frame's settings button; the open dialog switches the unit and is confirmed.
inline void SwitchUnitInTheDialog(wxCorvinaFrame& frame, bool metric)
{
    wxTheApp->CallAfter([metric] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<SettingsDialog*>(window); dialog && dialog->IsModal()) {
                SelectRadio(metric ? dialog->MetricButton() : dialog->ImperialButton());
                Click(dialog->FindWindow(wxID_OK));
            }
    });
    Click(frame.m_settingsButton);
}
