#include <gtest/gtest.h>

#include "panels/logic/NumberText.h"
#include "panels/logic/PanelNumbers.h"
#include "support/CommaLocale.h"

namespace
{
TEST(PanelNumbersTest, FormatsAndParsesInTheCLocaleUnderACommaLocale)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "the comma-decimal test locale could not be made";
    EXPECT_EQ(LengthText(1.0), "1.00");
    EXPECT_EQ(LengthText(0.15), "0.15");
    EXPECT_EQ(LengthText(-12.5), "-12.50");
    EXPECT_EQ(FormatPointSize(12.0), "12.0");
    EXPECT_EQ(FormatPointSize(2.5), "2.5");
    double value = 0;
    EXPECT_TRUE(ParseClampedNumber(wxT("1.25"), 0, 10, value));
    EXPECT_EQ(value, 1.25);
    EXPECT_FALSE(ParseClampedNumber(wxT("1,25"), 0, 10, value)); // the desktop's separator is not read
    EXPECT_EQ(value, 1.25);
    double angle = 0;
    EXPECT_EQ(ParseAngle(wxT("12.5"), angle), AngleEntry::Accepted);
    EXPECT_EQ(angle, 12.5);
}

TEST(PanelNumbersTest, ParsingTypedNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {{"12", true, 12},    {" 1.5 ", true, 1.5}, {"-0.25", true, -0.25},
                          {"", false, 0},      {"-", false, 0},      {".", false, 0},
                          {"1.2.3", false, 0}, {"12abc", false, 0},  {"inf", false, 0},
                          {"nan", false, 0},   {"1e3", true, 1000}};
    for (const Case& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseClampedNumber(c.text, -1e9, 1e9, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
    double clamped = 5;
    EXPECT_TRUE(ParseClampedNumber(wxT("100"), MinimumPointSize, MaximumPointSize, clamped));
    EXPECT_EQ(clamped, 72);
    EXPECT_TRUE(ParseClampedNumber(wxT("2"), MinimumPointSize, MaximumPointSize, clamped));
    EXPECT_EQ(clamped, 6);
    EXPECT_FALSE(ParseClampedNumber(wxT("x"), MinimumPointSize, MaximumPointSize, clamped));
    EXPECT_EQ(clamped, 6);
}

TEST(PanelNumbersTest, StepsAndTheirBounds)
{
    EXPECT_EQ(LengthText(StepBarcodeLength(0.15, -1)), "0.10");
    EXPECT_EQ(StepBarcodeLength(0.1, -1), 0.1);
    EXPECT_DOUBLE_EQ(StepBarcodeLength(1.0, -1), 0.9);
    EXPECT_DOUBLE_EQ(StepBarcodeLength(100.0, 1), 100.1);
    EXPECT_EQ(StepPointSize(6.5, -1), 6.0);
    EXPECT_EQ(StepPointSize(6.0, -1), 6.0);
    EXPECT_EQ(StepPointSize(71.5, 1), 72.0);
    EXPECT_EQ(StepPointSize(72.0, 1), 72.0);
    EXPECT_EQ(StepPointSize(12.0, 1), 13.0);
}

TEST(PanelNumbersTest, TypedAngles)
{
    struct Case {
        const char* text;
        AngleEntry entry;
    };
    const Case cases[] = {{"360", AngleEntry::Accepted},       {"-360", AngleEntry::Accepted},
                          {"45.5", AngleEntry::Accepted},      {"361", AngleEntry::OutOfRange},
                          {"-360.01", AngleEntry::OutOfRange}, {"", AngleEntry::NotANumber},
                          {"-", AngleEntry::NotANumber},       {"12,5", AngleEntry::NotANumber}};
    for (const Case& c : cases) {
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
    double width = 1.0;
    for (int i = 0; i < 10; ++i)
        width = StepPictureSize(width, 1);
    EXPECT_NEAR(width, 1.104622, 1e-6); // compounded, not 1.1
    EXPECT_NEAR(StepPictureSize(StepPictureSize(1.0, -1), 1), 0.9999, 1e-12);
    double height = 0.5;
    for (int i = 0; i < 2000; ++i)
        height = StepPictureSize(height, -1);
    EXPECT_GE(height, MinimumPictureSize);
    EXPECT_GT(height, 0.0);
    EXPECT_LT(height, MinimumPictureSize / 0.99 + 1e-12);
}
} // namespace
