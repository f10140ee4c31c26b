/*
 * Reads Code 39 patterns back with zxing-cpp to prove the plain, mod 43 and full ASCII encoders,
 * the narrow-to-wide ratios the drawing allows, and how each encoder rewrites the data and the
 * shown text.
 */
#include <gtest/gtest.h>

#include "LinearScan.h"
#include "objects/linear/Code39.h"
#include "objects/linear/PatternWidth.h"

namespace
{

// The 43 data characters; '*' is only start and stop, so it is not among them.
const wxString Code39Set = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

TEST(Code39, EveryCharacterScans)
{
    for (wxUniChar c : Code39Set) {
        wxString data = wxString(c) + L"A", text;
        const wxString pattern = EncodeCode39(data, text);
        const ScanResult scan = ScanNW(pattern, HintsFor(ZXing::BarcodeFormat::Code39));
        ASSERT_TRUE(scan.ok) << "character " << Utf8(wxString(c));
        EXPECT_EQ(scan.text, Utf8(data));
    }
}

TEST(Code39, ScansAtEveryRatioTheDrawingAllows)
{
    wxString data = L"ABCD1234", text;
    const wxString pattern = EncodeCode39(data, text);
    // Eight data characters plus the two '*' make 10 characters of 10 entries: 9 elements and the
    // gap.
    EXPECT_EQ(pattern.length(), 10u * 10u);
    for (int ratio : {2, 3})
        EXPECT_EQ(ScanNW(pattern, HintsFor(ZXing::BarcodeFormat::Code39), ratio).text, "ABCD1234");
    // Each character has 7 narrow and 3 wide entries, so at ratio 3 it is 7 + 3 x 3 = 16 narrow
    // units, 160 for ten.
    EXPECT_DOUBLE_EQ(PatternWidth(pattern, 3.0), 10 * (7 + 3 * 3.0));
}

TEST(Code39, DropsWhatItCannotCarry)
{
    wxString data = L"ab*C-1\u00e9", text;
    const wxString pattern = EncodeCode39(data, text);
    // Lowercase letters, '*' and the accented letter are removed from the data as well as the
    // text.
    EXPECT_EQ(data, L"C-1");
    EXPECT_EQ(text, L"C-1");
    EXPECT_EQ(ScanNW(pattern, HintsFor(ZXing::BarcodeFormat::Code39)).text, "C-1");

    wxString empty, emptyText = L"old";
    // Empty data still gives start and stop, 2 x 10 entries, and clears the old text.
    EXPECT_EQ(EncodeCode39(empty, emptyText).length(), 20u);
    EXPECT_EQ(emptyText, L"");
}

TEST(Code39, Mod43CheckCharacter)
{
    ZXing::DecodeHints hints = HintsFor(ZXing::BarcodeFormat::Code39);
    hints.setValidateCode39CheckSum(true);
    const struct {
        const wchar_t* data;
        const wchar_t* text;
    } cases[] = {{L"ABC", L"ABCX"}, {L"", L"0"}, {L"CODE 39", L"CODE 39R"}, {L"%%", L"%%+"}};
    for (const auto& c : cases) {
        wxString data = c.data, text;
        const wxString pattern = EncodeCode39Mod43(data, text);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(text, c.text);
        if (data.empty())
            continue; // a reader wants at least one data character besides the check character
        const ScanResult scan = ScanNW(pattern, hints);
        ASSERT_TRUE(scan.ok) << Utf8(text);
        EXPECT_EQ(scan.text, Utf8(data)); // the reader strips a valid check character
    }
}

TEST(Code39FullAscii, EveryAsciiCharacterScans)
{
    ZXing::DecodeHints hints = HintsFor(ZXing::BarcodeFormat::Code39);
    hints.setTryCode39ExtendedMode(true);
    // Codes 1 to 127, each followed by "1"; NUL is checked on its own below.
    for (int code = 1; code <= 127; ++code) {
        wxString data = wxString(static_cast<wchar_t>(code)) + L"1", text;
        const wxString pattern = EncodeCode39FullAscii(data, text);
        const ScanResult scan = ScanNW(pattern, hints);
        ASSERT_TRUE(scan.ok) << "code " << code;
        EXPECT_EQ(scan.text, Utf8(data)) << "code " << code;
    }
}

TEST(Code39FullAscii, ConvertedTextAndUntouchedData)
{
    const struct {
        const wchar_t* data;
        const wchar_t* text;
    } cases[] = {
        {L"a$", L"+A/D"},    {L"%*+/", L"/E/J/K/O"}, {L"\x1b\x1f", L"%A%E"}, {L":;?@", L"/Z%F%J%V"},
        {L"[_`", L"%K%O%W"}, {L"{\x7f", L"%P%T"},    {L"A-1. ", L"A-1. "},   {L"\u00e9x", L"+X"},
    };
    for (const auto& c : cases) {
        wxString data = c.data, text;
        EncodeCode39FullAscii(data, text);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(data, c.data);
    }
    wxString nul(L"\0", 1), text;
    EncodeCode39FullAscii(nul, text);
    EXPECT_EQ(text, L"%U");
}

} // namespace
