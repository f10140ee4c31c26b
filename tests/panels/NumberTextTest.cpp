/*
 * Tests the text-to-number helpers. ParseCount and ParseLength read a leading number and leave the
 * output untouched when they find none. The Whole variants accept text that is entirely a number
 * apart from surrounding spaces. LengthText prints two decimals and CountText prints a plain
 * integer.
 */
#include <climits>

#include <gtest/gtest.h>

#include "panels/logic/NumberField.h"
#include "panels/logic/NumberText.h"

namespace
{

struct CountCase {
    const char* text;
    // True when a number is read from the start of the text.
    bool leading; // ParseCount finds a number
    int value;
    // True when the entire text is a number.
    bool whole; // ParseWholeCount accepts the text
};

TEST(NumberText, CountsReadTheLeadingIntegerWithinThirtyTwoBits)
{
    // "0x10" reads as 0, stopping at "x", and "2.5" reads as 2. "3000000000" is refused outright
    // rather than clamped to 32 bits.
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
        // The -99 sentinel shows that a refused text leaves the output unchanged.
        int value = -99;
        EXPECT_EQ(ParseCount(c.text, value), c.leading) << c.text;
        if (c.leading)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -99) << c.text;
        int whole = -99;
        // Only acceptance is checked for the whole-text form, not its value.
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
    // "2,5" reads as 2 because the comma is not a decimal point in the C locale. "inf", "nan" and
    // the overflowing "1e999" are refused.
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
    // Values are rounded to two decimals: 8.2677 gives "8.27" and 0.004 gives "0.00".
    EXPECT_EQ(LengthText(8.2677), "8.27");
    EXPECT_EQ(LengthText(0.004), "0.00");
    EXPECT_EQ(LengthText(-2.9), "-2.90");
    EXPECT_EQ(CountText(-3), "-3");
}

TEST(NumberField, AnUneditedFieldKeepsItsFullPrecision)
{
    NumberField length(NumberField::Length);
    EXPECT_EQ(length.Show(1.3346), "1.33");
    double value = 0;
    ASSERT_TRUE(length.Leading("1.33", value));
    EXPECT_EQ(value, 1.3346);
    ASSERT_TRUE(length.Whole("1.33", value));
    EXPECT_EQ(value, 1.3346);

    // Once edited, the text counts, even when it is the same text.
    length.Edited();
    ASSERT_TRUE(length.Leading("1.33", value));
    EXPECT_EQ(value, 1.33);
    ASSERT_TRUE(length.Leading("1.4x", value));
    EXPECT_EQ(value, 1.4);
    EXPECT_FALSE(length.Whole("1.4x", value));
    EXPECT_FALSE(length.Leading("", value));
    length.Show(2.0); // written again by the program: unedited
    ASSERT_TRUE(length.Whole("2.00", value));
    EXPECT_EQ(value, 2.0);

    NumberField count(NumberField::Count);
    EXPECT_EQ(count.Show(3), "3");
    ASSERT_TRUE(count.Leading("12abc", value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(count.Whole("12abc", value));
}

} // namespace
