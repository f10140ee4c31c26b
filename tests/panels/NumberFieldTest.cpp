/*
 * Tests NumberField, which shows a number as text and reads it back. Until the user edits the
 * field, reading the shown text returns the value last shown, at full precision. After Edited, the
 * text itself is parsed: Leading takes a leading number, and Whole needs the whole text to be a
 * number.
 */
#include <gtest/gtest.h>

#include "panels/logic/NumberField.h"

namespace
{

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
    // Showing a value clears the edited state.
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
