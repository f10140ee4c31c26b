#pragma once

#include <wx/string.h>

// What the export panel's count field and buttons do with the number of labels, and which record its
// "Export Image" writes.

// Reads the count field: a base-10 integer with optional leading white space and sign, nothing after
// the digits, within the 32-bit signed range, and at least 1. False (value untouched) otherwise.
bool ParseTotalLabels(const wxString& text, int* value);

// "+": one more, staying at the largest count rather than leaving the range.
int TotalLabelsPlus(int count);
// "-": one less while above 1; a count of 1 or less is left as it is.
int TotalLabelsMinus(int count);

// The record the label view shows: the sheet's first record plus the cell's index within the sheet.
long long CurrentLabelRecord(int currentPage, int cellInSheet);
