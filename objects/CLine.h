#pragma once

#include "objects/CGeometry.h"

// One ruled line of the label's table, in label units. At construction the start is the end point with
// the smaller x (on equal x, the smaller or equal y).
class CLine : public CGeometry
{
  public:
    CLine(const LabelPoint& p, const LabelPoint& q);

    // Index 0 replaces the start, 1 the end, unchanged and without reordering; other indexes do nothing.
    bool SetPoint(int index, const LabelPoint& point) override;

    LabelPoint m_start;
    LabelPoint m_end;
};
