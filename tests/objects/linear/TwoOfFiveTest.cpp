/*
 * Tests the mod-10 check character and the Interleaved and Standard 2 of 5 encoders. Each encoder
 * strips non-digits from data in place, appends a check digit, and returns a pattern. Interleaved
 * patterns are N/W letters read back by zxing-cpp as ITF; Standard patterns are width digits
 * compared with values worked by hand.
 */
#include <gtest/gtest.h>

#include "LinearScan.h"
#include "objects/linear/TwoOfFive.h"

namespace
{

TEST(Mod10CheckChar, WeightsThreeAndOneFromTheRight)
{
    // From the right, weights 3 and 1: 4×3 + 3 + 2×3 + 1 = 22, so the check is 10 − 2 = 8.
    EXPECT_EQ(Mod10CheckChar(L"1234"), L'8');
    EXPECT_EQ(Mod10CheckChar(L""), L'0');
    // A leading zero and characters that are not digits leave the sum unchanged.
    EXPECT_EQ(Mod10CheckChar(L"01234"), L'8');
    EXPECT_EQ(Mod10CheckChar(L"1x2y3z4"), L'8');
    EXPECT_EQ(Mod10CheckChar(L"629104150021"), L'3'); // a UPC-A number with its known check digit
}

TEST(Interleaved2of5, EveryDigitScansAsBarAndAsSpace)
{
    ZXing::DecodeHints hints = HintsFor(ZXing::BarcodeFormat::ITF);
    // With checksum validation on, a read succeeds only when the appended check digit is right.
    hints.setValidateITFCheckSum(true);
    for (const wchar_t* digits : {L"0123456789012", L"1032547698765"}) {
        wxString data = digits, text;
        const wxString pattern = EncodeInterleaved2of5(data, text);
        const ScanResult scan = ScanNW(pattern, hints);
        ASSERT_TRUE(scan.ok) << Utf8(data);
        // The reader returns the data followed by its check digit.
        EXPECT_EQ(scan.text, Utf8(data + wxString(Mod10CheckChar(data))));
    }
}

TEST(Interleaved2of5, PairsWithLeadingZero)
{
    const struct {
        const wchar_t* data;
        const wchar_t* kept;
        const wchar_t* pairs; // the digits drawn, check digit included
    } cases[] = {{L"123", L"123", L"1236"},
                 {L"1234", L"1234", L"012348"},
                 {L"", L"", L"00"},
                 {L"a1b2", L"12", L"0123"},
                 {L"12345x", L"12345", L"123457"}};
    for (const auto& c : cases) {
        wxString data = c.data, text;
        const wxString pattern = EncodeInterleaved2of5(data, text);
        EXPECT_EQ(data, c.kept);
        EXPECT_EQ(text, c.kept);
        // Four start letters, five per digit, and three stop letters; for example 012348 gives 4 +
        // 30 + 3 = 37.
        EXPECT_EQ(pattern.length(), 4 + 5 * wxStrlen(c.pairs) + 3);
        if (wxStrlen(c.pairs) >= 6) { // the reader takes no shorter ITF
            EXPECT_EQ(ScanNW(pattern, HintsFor(ZXing::BarcodeFormat::ITF)).text, Utf8(c.pairs));
        }
    }
    wxString empty, text;
    // Empty data gives the pair 00, check digit included, between the NNNN start and the WNN stop.
    EXPECT_EQ(EncodeInterleaved2of5(empty, text), L"NNNNNNNNWWWWNNWNN");
}

// Standard 2 of 5: five bars per digit (wide 3), each followed by a narrow space; worked by hand.
TEST(Standard2of5, WidthsOfDigitsCheckDigitAndFrame)
{
    wxString data = L"12AB34", text;
    const wxString pattern = EncodeStandard2of5(data, text);
    EXPECT_EQ(data, L"1234");
    EXPECT_EQ(text, L"1234");
    // Start 212111, the four digits, check 8 (the same sum as for Mod10CheckChar), then stop
    // 211121.
    EXPECT_EQ(pattern, L"212111"
                       L"3111111131"
                       L"1131111131"
                       L"3131111111"
                       L"1111311131"
                       L"3111113111" // check digit 8
                       L"211121");

    const wchar_t* widths[] = {L"1111313111", L"3111111131", L"1131111131", L"3131111111", L"1111311131",
                               L"3111311111", L"1131311111", L"1111113131", L"3111113111", L"1131113111"};
    for (int d = 0; d <= 9; ++d) {
        wxString one = wxString::Format(L"%d", d), t;
        const wxString p = EncodeStandard2of5(one, t);
        // The digit's ten widths follow the six-width start.
        EXPECT_EQ(p.Mid(6, 10), widths[d]) << d;
    }
    wxString empty, t;
    // Empty data draws only the check digit 0.
    EXPECT_EQ(EncodeStandard2of5(empty, t), L"212111"
                                            L"1111313111"
                                            L"211121");
}

} // namespace
