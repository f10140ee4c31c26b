/*
 * Builds a table line with ordered end points and their midpoint, and lets either end be replaced
 * by index.
 */
#include "objects/CLine.h"

CLine::CLine(const LabelPoint& p, const LabelPoint& q)
{
    m_name = wxT("Line");
    // For example, p=(5,2) and q=(5,1) give pFirst false, so the start is (5,1) and the end is
    // (5,2).
    const bool pFirst = p.x < q.x || (p.x == q.x && p.y <= q.y);
    m_start = LabelPoint(pFirst ? p.x : q.x, pFirst ? p.y : q.y);
    m_end = LabelPoint(pFirst ? q.x : p.x, pFirst ? q.y : p.y);
    m_centre = LabelPoint((m_start.x + m_end.x) / 2, (m_start.y + m_end.y) / 2);
    SetKind(1);
}

bool CLine::SetPoint(int index, const LabelPoint& point)
{
    if (index == 0)
        m_start = point;
    else if (index == 1)
        m_end = point;
    else
        return false;
    return true;
}
