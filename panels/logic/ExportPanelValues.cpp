/*
 * Parses and steps the export panel's label count, and computes the record shown for a cell of a
 * sheet.
 */
#include "panels/logic/ExportPanelValues.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "objects/LayoutSettings.h"

bool ParseTotalLabels(const wxString& text, int* value)
{
    const std::string narrow = text.ToStdString();
    if (narrow.empty())
        return false;
    const char* begin = narrow.c_str();
    // strtoll skips leading white space and takes a sign; anything left after the digits is refused.
    char* end = nullptr;
    // errno is cleared first so that an ERANGE can only come from this call.
    errno = 0;
    const long long number = std::strtoll(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE || number < 1 || number > INT_MAX)
        return false;
    *value = static_cast<int>(number);
    return true;
}

int TotalLabelsPlus(int count)
{
    return count < INT_MAX ? count + 1 : count;
}

int TotalLabelsMinus(int count)
{
    return count > 1 ? count - 1 : count;
}

long long CurrentLabelRecord(int currentPage, int cellInSheet)
{
    // The page is widened before multiplying, so page × rows × columns cannot overflow int. Page 2
    // on a 3 × 10 layout, cell 4, gives 64.
    return static_cast<long long>(currentPage) * nLayoutRow * nLayoutColumn + cellInSheet;
}
