/*
 * Tests whether a query's text, after leading white space, begins with the word SELECT in any
 * letter case, followed by white space.
 */
#include "data/query/SelectQuery.h"

#include <wx/crt.h>

bool IsSelectQuery(const wxString& sql)
{
    size_t i = 0;
    while (i < sql.length() && wxIsspace(sql[i]))
        ++i;
    const wxString keyword = wxT("SELECT");
    // Requiring one more character than the keyword keeps the index read below in range, so a bare
    // "SELECT" is refused, and "SELECTX" fails the white-space test.
    if (sql.length() < i + keyword.length() + 1 || !sql.Mid(i, keyword.length()).IsSameAs(keyword, false))
        return false;
    return wxIsspace(sql[i + keyword.length()]) != 0;
}
