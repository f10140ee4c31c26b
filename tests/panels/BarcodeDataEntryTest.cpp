/*
 * Tests the pure logic behind the barcode data entry panel: the Application Identifier chooser's
 * captions and the sample each item inserts, the table of control-character keys, the filtering
 * and applying of an EAN/UPC add-on, and the GS1 message line. Each test calls the functions
 * directly, so no window is needed.
 */
#include <gtest/gtest.h>

#include "objects/CBarcode.h"
#include "panels/logic/BarcodeDataEntry.h"

namespace
{
TEST(BarcodeDataEntryTest, ApplicationIdentifierCaptionsAndSamples)
{
    EXPECT_STREQ(ApplicationIdentifierCaptions[0], "Select an AI (Application Identifier)");
    EXPECT_STREQ(ApplicationIdentifierCaptions[1], "(00)\t   SSCC");
    EXPECT_STREQ(ApplicationIdentifierCaptions[116], "(92-99**)   Company internal information");
    struct Case {
        int item;
        const char* sample;
    };
    // Item 0 is the prompt, and -1 and 117 lie outside the list, whose last caption is item 116;
    // all three give an empty sample. Item 9 is the one sample here with a value after its
    // identifier.
    const Case cases[] = {
        {0, ""},          {-1, ""},          {117, ""},        {1, "(00)\n"},    {9, "(17)280630\n"},
        {10, "(20)12\n"}, {21, "(310y)\n"},  {23, "(312y)\n"}, {45, "(337n)\n"}, {75, "(390)\n"},
        {100, "(703)\n"}, {113, "(8102)\n"}, {114, "(90)\n"},  {116, "(92)\n"},  {16, "(250)\n"}};
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationIdentifierSample(c.item), c.sample) << c.item;
    // Every sample is an identifier in brackets and one line feed.
    for (int item = 1; item < ApplicationIdentifierItemCount; ++item) {
        const wxString sample = ApplicationIdentifierSample(item);
        EXPECT_TRUE(sample.StartsWith(wxT("(")) && sample.EndsWith(wxT("\n"))) << item;
    }
}

TEST(BarcodeDataEntryTest, MagicKeys)
{
    const std::vector<MagicKey>& keys = MagicKeys();
    // For the first three keys checked, the entity's number equals the key's index; key 32 breaks
    // that with 127, and FNC1 at 33 uses 247.
    ASSERT_EQ(keys.size(), 34u);
    EXPECT_EQ(keys[0].caption, "NUL");
    EXPECT_EQ(keys[0].entity, "&#0;");
    EXPECT_EQ(keys[29].caption, "GS");
    EXPECT_EQ(keys[29].entity, "&#29;");
    EXPECT_EQ(keys[32].entity, "&#127;");
    EXPECT_EQ(keys[33].caption, "FNC1");
    EXPECT_EQ(keys[33].entity, "&#247;");
}

TEST(BarcodeDataEntryTest, AddOnOnlyForTwoOrFiveDigits)
{
    struct Case {
        const char* typed;
        const char* digits;
        bool addOn;
    };
    // The filter keeps digits only and at most five of them, so "123456" gives "12345" and "-5e+1"
    // gives "51". An add-on is made only for exactly two or five digits.
    const Case cases[] = {{"", "", false},           {"1", "1", false},
                          {"12", "12", true},        {"123", "123", false},
                          {"1234", "1234", false},   {"12345", "12345", true},
                          {"123456", "12345", true}, {"1.2", "12", true},
                          {"-5e+1", "51", true},     {" 9 8 7 6 5", "98765", true},
                          {"ab", "", false}};
    for (const Case& c : cases) {
        // A fresh barcode with a stale supplement and pattern for each case, so ApplyAddon is
        // shown to clear them when no add-on applies.
        CBarcode barcode(LabelPoint(0, 0), SYMBOLOGY_EAN13, wxT("590123412345"));
        barcode.m_supplement = wxT("99");
        barcode.m_supplementPattern = wxT("stale");
        const wxString digits = AddonDigitsOf(c.typed);
        EXPECT_EQ(digits, c.digits) << c.typed;
        ApplyAddon(barcode, digits);
        EXPECT_EQ(barcode.m_supplement, c.addOn ? c.digits : "") << c.typed;
        // The supplement pattern has 20 modules for two digits and 47 for five, and is empty when
        // there is no add-on.
        EXPECT_EQ(barcode.m_supplementPattern.length(), c.addOn ? (digits.length() == 2 ? 20u : 47u) : 0u)
            << c.typed;
    }
    // Text handed over without the digit filter still gives no add-on unless it is all digits.
    CBarcode barcode(LabelPoint(0, 0), SYMBOLOGY_UPCA, wxT("03600029145"));
    ApplyAddon(barcode, wxT("1a"));
    EXPECT_TRUE(barcode.m_supplement.empty());
}

TEST(BarcodeDataEntryTest, Gs1MessageLine)
{
    wxString message = wxT("unchanged");
    // For a symbology that is not GS1, the call returns false and leaves the message alone. For
    // GS1-128 it returns true and sets the message, which is empty for empty or valid data.
    EXPECT_FALSE(Gs1MessageFor(SYMBOLOGY_CODE128, wxT("(01)x"), message));
    EXPECT_EQ(message, "unchanged");
    EXPECT_TRUE(Gs1MessageFor(SYMBOLOGY_GS1_128, wxT(""), message));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(Gs1MessageFor(SYMBOLOGY_GS1_128, wxT("(01)09506000134352(10)AB12"), message));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(Gs1MessageFor(SYMBOLOGY_GS1_128, wxT("(01)123"), message));
    EXPECT_EQ(message, "Invalid data length for AI 01");
}
} // namespace
