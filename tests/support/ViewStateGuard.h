#pragma once

// Keeps a test's changes to the process-wide ViewState from leaking into other tests, and sets the view
// a test wants in one call.

#include "objects/ViewState.h"

class ViewStateGuard
{
  public:
    ViewStateGuard()
        : m_labelView(bLabelView), m_originX(dCanvasOriginX), m_originY(dCanvasOriginY),
          m_pixelsPerUnit(dScreenPixelsPerUnit), m_zoom(dLabelViewZoom), m_page(nCurrentPage)
    {
    }
    ~ViewStateGuard()
    {
        bLabelView = m_labelView;
        dCanvasOriginX = m_originX;
        dCanvasOriginY = m_originY;
        dScreenPixelsPerUnit = m_pixelsPerUnit;
        dLabelViewZoom = m_zoom;
        nCurrentPage = m_page;
    }
    ViewStateGuard(const ViewStateGuard&) = delete;
    ViewStateGuard& operator=(const ViewStateGuard&) = delete;

    static void Set(bool labelView, double pixelsPerUnit, double originX = 0.0, double originY = 0.0)
    {
        bLabelView = labelView;
        dScreenPixelsPerUnit = pixelsPerUnit;
        dCanvasOriginX = originX;
        dCanvasOriginY = originY;
        dLabelViewZoom = 1.0;
    }

  private:
    bool m_labelView;
    double m_originX, m_originY, m_pixelsPerUnit, m_zoom;
    int m_page;
};
