#pragma once

// Keeps a test's changes to the process-wide LayoutSettings from leaking into other tests: saves all
// fifteen on construction, puts them back on destruction, and can reset them to the start values.

#include "objects/LayoutSettings.h"

class LayoutSettingsGuard
{
  public:
    LayoutSettingsGuard()
        : m_records(nTotalRecords), m_metric(bUseMetric), m_folder(ExportFolder), m_labelWidth(dLabelWidth),
          m_labelHeight(dLabelHeight), m_sheetWidth(dSheetWidth), m_sheetHeight(dSheetHeight),
          m_columns(nLayoutColumn), m_rows(nLayoutRow), m_left(dSheetLeftMargin), m_right(dSheetRightMargin),
          m_top(dSheetTopMargin), m_bottom(dSheetBottomMargin), m_horizontal(dSheetHorizontalSpace),
          m_vertical(dSheetVerticalSpace)
    {
    }
    ~LayoutSettingsGuard()
    {
        nTotalRecords = m_records;
        bUseMetric = m_metric;
        ExportFolder = m_folder;
        dLabelWidth = m_labelWidth;
        dLabelHeight = m_labelHeight;
        dSheetWidth = m_sheetWidth;
        dSheetHeight = m_sheetHeight;
        nLayoutColumn = m_columns;
        nLayoutRow = m_rows;
        dSheetLeftMargin = m_left;
        dSheetRightMargin = m_right;
        dSheetTopMargin = m_top;
        dSheetBottomMargin = m_bottom;
        dSheetHorizontalSpace = m_horizontal;
        dSheetVerticalSpace = m_vertical;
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
    int m_records;
    bool m_metric;
    wxString m_folder;
    double m_labelWidth, m_labelHeight, m_sheetWidth, m_sheetHeight;
    int m_columns, m_rows;
    double m_left, m_right, m_top, m_bottom, m_horizontal, m_vertical;
};
