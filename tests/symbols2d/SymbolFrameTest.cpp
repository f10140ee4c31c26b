/*
 * Checks the conversion of a symbol's data text to UTF-8 under a byte bound, the decoding of UTF-8
 * into code points, and the storing of a module grid with its matrix text. Each check works on a
 * fresh CBarcode; every failing call leaves its message in m_errorText, and the matrix text packs
 * the grid four rows to a line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/CBarcode.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

std::unique_ptr<CBarcode> NewBarcode()
{
    return std::make_unique<CBarcode>();
}

} // namespace

TEST(SymbolFrameTest, ConvertsDataTextToUtf8)
{
    auto barcode = NewBarcode();
    std::string utf8;
    const wxString text = wxString::FromUTF8("A\xC3\xA9\xE4\xB8\xAD");
    ASSERT_EQ(SymbolDataToUtf8(*barcode, text, 6, utf8), SYMBOL_OK);
    EXPECT_EQ(utf8, "A\xC3\xA9\xE4\xB8\xAD");
}

// A text beyond the bound is refused as a whole, never cut into a symbol of other data.
TEST(SymbolFrameTest, RefusesTextLongerThanTheBound)
{
    struct Case {
        wxString text;
        bool fits;
    };
    const Case cases[] = {
        {wxString('a', MaxSymbolDataBytes), true},
        {wxString('a', MaxSymbolDataBytes + 1), false},
        {wxString('a', 5000), false},
        {wxString(wxUniChar(0xE9), 2097), true},  // 4194 bytes
        {wxString(wxUniChar(0xE9), 3000), false}, // 6000 bytes
    };
    for (const Case& c : cases) {
        auto barcode = NewBarcode();
        std::string utf8;
        // The bound is checked against the UTF-8 byte count, so each two-byte character of the
        // last two cases counts twice.
        const int length = static_cast<int>(c.text.utf8_str().length());
        SCOPED_TRACE(length);
        const int result = SymbolDataToUtf8(*barcode, c.text, length, utf8);
        if (c.fits) {
            EXPECT_EQ(result, SYMBOL_OK);
            EXPECT_EQ(static_cast<int>(utf8.size()), length);
            EXPECT_TRUE(barcode->m_errorText.empty());
        } else {
            EXPECT_EQ(result, SYMBOL_TOO_LONG);
            EXPECT_TRUE(utf8.empty());
            // A refused text leaves the output string empty, and the message gives the bound as
            // the test expects it.
            EXPECT_TRUE(barcode->m_errorText.Contains("4195"));
        }
    }
}

TEST(SymbolFrameTest, DecodesUtf8OfUpToThreeBytes)
{
    auto barcode = NewBarcode();
    const unsigned char bytes[] = {0x41, 0xC3, 0xA9, 0xE4, 0xB8, 0xAD};
    int codePoints[6] = {};
    int length = 6;
    // On success, length comes back as the number of code points written, not the number of bytes
    // read.
    ASSERT_EQ(Utf8ToCodePoints(*barcode, bytes, codePoints, length), SYMBOL_OK);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::vector<int>(codePoints, codePoints + 3), (std::vector<int>{65, 233, 0x4E2D}));
}

TEST(SymbolFrameTest, RejectsUndecodableUtf8WithItsMessage)
{
    struct Case {
        std::vector<unsigned char> bytes;
        const char* message;
    };
    // Stray continuation bytes, two-byte leads whose value would fit one byte, and four-byte
    // sequences each fail with a message of their own.
    const Case cases[] = {
        {{0x80}, "Corrupt Unicode data (B40)"},
        {{0x41, 0xBF}, "Corrupt Unicode data (B40)"},
        {{0xC0, 0x80}, "Overlong encoding not supported (B41)"},
        {{0xC1, 0xBF}, "Overlong encoding not supported (B41)"},
        {{0xF0, 0x9F, 0x98, 0x80}, "Unicode sequences of more than 3 bytes not supported (B42)"},
    };
    for (const Case& c : cases) {
        auto barcode = NewBarcode();
        std::vector<int> codePoints(c.bytes.size());
        int length = static_cast<int>(c.bytes.size());
        EXPECT_EQ(Utf8ToCodePoints(*barcode, c.bytes.data(), codePoints.data(), length), SYMBOL_BAD_UNICODE);
        EXPECT_EQ(barcode->m_errorText, c.message);
        // A failed decode leaves the count unchanged.
        EXPECT_EQ(length, static_cast<int>(c.bytes.size())); // untouched on failure
    }
}

TEST(SymbolFrameTest, SequenceCutShortReadsZeroBytes)
{
    auto barcode = NewBarcode();
    const unsigned char bytes[] = {0x41, 0xC3};
    int codePoints[2] = {};
    int length = 2;
    ASSERT_EQ(Utf8ToCodePoints(*barcode, bytes, codePoints, length), SYMBOL_OK);
    EXPECT_EQ(length, 2);
    // The missing continuation is read as zero, so the lead 0xC3 keeps only its own bits: (0xC3 &
    // 0x1F) << 6 is 0xC0.
    EXPECT_EQ(codePoints[1], 0xC0);
}

TEST(SymbolFrameTest, StoresSymbolAndWritesMatrixText)
{
    auto barcode = NewBarcode();
    // 5 rows x 3 columns: the first column dark, the last row fully dark.
    const std::vector<unsigned char> modules = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1};
    StoreSymbol(*barcode, modules, 5, 3);
    EXPECT_EQ(barcode->m_rows, 5);
    EXPECT_EQ(barcode->m_columns, 3);
    EXPECT_EQ(barcode->m_moduleMatrix[4][2], 1);
    EXPECT_EQ(barcode->m_moduleMatrix[0][1], 0);
    // Each text line packs four rows, one hex digit per column, with the group's first row as the
    // high bit: column 0 of rows 0–3 gives F, and row 4 alone gives 8.
    EXPECT_STREQ(barcode->m_matrixText, "F00\n888\n");

    WriteMatrixText(*barcode, 'Z');
    // The separator given replaces each newline.
    EXPECT_STREQ(barcode->m_matrixText, "F00Z888Z");
}

TEST(SymbolFrameTest, LargestSymbolFitsTheRecord)
{
    auto barcode = NewBarcode();
    const std::vector<unsigned char> modules(177 * 177, 1);
    StoreSymbol(*barcode, modules, 177, 177);
    EXPECT_EQ(barcode->m_moduleMatrix[176][176], 1);
    EXPECT_EQ(barcode->m_moduleMatrix[177][0], 0); // the spare row stays light
    const std::string text = barcode->m_matrixText;
    // 177 rows make ceil(177/4) = 45 lines, each of 177 digits and a newline.
    EXPECT_EQ(text.size(), 45u * 178u);
    // The last line holds row 176 alone, so every fully dark column gives 8.
    EXPECT_EQ(text.substr(44 * 178, 178), std::string(177, '8') + "\n");
}
