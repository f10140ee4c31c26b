#pragma once

// What the sheet panel, the settings dialog and the settings commands need of the main window. The
// main window implements it over its design model and canvas.
class LayoutHost
{
  public:
    virtual ~LayoutHost() = default;

    // Repairs LayoutSettings through the shared sheet rule (CheckSheetLayout and its repair) and refits
    // the sheet or label into the canvas. Does not repaint.
    virtual void RecalcLayout() = 0;
    // Asks the canvas to repaint.
    virtual void RepaintCanvas() = 0;
    // Converts every length of the design, the table and the undo and redo snapshots between inches
    // and millimetres (toInch: divide by 25.4, otherwise multiply).
    virtual void ConvertObjectUnits(bool toInch) = 0;
};
