/*
 * Reads Codabar patterns of narrow and wide elements back with zxing-cpp, so the reader, not the
 * table, proves each character: every data character between two digits, C and D as start and stop
 * built straight from the table, and which characters the encoder drops and how it rewrites data
 * and text.
 */
#include <gtest/gtest.h>

#include "LinearScan.h"
#include "objects/linear/Codabar.h"
#include "objects/linear/LinearTables.h"

namespace
{

// The start and stop letters are kept in the decoded text, so the expected strings begin with A
// and end with B.
ZXing::DecodeHints CodabarHints()
{
    ZXing::DecodeHints hints = HintsFor(ZXing::BarcodeFormat::Codabar);
    hints.setReturnCodabarStartEnd(true);
    return hints;
}

TEST(Codabar, EveryDataCharacterScans)
{
    for (wxUniChar c : wxString(L"0123456789-$:/.+")) {
        wxString data = L"1" + wxString(c) + L"2", text;
        const wxString pattern = EncodeCodabar(data, text);
        // Start, three data characters and stop make five characters, each with 8 entries: 7
        // elements and the narrow gap after it.
        EXPECT_EQ(pattern.length(), 8u * 5u);
        const ScanResult scan = ScanNW(pattern, CodabarHints());
        ASSERT_TRUE(scan.ok) << Utf8(data);
        EXPECT_EQ(scan.text, "A" + Utf8(data) + "B");
    }
}

// The builder frames with A and B only; C and D of the table are proven as start and stop here.
TEST(Codabar, StartStopCAndDScan)
{
    auto letters = [](const wchar_t* chars) {
        wxString pattern;
        for (const wchar_t* c = chars; *c; ++c) {
            pattern += CodabarPatterns[wxString(CodabarChars).Find(*c)];
            // Each character is followed by a narrow gap, as the encoder's own patterns are.
            pattern += L'n';
        }
        return pattern;
    };
    const ScanResult scan = ScanNW(letters(L"C1234D"), CodabarHints());
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, "C1234D");
}

TEST(Codabar, DropsLettersAndOtherCharacters)
{
    wxString data = L"A12B", text;
    const wxString pattern = EncodeCodabar(data, text);
    // Letters are removed from the data itself; the text shows the start A but not the stop B.
    EXPECT_EQ(data, L"12");
    EXPECT_EQ(text, L"A12");
    EXPECT_EQ(ScanNW(pattern, CodabarHints()).text, "A12B");

    wxString empty, emptyText;
    // Empty data still gives the two framing characters, 2 x 8 entries.
    EXPECT_EQ(EncodeCodabar(empty, emptyText).length(), 16u);
    EXPECT_EQ(emptyText, L"A");
}

} // namespace
