#pragma once

// Keeps a test's changes to the process-wide LayoutSettings from leaking into other tests: saves all
// fifteen on construction, puts them back on destruction, and can reset them to the start values.

#include "objects/LayoutSettings.h"
#include "panels/logic/LayoutValues.h"

class LayoutSettingsGuard
{
  public:
    LayoutSettingsGuard() : m_values(ReadLayoutSettings()), m_folder(ExportFolder) {}
    ~LayoutSettingsGuard()
    {
        StoreLayoutSettings(m_values);
        ExportFolder = m_folder;
    }
    LayoutSettingsGuard(const LayoutSettingsGuard&) = delete;
    LayoutSettingsGuard& operator=(const LayoutSettingsGuard&) = delete;

    // The compiled-in start values: Letter sheet in inches, 3 x 4 labels of 2 x 2, margins 1, gaps 0.
    static void SetStartValues()
    {
        nTotalRecords = 12;
        bUseMetric = false;
        ExportFolder.clear();
        dLabelWidth = dLabelHeight = 2.0;
        dSheetWidth = 8.5;
        dSheetHeight = 11.0;
        nLayoutColumn = 3;
        nLayoutRow = 4;
        dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = 1.0;
        dSheetHorizontalSpace = dSheetVerticalSpace = 0.0;
    }

  private:
    LayoutValues m_values;
    wxString m_folder;
};
