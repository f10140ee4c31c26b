#pragma once

#include <vector>
#include <wx/string.h>

#include "app/logic/ExportMessage.h"

// A barcode of a label that drew nothing for its record: the record (from 0) and the builder's message.
struct SymbolFailure {
    long long record;
    wxString message;
};

// The message after an output run, with the labels whose barcode could not be made: a success
// message becomes a warning with the caption `incompleteCaption` that lists them (the first ten, and
// how many more), a failure message gets the list after its own text, and an empty one (a print that
// went through) becomes the list alone. Unchanged when nothing failed.
ExportMessage WithSymbolFailures(const ExportMessage& outcome, const std::vector<SymbolFailure>& failures,
                                 const wxString& incompleteCaption);
