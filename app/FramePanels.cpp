// The properties area: the panel of the selected object, and the replacement and conversion of objects,
// which empty the area before the object its handlers hold goes away.
#include <algorithm>
#include <functional>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "app/Frame.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "objects/CPicture.h"
#include "objects/SharedConstants.h"
#include "panels/BarcodePanel.h"
#include "panels/DataTextPanel.h"
#include "panels/ExportPanel.h"
#include "panels/LabelSheetPanel.h"
#include "panels/PanelRows.h"
#include "panels/PicturePanel.h"
#include "panels/TablePanel.h"
#include "panels/TextPanel.h"
#include "panels/logic/BoundObjectConversion.h"
#include "panels/logic/LayoutValues.h"

namespace
{

// Replaces the selected object, when it is a `Source`, by what `convert` makes of it. The new object is
// made before anything changes, so a store that cannot be copied leaves the design as it was.
template <class Source, class Convert> void ConvertSelected(wxCorvinaFrame& frame, Convert convert)
{
    const int index = frame.m_selectedIndex;
    if (index < 0 || index >= static_cast<int>(frame.m_objects.size()))
        return;
    auto* source = dynamic_cast<Source*>(frame.m_objects[index].get());
    if (!source)
        return;
    std::unique_ptr<CObject> replacement = convert(*source);
    frame.PushUndo();
    frame.ReplaceObject(source, std::move(replacement));
    frame.Refresh(true);
}

// Shows every control below `window`.
void ShowEverything(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) {
            child->Show();
            ShowEverything(child);
        }
}

} // namespace

void wxCorvinaFrame::EmptyPropertyPanel()
{
    if (m_propertyPanel)
        ResetPropertyArea(m_propertyPanel);
    PropertyPanelShown(nullptr);
}

void wxCorvinaFrame::SizePropertyArea()
{
    m_propertyAreaSized = true;
    // Stand-ins for the objects whose panels the area shows.
    CPicture picture(LabelPoint(0.0, 0.0), 1.0, 1.0);
    CTruetypeFont text(LabelPoint(0.0, 0.0), DefaultFaceName, 12, wxString());
    const std::unique_ptr<CTTFWithDatasource> boundText =
        MakeTTFWithDatasource(LabelPoint(0.0, 0.0), DataBoundStores());
    CBarcode barcode(LabelPoint(0.0, 0.0), DefaultSymbology, DefaultBarcodeData);
    const std::unique_ptr<CBarcodeWithDataSource> boundBarcode =
        MakeBarcodeWithDataSource(LabelPoint(0.0, 0.0), DataBoundStores());
    const std::function<void(wxWindow*)> panels[] = {
        [&](wxWindow* area) { BuildPicturePanel(this, area, &picture); },
        [&](wxWindow* area) { BuildTextPanel(this, area, &text); },
        [&](wxWindow* area) { BuildDataTextPanel(this, area, boundText.get()); },
        [&](wxWindow* area) { BuildBarcodePanel(this, area, &barcode, true, wxString()); },
        [&](wxWindow* area) { BuildBarcodePanel(this, area, boundBarcode.get(), false, wxString()); },
        [this](wxWindow* area) { ::BuildSheetPanel(area, *this); },
        [this](wxWindow* area) { ::BuildExportPanel(area, this, {}); },
        [this](wxWindow* area) { BuildTablePanel(area, m_table.get(), {}); },
        [this](wxWindow* area) { AddDbFieldButtons(area); },
    };
    // Each panel is built on a stand-in of the area, which leaves the panel the area shows as it is. The
    // sheet panel shows a negative stored margin as 0 and stores that: the settings stay as they were.
    const LayoutValues settings = ReadLayoutSettings();
    int widest = PropertyAreaMinWidth;
    for (const std::function<void(wxWindow*)>& build : panels) {
        auto* area = new wxPanel(this);
        area->SetSizer(new wxBoxSizer(wxVERTICAL));
        build(area);
        // Every row, also those a panel shows for some objects or settings only.
        ShowEverything(area);
        widest = std::max(widest, area->GetSizer()->GetMinSize().x);
        area->Destroy();
    }
    StoreLayoutSettings(settings);
    m_propertyContentWidth = widest;
    // Room for the vertical scroll bar that a panel taller than the window brings, so that it never
    // covers the panel's right edge.
    const int scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_propertyScroller));
    m_propertyScroller->SetMinSize(wxSize(widest + scrollBar, -1));
    FitPropertyArea();
    Layout();
    RecalcLayout();
}

void wxCorvinaFrame::FitPropertyArea()
{
    FitPropertyAreaNow();
    RefitPropertyAreaWhenDrawn();
}

bool wxCorvinaFrame::FitPropertyAreaNow()
{
    if (!m_propertyScroller || !m_propertyPanel || !m_propertySizer)
        return false;
    // Rows shown or hidden since the panels cached their sizes: measure them afresh. (Not the static boxes
    // inside them, which measure where their controls are now and so would keep any width they once had.)
    for (wxWindow* child : m_propertyPanel->GetChildren())
        child->InvalidateBestSize();
    const wxSize rows = m_propertySizer->GetMinSize();
    // A panel wider than the area (a long column name on a button) scrolls sideways.
    const wxSize needed(std::max(m_propertyContentWidth, rows.x), rows.y);
    if (needed == m_propertyPanel->GetMinSize())
        return false;
    m_propertyPanel->SetMinSize(needed);
    m_propertyScroller->FitInside(); // the scrolled size, and the panel's place and size in it
    return true;
}

void wxCorvinaFrame::RefitPropertyAreaWhenDrawn()
{
    if (m_refitWhenDrawn || !m_propertyPanel)
        return;
    m_refitWhenDrawn = true;
    m_propertyPanel->Bind(wxEVT_PAINT, &wxCorvinaFrame::OnPropertyPanelDrawn, this);
}

void wxCorvinaFrame::OnPropertyPanelDrawn(wxPaintEvent& event)
{
    event.Skip();
    m_propertyPanel->Unbind(wxEVT_PAINT, &wxCorvinaFrame::OnPropertyPanelDrawn, this);
    // After the drawing: a fit resizes windows, which GTK does not take while it draws.
    CallAfter([this] {
        m_refitWhenDrawn = false;
        if (FitPropertyAreaNow())
            RefitPropertyAreaWhenDrawn();
    });
}

void wxCorvinaFrame::PropertyPanelShown(const void* subject)
{
    if (subject != m_propertySubject && m_propertyScroller)
        m_propertyScroller->Scroll(0, 0);
    m_propertySubject = subject;
    FitPropertyArea();
}

void wxCorvinaFrame::ShowObjectPanel(CObject* object)
{
    // A data-bound class before the class it derives from.
    if (auto* boundText = dynamic_cast<CTTFWithDatasource*>(object))
        F72(boundText);
    else if (auto* text = dynamic_cast<CTruetypeFont*>(object))
        F75(text);
    else if (auto* boundBarcode = dynamic_cast<CBarcodeWithDataSource*>(object))
        F76(boundBarcode, false, boundBarcode->m_formula);
    else if (auto* barcode = dynamic_cast<CBarcode*>(object))
        F76(barcode, true, wxString());
    else if (auto* picture = dynamic_cast<CPicture*>(object))
        F74(picture);
    else
        EmptyPropertyPanel();
    PropertyPanelShown(object);
}

void wxCorvinaFrame::F72(CTTFWithDatasource* text)
{
    BuildDataTextPanel(this, m_propertyPanel, text);
}

void wxCorvinaFrame::F74(CPicture* picture)
{
    BuildPicturePanel(this, m_propertyPanel, picture);
}

void wxCorvinaFrame::F75(CTruetypeFont* text)
{
    BuildTextPanel(this, m_propertyPanel, text);
}

void wxCorvinaFrame::F76(CBarcode* barcode, bool isPlain, const wxString& formula)
{
    BuildBarcodePanel(this, m_propertyPanel, barcode, isPlain, formula);
}

void wxCorvinaFrame::ReplaceObject(CObject* object, std::unique_ptr<CObject> replacement)
{
    EmptyPropertyPanel();
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        if (it->get() != object)
            continue;
        if (replacement)
            *it = std::move(replacement);
        else
            m_objects.erase(it);
        return;
    }
}

void wxCorvinaFrame::ConvertSelectedTextToBarcode()
{
    ConvertSelected<CTTFWithDatasource>(*this, [](const CTTFWithDatasource& text) {
        return std::unique_ptr<CObject>(BarcodeFromBoundText(text));
    });
}

void wxCorvinaFrame::ConvertSelectedBarcodeToText()
{
    ConvertSelected<CBarcodeWithDataSource>(*this, [](const CBarcodeWithDataSource& barcode) {
        return std::unique_ptr<CObject>(TextFromBoundBarcode(barcode));
    });
}
