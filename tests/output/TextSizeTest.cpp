// Placed texts keep their printed size on output contexts: a 12 point text drawn into a 300 pixels per
// inch bitmap is 50 pixels to the em, whatever resolution the context lays text out at.

#include <gtest/gtest.h>
#include <memory>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "data/bound/CTTFWithDatasource.h"
#include "data/stores/CStringMemoryPool.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "support/LayoutSettingsGuard.h"

namespace
{

// Height in pixels of the dark rows of what `draw` puts on a white 300 pixels per inch bitmap.
template <typename Draw> int InkHeight(Draw draw)
{
    wxBitmap bitmap(900, 600, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        draw(gc.get());
    }
    const wxImage image = bitmap.ConvertToImage();
    int top = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// A capital H is about 0.7 em tall: some 35 pixels at 12 points and 300 pixels per inch (it was about
// 11 while texts were laid out at the screen's 96).
TEST(TextSizeTest, TwelvePointTextsAreTwelvePointsTallAt300PixelsPerInch)
{
    LayoutSettingsGuard guard;
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "millimetres" : "inches");
        bUseMetric = metric;
        dPrintPixelsPerUnit = metric ? 300 / 25.4 : 300;
        const double at = metric ? 10.0 : 0.4;

        CTruetypeFont text(LabelPoint(at, at), DefaultFaceName, 12.0f, wxT("HHHH"));
        const int placed = InkHeight([&](wxGraphicsContext* gc) { text.Draw(gc, 0, 0); });
        EXPECT_GT(placed, 28);
        EXPECT_LT(placed, 42);
        EXPECT_EQ(InkHeight([&](wxGraphicsContext* gc) { text.DrawOnDC(gc, 0, 0, 0, true); }), placed);

        auto store = std::make_unique<CStringMemoryPool>(64, 1);
        store->Append("HHHH", 4);
        DataBoundStores stores;
        stores.push_back(std::move(store));
        CTTFWithDatasource bound(LabelPoint(at, at), DefaultFaceName, 12.0f, std::move(stores));
        EXPECT_EQ(InkHeight([&](wxGraphicsContext* gc) { bound.DrawRecord(gc, 0, 0, 0, 0, true); }), placed);
    }
}

} // namespace
