/*
 * Copies label objects member by member for undo snapshots and gives the root object a four-point
 * outline.
 */
#include "objects/CObject.h"

CObject::CObject(const CObject& other)
    : m_name(other.m_name), m_kind(other.m_kind), m_position(other.m_position), m_centre(other.m_centre),
      m_state(STATE_IDLE), m_scaleDirection(other.m_scaleDirection), m_pivot(other.m_pivot),
      m_angle(other.m_angle)
{
}

std::vector<LabelPoint> CObject::GetOutline()
{
    // Four default points, the same count as a rectangle's corners, although the root object has
    // no rectangle.
    return std::vector<LabelPoint>(4);
}
