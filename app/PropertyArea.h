#pragma once

#include <functional>
#include <wx/panel.h>

// The panel the properties area scrolls over, the one the panel builders fill. Whatever lays it out
// again (a panel built into it, a row shown or hidden) first hands `contentChanged` the chance to fit the
// area's scrolling to what the rows need now, so that they are never laid out in less room than that.
class PropertyContent : public wxPanel
{
  public:
    PropertyContent(wxWindow* area, std::function<void()> contentChanged);
    bool Layout() override;

  private:
    std::function<void()> m_contentChanged;
    bool m_fitting = false; // fitting the area lays this panel out too
};
