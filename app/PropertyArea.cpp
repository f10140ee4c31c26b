/*
 * Runs the content-changed callback before each layout, with a flag so the layout that callback
 * causes does not call it again.
 */
#include "app/PropertyArea.h"

PropertyContent::PropertyContent(wxWindow* area, std::function<void()> contentChanged)
    : wxPanel(area, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_contentChanged(std::move(contentChanged))
{
}

bool PropertyContent::Layout()
{
    if (!m_fitting && m_contentChanged) {
        m_fitting = true;
        m_contentChanged();
        m_fitting = false;
    }
    return wxPanel::Layout();
}
