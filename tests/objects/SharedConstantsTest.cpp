/*
 * Pins the start values of the shared constants, layout settings and view globals, and which
 * colour StateColour gives each drawing state, so a changed default fails here first.
 */
#include <gtest/gtest.h>

#include "objects/CObject.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"

namespace
{

TEST(SharedConstants, HoldTheirValues)
{
    EXPECT_EQ(AppVersion, wxT("1.5.1"));
    EXPECT_EQ(DefaultBarcodeData, wxT("ABCD1234"));
    EXPECT_EQ(SampleText, wxT("quick brown fox"));
    EXPECT_EQ(SampleTextSize, 12);
    EXPECT_EQ(DefaultLogoPath, wxT("\\image\\logo.png"));
    EXPECT_EQ(DefaultSymbology, 0);
    EXPECT_EQ(ColourAccentBlue, wxColour(0, 120, 215));
    EXPECT_EQ(ButtonIconSize, wxSize(32, 32));
}

TEST(SharedConstants, StateColours)
{
    // Idle, line-dragged and any unlisted state, such as 42, all fall back to black; moving,
    // scaling and rotating share one colour.
    const struct {
        int state;
        wxColour colour;
    } cases[] = {{STATE_IDLE, *wxBLACK},
                 {STATE_HOVER, ColourGreenYellow},
                 {STATE_SELECTED, ColourAccentBlue},
                 {STATE_MOVING, ColourTurquoise},
                 {STATE_SCALING, ColourTurquoise},
                 {STATE_ROTATING, ColourTurquoise},
                 {STATE_LINE_DRAGGED, *wxBLACK},
                 {42, *wxBLACK}};
    for (const auto& c : cases)
        EXPECT_EQ(StateColour(c.state), c.colour) << c.state;
}

TEST(SharedConstants, LayoutAndViewStartValues)
{
    EXPECT_EQ(nTotalRecords, 12);
    EXPECT_FALSE(bUseMetric);
    EXPECT_TRUE(ExportFolder.empty());
    EXPECT_EQ(dSheetWidth, 8.5);
    EXPECT_EQ(nLayoutColumn, 3);
    EXPECT_EQ(nLayoutRow, 4);
    EXPECT_EQ(dPrintPixelsPerUnit, 600.0);
    // The expected value is the float literal widened to double, because 3.78f and 3.78 are
    // different doubles, so comparing with a plain 3.78 would fail.
    EXPECT_EQ(dScreenPixelsPerUnit, static_cast<double>(3.78f));
}

} // namespace
