/*
 * Checks the number parsers and formatters against fixed tables, each row naming a text and what
 * every reader should make of it. The leading readers take the number at the start of a text and
 * ignore what follows, while the whole readers accept a text only when nothing but spaces
 * surrounds the number. Each output starts at -99, so a failed read must leave it untouched. The
 * last tests switch to a comma-decimal locale and expect the dot to stay the separator.
 */
#include <climits>

#include <gtest/gtest.h>

#include "platform/NumberText.h"
#include "support/CommaLocale.h"

namespace
{

// One row per text: the leading reader's result and value, and the whole reader's result.
struct CountCase {
    const char* text;
    bool leading; // ParseCount finds a number
    int value;
    bool whole; // ParseWholeCount accepts the text
};

TEST(NumberText, CountsReadTheLeadingIntegerWithinThirtyTwoBits)
{
    // "0x10" reads 0 because the leading read stops at the x, and "3000000000" fails because it is
    // beyond INT_MAX, with no wrap.
    const CountCase cases[] = {
        {"12", true, 12, true},
        {"12abc", true, 12, false},
        {" 7", true, 7, true},
        {"7 ", true, 7, true},
        {"-3", true, -3, true},
        {"+4", true, 4, true},
        {"0x10", true, 0, false},
        {"2.5", true, 2, false},
        {"abc", false, 0, false},
        {"", false, 0, false},
        {"-", false, 0, false},
        {"3000000000", false, 0, false},
        {"2147483647", true, INT_MAX, true},
        {"-2147483648", true, INT_MIN, true},
    };
    for (const CountCase& c : cases) {
        // The sentinel shows a failed read left the output alone.
        int value = -99;
        EXPECT_EQ(ParseCount(c.text, value), c.leading) << c.text;
        if (c.leading)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -99) << c.text;
        int whole = -99;
        EXPECT_EQ(ParseWholeCount(c.text, whole), c.whole) << c.text;
    }
}

struct LengthCase {
    const char* text;
    bool leading;
    double value;
    bool whole;
};

TEST(NumberText, LengthsReadTheLeadingDecimalInTheCLocale)
{
    // "2,5" gives 2 because the comma ends the number. "1e999" overflows a double and is refused,
    // like inf and nan.
    const LengthCase cases[] = {
        {"8.5", true, 8.5, true},   {"8.5cm", true, 8.5, false}, {"cm", false, 0, false},
        {".5", true, 0.5, true},    {"-3", true, -3, true},      {"2,5", true, 2, false},
        {"1e2", true, 100, true},   {"inf", false, 0, false},    {"nan", false, 0, false},
        {"1e999", false, 0, false}, {"", false, 0, false},       {"  1.3346 ", true, 1.3346, true},
    };
    for (const LengthCase& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseLength(c.text, value), c.leading) << c.text;
        EXPECT_EQ(value, c.leading ? c.value : -99) << c.text;
        double whole = -99;
        EXPECT_EQ(ParseWholeLength(c.text, whole), c.whole) << c.text;
    }
    EXPECT_EQ(LengthText(8.2677), "8.27");
    EXPECT_EQ(LengthText(0.004), "0.00");
    EXPECT_EQ(LengthText(-2.9), "-2.90");
    // What rounds to zero has no sign: "-0.00" would read as a negative margin or gap.
    for (const double zero : {-0.0, -0.004, -1e-17})
        EXPECT_EQ(LengthText(zero), "0.00") << zero;
    EXPECT_EQ(OneDecimalText(-0.04), "0.0");
    // Just past the halfway point, -0.005001 rounds away from zero to -0.01 and keeps its sign.
    EXPECT_EQ(LengthText(-0.005001), "-0.01");
    EXPECT_EQ(CountText(-3), "-3");
}

TEST(NumberText, FormatsAndParsesInTheCLocaleUnderACommaLocale)
{
    CommaLocale comma;
    // Without the locale in force, the checks below would pass in the C locale and prove nothing.
    ASSERT_TRUE(comma.Active()) << "the comma-decimal test locale could not be made";
    EXPECT_EQ(LengthText(1.0), "1.00");
    EXPECT_EQ(LengthText(0.15), "0.15");
    EXPECT_EQ(LengthText(-12.5), "-12.50");
    EXPECT_EQ(OneDecimalText(12.0), "12.0");
    EXPECT_EQ(OneDecimalText(2.5), "2.5");
    double value = 0;
    EXPECT_TRUE(ParseClampedNumber(wxT("1.25"), 0, 10, value));
    EXPECT_EQ(value, 1.25);
    EXPECT_FALSE(ParseClampedNumber(wxT("1,25"), 0, 10, value)); // the desktop's separator is not read
    EXPECT_EQ(value, 1.25);
}

TEST(NumberText, ParsingTypedNumbers)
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
        // Bounds of plus and minus 1e9 clamp no case, so only acceptance and value are tested.
        EXPECT_EQ(ParseClampedNumber(c.text, -1e9, 1e9, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
    double clamped = 5;
    EXPECT_TRUE(ParseClampedNumber(wxT("100"), 6.0, 72.0, clamped));
    // 100 lies above the upper bound of 72 and is clamped down to it. Likewise 2 is raised to 6.
    EXPECT_EQ(clamped, 72);
    EXPECT_TRUE(ParseClampedNumber(wxT("2"), 6.0, 72.0, clamped));
    EXPECT_EQ(clamped, 6);
    EXPECT_FALSE(ParseClampedNumber(wxT("x"), 6.0, 72.0, clamped));
    EXPECT_EQ(clamped, 6);
}

} // namespace
