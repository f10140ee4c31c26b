#pragma once

#include <array>

#include <wx/arrstr.h>

// Paper sizes offered by the label sheet panel, by paper index.

// One paper size; paperIndex equals the entry's position in its table.
struct PaperSizeEntry {
    int paperIndex;
    double width;
    double height;
};

constexpr int PaperSizeCount = 33; // sizes with a table entry; "Custom" (index 33) has none

// The 34 paper names in index order: "Letter" 0, "A4" 9, ..., "Custom" 33.
wxArrayString BuildPaperSizeList();
extern const wxArrayString PaperSizeNames;

extern const std::array<PaperSizeEntry, PaperSizeCount> PaperSizeTableInch; // inches, one decimal
extern const std::array<PaperSizeEntry, PaperSizeCount> PaperSizeTableMm;   // whole millimetres
