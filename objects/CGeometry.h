#pragma once

#include "objects/CObject.h"

// Base of the table's line objects. It keeps a geometry kind of its own, so the object kind stays 0.
class CGeometry : public CObject
{
  public:
    CGeometry() { m_name = wxT("geometry"); }

    void SetKind(int kind) override { m_geometryKind = kind; }
    // Replaces one defining point; a plain geometry has none.
    virtual bool SetPoint(int index, const LabelPoint& point)
    {
        (void)index;
        (void)point;
        return false;
    }

    int m_geometryKind = 0;
};
