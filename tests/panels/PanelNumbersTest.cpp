/*
 * Tests the step and entry rules of the panel's number fields. Barcode lengths step by 0.1 with a
 * floor of 0.1, and point sizes step by whole points within 6 to 72. Typed angles are read with a
 * dot decimal whatever the locale and must lie within ±360. Picture sizes step by a factor and
 * stop above zero.
 */
#include <gtest/gtest.h>

#include "panels/logic/PanelNumbers.h"
#include "platform/NumberText.h"
#include "support/CommaLocale.h"

namespace
{
TEST(PanelNumbersTest, StepsAndTheirBounds)
{
    // Stepping down from 0.15 never drops below 0.1, so the field shows "0.10".
    EXPECT_EQ(LengthText(StepBarcodeLength(0.15, -1)), "0.10");
    EXPECT_EQ(StepBarcodeLength(0.1, -1), 0.1);
    EXPECT_DOUBLE_EQ(StepBarcodeLength(1.0, -1), 0.9);
    EXPECT_DOUBLE_EQ(StepBarcodeLength(100.0, 1), 100.1);
    // Point sizes are held between 6 and 72: 6.5 steps down to 6, and 71.5 steps up to 72.
    EXPECT_EQ(StepPointSize(6.5, -1), 6.0);
    EXPECT_EQ(StepPointSize(6.0, -1), 6.0);
    EXPECT_EQ(StepPointSize(71.5, 1), 72.0);
    EXPECT_EQ(StepPointSize(72.0, 1), 72.0);
    EXPECT_EQ(StepPointSize(12.0, 1), 13.0);
}

TEST(PanelNumbersTest, TypedAngles)
{
    {
        // Even under a comma-decimal locale, "12.5" parses as 12.5; below, "12,5" is NotANumber.
        CommaLocale comma;
        ASSERT_TRUE(comma.Active()) << "the comma-decimal test locale could not be made";
        double angle = 0;
        EXPECT_EQ(ParseAngle(wxT("12.5"), angle), AngleEntry::Accepted);
        EXPECT_EQ(angle, 12.5);
    }
    struct Case {
        const char* text;
        AngleEntry entry;
    };
    const Case cases[] = {{"360", AngleEntry::Accepted},       {"-360", AngleEntry::Accepted},
                          {"45.5", AngleEntry::Accepted},      {"361", AngleEntry::OutOfRange},
                          {"-360.01", AngleEntry::OutOfRange}, {"", AngleEntry::NotANumber},
                          {"-", AngleEntry::NotANumber},       {"12,5", AngleEntry::NotANumber}};
    for (const Case& c : cases) {
        // The sentinel 7 stays when the entry is refused.
        double angle = 7;
        EXPECT_EQ(ParseAngle(c.text, angle), c.entry) << c.text;
        if (c.entry != AngleEntry::Accepted) {
            EXPECT_EQ(angle, 7) << c.text;
        }
    }
    EXPECT_EQ(AngleWarning(AngleEntry::OutOfRange), "Angle must be between -360 and 360.");
    EXPECT_EQ(AngleWarning(AngleEntry::NotANumber), "Invalid number format for angle.");
}

TEST(PanelNumbersTest, PictureStepsStopAboveZero)
{
    // Each step up multiplies by 1.01, so 1.01^10 = 1.104622. Down then up gives 0.99 * 1.01 =
    // 0.9999.
    double width = 1.0;
    for (int i = 0; i < 10; ++i)
        width = StepPictureSize(width, 1);
    EXPECT_NEAR(width, 1.104622, 1e-6); // compounded, not 1.1
    EXPECT_NEAR(StepPictureSize(StepPictureSize(1.0, -1), 1), 0.9999, 1e-12);
    double height = 0.5;
    // 2000 steps of 0.99 would shrink far below the minimum. The size instead stops within one
    // step of MinimumPictureSize, and never below it.
    for (int i = 0; i < 2000; ++i)
        height = StepPictureSize(height, -1);
    EXPECT_GE(height, MinimumPictureSize);
    EXPECT_GT(height, 0.0);
    EXPECT_LT(height, MinimumPictureSize / 0.99 + 1e-12);
}
} // namespace
