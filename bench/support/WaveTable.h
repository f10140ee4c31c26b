#pragma once

#include <memory>
#include <wx/string.h>

#include "objects/CTable.h"

// A complete table in the default look (wave, 0.1 inch): the outline of a label, two vertical and two
// horizontal lines, inset from the label's edges, as the table tool makes it.
std::unique_ptr<CTable> OutlineTable(double labelWidth, double labelHeight, double inset);

// While it lives, the repository is the working folder, where the table's pattern pictures are, and a
// pattern failure is kept instead of opening a message box. Both are restored when it ends.
class TablePatternFolder
{
  public:
    TablePatternFolder();
    ~TablePatternFolder();
    TablePatternFolder(const TablePatternFolder&) = delete;
    TablePatternFolder& operator=(const TablePatternFolder&) = delete;

    // What a pattern failure said, empty when none.
    wxString Failure() const;

  private:
    wxString m_oldFolder;
};
