/*
 * Totals an N/W pattern's width in modules, summing in float and returning the result as double.
 */
#include "objects/linear/PatternWidth.h"

double PatternWidth(const wxString& pattern, double ratio)
{
    float width = 0.0f;
    for (wxUniChar c : pattern) {
        if (c == 'N' || c == 'n')
            width += 1.0f;
        else if (c == 'W' || c == 'w')
            width += static_cast<float>(ratio);
    }
    return width;
}
