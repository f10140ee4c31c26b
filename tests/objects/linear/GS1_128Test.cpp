/*
 * Checks that EncodeGS1_128 turns bracketed AIs into a Code 128 width-digit pattern that zxing-cpp
 * reads back as GS1, with symbology identifier ]C1 and the same element string. It also checks
 * which subsets the encoder chooses along the data, which characters it drops, and that verifier
 * failures come back as a code and message. Build runs the encoder once and keeps its code,
 * pattern or message, and display text. DataValues reads the symbol values back through
 * Code128Values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LinearScan.h"
#include "objects/linear/Code128.h"
#include "objects/linear/GS1_128.h"

namespace
{

// Code 128 symbol values used in the expectations: start in subset C, stop, FNC1, and the switches
// to subsets B and C.
constexpr int StartC = 105, Stop = 106, Fnc1 = 102, CodeB = 100, CodeC = 99;

// The data values between start and check.
std::vector<int> DataValues(const wxString& pattern)
{
    const std::vector<int> values = Code128Values(pattern);
    // Skips the first value (the start) and the last two (the check and the stop), so the pattern
    // must yield at least three values.
    return std::vector<int>(values.begin() + 1, values.end() - 2);
}

int B(char c)
{
    // Subset B value of a printable ASCII character, for example 'A' (65) gives 33.
    return c - 32;
}

struct Built {
    int code;
    wxString result;
    wxString text;
};

Built Build(const wxString& data)
{
    Built built;
    // On success result holds the pattern; on a verifier failure it holds the message instead.
    built.code = EncodeGS1_128(data, built.result, built.text);
    return built;
}

TEST(GS1_128, ScansAsGS1WithTheSameElementString)
{
    const struct {
        const wchar_t* data;
        const char* read; // GS separates an element that does not end the string
    } cases[] = {
        {L"(01)09501101530003", "0109501101530003"},
        {L"(01)09501101530003(10)AB-12(17)261231", "0109501101530003"
                                                   "10AB-12\x1d"
                                                   "17261231"},
        {L"(21)xyz 123(10)7", "21xyz 123\x1d"
                              "107"},
        {L"(00)123456789012345675(400)PO 99/1", "00123456789012345675400PO 99/1"},
    };
    for (const auto& c : cases) {
        const Built built = Build(c.data);
        ASSERT_EQ(built.code, 0) << Utf8(built.result);
        EXPECT_EQ(built.text, c.data);
        // The reader reports the leading FNC1 as ]C1. Each later FNC1 comes back as GS (0x1d),
        // which appears only after a variable-length element such as AI 10 or 21, not after AI 01
        // or 00.
        const ScanResult scan = ScanWidths(built.result, HintsFor(ZXing::BarcodeFormat::Code128));
        ASSERT_TRUE(scan.ok) << Utf8(c.data);
        EXPECT_EQ(scan.symbologyId, "]C1");
        EXPECT_EQ(scan.text, c.read);
    }
}

TEST(GS1_128, SubsetsAlongTheData)
{
    Built built = Build(L"(01)09501101530003");
    EXPECT_EQ(Code128Values(built.result).front(), StartC);
    // The 16 digits go as eight subset C pairs: 01 09 50 11 01 53 00 03.
    EXPECT_EQ(DataValues(built.result), (std::vector<int>{Fnc1, 1, 9, 50, 11, 1, 53, 0, 3}));

    built = Build(L"(10)AB12(21)7");
    // The AI 10 pair stays in C, then AB12 goes in B; the FNC1 that ends AI 10 and the short tail
    // 217 stay in B.
    EXPECT_EQ(DataValues(built.result), (std::vector<int>{Fnc1, 10, CodeB, B('A'), B('B'), B('1'), B('2'),
                                                          Fnc1, B('2'), B('1'), B('7')}));

    built = Build(L"(10)AB1234"); // four digits at the end stay in subset B
    EXPECT_EQ(DataValues(built.result),
              (std::vector<int>{Fnc1, 10, CodeB, B('A'), B('B'), B('1'), B('2'), B('3'), B('4')}));

    built = Build(L"(10)AB12345");
    // With five digits the first four go as pairs 12 and 34 in C, and the odd 5 goes back to B.
    EXPECT_EQ(DataValues(built.result),
              (std::vector<int>{Fnc1, 10, CodeB, B('A'), B('B'), CodeC, 12, 34, CodeB, B('5')}));
    EXPECT_EQ(ScanWidths(built.result, HintsFor(ZXing::BarcodeFormat::Code128)).text, "10AB12345");
}

TEST(GS1_128, NothingLeftAfterTheFilter)
{
    // The entity input leaves no data after the filter, yet the symbol still holds its FNC1. Check
    // value 1 is (105 + 1 × 102) mod 103 = 207 − 206.
    const Built built = Build(L"&#1;");
    EXPECT_EQ(built.code, 0);
    EXPECT_EQ(Code128Values(built.result), (std::vector<int>{StartC, Fnc1, 1, Stop}));
    EXPECT_EQ(built.text, L"");
}

TEST(GS1_128, VerifierFailureReturnsItsCodeAndMessage)
{
    // AI 01 needs 14 digits and gets 13, so the verifier's code 14 and message are passed through,
    // and text keeps the input as given.
    const Built built = Build(L"(01)0950110153000");
    EXPECT_EQ(built.code, 14);
    EXPECT_EQ(built.result, L"Invalid data length for AI 01");
    EXPECT_EQ(built.text, L"(01)0950110153000");

    // An AI whose bracket is never closed fails with code 13.
    EXPECT_EQ(Build(L"(01)09501101530003(99").code, 13);
}

// FNC1 comes only from its entity and is data there (it counts in the length checks); a typed
// character 247 and other characters outside 32 to 127 are dropped. The text shows no FNC1.
TEST(GS1_128, Fnc1OnlyFromItsEntity)
{
    // Character 247 (÷), é and the tab are all outside the kept range when typed, so they vanish
    // from both the text and the symbol.
    Built built = Build(L"(10)AB\u00f7CD\u00e9\t(21)1");
    ASSERT_EQ(built.code, 0);
    EXPECT_EQ(built.text, L"(10)ABCD(21)1");
    EXPECT_EQ(ScanWidths(built.result, HintsFor(ZXing::BarcodeFormat::Code128)).text, "10ABCD\x1d"
                                                                                      "211");

    // The entity yields an FNC1 inside the AI 10 data, which the reader shows as an extra GS
    // between AB and CD.
    built = Build(L"(10)AB&#247;CD(21)1");
    ASSERT_EQ(built.code, 0);
    EXPECT_EQ(built.text, L"(10)ABCD(21)1");
    EXPECT_EQ(ScanWidths(built.result, HintsFor(ZXing::BarcodeFormat::Code128)).text, "10AB\x1d"
                                                                                      "CD\x1d"
                                                                                      "211");

    // 20 characters and an FNC1 are too long for AI 10.
    EXPECT_EQ(Build(L"(10)ABCDEFGHIJ&#247;KLMNOPQRST").code, 16);
}

TEST(Code128Auto, DelIsLeftOutOfTheSymbol)
{
    const wxString text = wxString(L"\u00f7") + L"AB\x7f"
                                                L"C";
    // Unlike the GS1 encoder, EncodeCode128Auto turns a typed character 247 into FNC1, which opens
    // the data before the switch to B.
    EXPECT_EQ(DataValues(EncodeCode128Auto(text)), (std::vector<int>{Fnc1, CodeB, B('A'), B('B'), B('C')}));
}

} // namespace
