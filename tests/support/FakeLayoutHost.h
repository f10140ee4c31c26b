#pragma once

// A main window stand-in for the sheet panel, the settings dialog and the settings commands: the
// layout recalculation is the real one for a 1936 x 1056 frame in the sheet view (or the label view),
// and the calls that reach the design and the canvas are recorded.

#include <vector>

#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"
#include "panels/logic/LayoutHost.h"

class FakeLayoutHost : public LayoutHost
{
  public:
    void RecalcLayout() override
    {
        ++recalcs;
        fit = RepairAndFitLayout(FrameView{1936, 1056, 23, 1.0, labelView});
    }
    void RepaintCanvas() override { ++repaints; }
    void ConvertObjectUnits(bool toInch) override { conversions.push_back(toInch); }

    bool labelView = false;
    int recalcs = 0;
    int repaints = 0;
    std::vector<bool> conversions; // the toInch argument of each call
    CanvasFit fit;
};
