#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "objects/CBarcode.h"
#include "support/Scan.h"
#include "symbols2d/QrCode.h"
#include "symbols2d/QrCodeTables.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

struct QrBuild {
    std::unique_ptr<CBarcode> barcode = std::make_unique<CBarcode>();
    int result = -1;
};

// Builds as the draw function does: cleared matrix, input mode set, UTF-8 length measured.
QrBuild Build(const wxString& data, int levelOption = 0, int versionOption = 0,
              int inputMode = INPUT_MODE_BYTES)
{
    QrBuild build;
    build.barcode->m_symbology = SYMBOLOGY_QR_CODE;
    build.barcode->m_data = data;
    build.barcode->m_option1 = levelOption;
    build.barcode->m_option2 = versionOption;
    build.barcode->m_inputMode = inputMode;
    build.result = EncodeQrCode(*build.barcode, data, static_cast<int>(data.utf8_str().length()));
    return build;
}

// Three pixels a module: the reader misses some version 40 symbols drawn at two.
ScanResult Scan(const CBarcode& barcode, int modulePixels = 3)
{
    std::vector<std::vector<uint8_t>> modules(barcode.m_rows);
    for (int r = 0; r < barcode.m_rows; ++r)
        modules[r].assign(barcode.m_moduleMatrix[r], barcode.m_moduleMatrix[r] + barcode.m_columns);
    return Decode(RasteriseMatrix(modules, modulePixels), ZXing::BarcodeFormat::QRCode, false);
}

int SizeOfVersion(int version)
{
    return 17 + 4 * version;
}

int VersionOf(const CBarcode& barcode)
{
    return (barcode.m_rows - 17) / 4;
}

bool MatrixIsEmpty(const CBarcode& barcode)
{
    for (int r = 0; r < ModuleMatrixRows; ++r)
        for (int c = 0; c < ModuleMatrixColumns; ++c)
            if (barcode.m_moduleMatrix[r][c] != 0)
                return false;
    return true;
}

std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Lower-case letters (byte mode) of a fixed pseudo-random sequence.
wxString Letters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return wxString::FromUTF8(text);
}

const char* const LevelNames[4] = {"L", "M", "Q", "H"};
const int LevelOptions[4] = {1, 2, 3, 4};

} // namespace

// Every version at every level, each filled to its byte-mode capacity so that the level cannot be
// raised: the reader must find the version, the level and the same bytes. One byte more does not fit
// that version at that level.
TEST(QrCodeTest, EveryVersionAndLevelDecodesToTheSameBytes)
{
    for (int version = 1; version <= 40; ++version)
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(std::to_string(version) + "-" + LevelNames[level]);
            const int capacity = QrDataCodewords[version - 1][level] - 3; // mode and count in 20 bits
            const wxString data = Letters(capacity);
            QrBuild build = Build(data, LevelOptions[level], version);
            ASSERT_EQ(build.result, SYMBOL_OK);
            ASSERT_EQ(build.barcode->m_rows, SizeOfVersion(version));
            ASSERT_EQ(build.barcode->m_columns, SizeOfVersion(version));
            const ScanResult scan = Scan(*build.barcode);
            ASSERT_TRUE(scan.ok);
            EXPECT_EQ(Bytes(scan.bytes), data.ToStdString());
            EXPECT_EQ(scan.ecLevel, LevelNames[level]);

            // One byte beyond what the version can carry even with an 8-bit count (versions 1 to 9).
            const int tooMany = QrDataCodewords[version - 1][level] - (version < 10 ? 1 : 2);
            QrBuild more = Build(Letters(tooMany), LevelOptions[level], version);
            if (version < 40) {
                EXPECT_EQ(more.result, SYMBOL_OK);
                EXPECT_GT(more.barcode->m_rows, SizeOfVersion(version));
            } else {
                EXPECT_EQ(more.result, SYMBOL_TOO_LONG);
                EXPECT_EQ(more.barcode->m_errorText, "Data too long for selected ECC level");
                EXPECT_TRUE(MatrixIsEmpty(*more.barcode));
            }
        }
}

TEST(QrCodeTest, DataOfEveryModeDecodes)
{
    struct Case {
        const char* name;
        std::string utf8;
        int inputMode;
    };
    const Case cases[] = {
        {"numeric", "01234567890123456789012345", INPUT_MODE_BYTES},
        {"alphanumeric", "QUILLON SOLVANE $%*+-./: 42", INPUT_MODE_BYTES},
        {"byte", "Labels & barcodes, printed {fast}!", INPUT_MODE_BYTES},
        {"mixed", "ABCDEFGH1234567890123456abcdefgh0123456789ZYXWVU", INPUT_MODE_BYTES},
        {"UTF-8 as bytes",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln \xE2\x82\xAC \xE4\xB8\xAD\xE6\x96\x87",
         INPUT_MODE_BYTES},
        {"Latin-1 as Unicode",
         "Gr\xC3\xBC\xC3\x9F"
         "e, \xC3\xA9t\xC3\xA9",
         INPUT_MODE_UNICODE},
        {"Kanji as Unicode", "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 123456 ABC",
         INPUT_MODE_UNICODE},
        {"empty", "", INPUT_MODE_BYTES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QrBuild build = Build(wxString::FromUTF8(c.utf8.c_str()), 0, 0, c.inputMode);
        ASSERT_EQ(build.result, SYMBOL_OK);
        const ScanResult scan = Scan(*build.barcode, 3);
        ASSERT_TRUE(scan.ok);
        if (c.inputMode == INPUT_MODE_BYTES)
            EXPECT_EQ(Bytes(scan.bytes), c.utf8);
        else
            EXPECT_EQ(scan.text, c.utf8);
    }
}

// Short runs are folded into their neighbours; the level rises as far as version 1 allows.
TEST(QrCodeTest, ShortDataTakesVersionOneAtTheHighestLevel)
{
    for (const char* text : {"12345", "123456", "ABCDEF", "ABCDE", ""}) {
        SCOPED_TRACE(text);
        QrBuild build = Build(text, 1);
        ASSERT_EQ(build.result, SYMBOL_OK);
        EXPECT_EQ(build.barcode->m_rows, 21);
        const ScanResult scan = Scan(*build.barcode, 3);
        ASSERT_TRUE(scan.ok);
        EXPECT_EQ(scan.text, text);
        EXPECT_EQ(scan.ecLevel, "H");
    }
}

TEST(QrCodeTest, VersionOptionOnlyEverEnlargesTheSymbol)
{
    QrBuild large = Build("ABCD1234", 0, 40);
    ASSERT_EQ(large.result, SYMBOL_OK);
    EXPECT_EQ(large.barcode->m_rows, 177);
    const ScanResult scan = Scan(*large.barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.ecLevel, "H");

    QrBuild small = Build(Letters(50), 0, 1); // needs version 3 at level L
    ASSERT_EQ(small.result, SYMBOL_OK);
    EXPECT_EQ(VersionOf(*small.barcode), 3);
    EXPECT_TRUE(small.barcode->m_errorText.empty());

    for (int option : {-1, 41, 1000}) {
        QrBuild ignored = Build("ABCD1234", 0, option);
        ASSERT_EQ(ignored.result, SYMBOL_OK);
        EXPECT_EQ(ignored.barcode->m_rows, 21);
    }
}

TEST(QrCodeTest, LevelOptionPicksTheLowestLevel)
{
    struct Case {
        int option;
        int level;
    };
    for (const Case& c : {Case{0, QR_LEVEL_L}, Case{1, QR_LEVEL_L}, Case{5, QR_LEVEL_L}, Case{2, QR_LEVEL_M},
                          Case{3, QR_LEVEL_Q}, Case{4, QR_LEVEL_H}}) {
        SCOPED_TRACE(c.option);
        // Fills version 10 at the level: the version 10 capacity of the next level is smaller.
        const int capacity = QrDataCodewords[9][c.level] - 3;
        QrBuild build = Build(Letters(capacity), c.option);
        ASSERT_EQ(build.result, SYMBOL_OK);
        EXPECT_EQ(VersionOf(*build.barcode), 10);
        const ScanResult scan = Scan(*build.barcode);
        ASSERT_TRUE(scan.ok);
        EXPECT_EQ(scan.ecLevel, LevelNames[c.level]);
    }
}

TEST(QrCodeTest, LargestDataOfEachLevelAndOneByteMore)
{
    struct Case {
        int option;
        int fits;
    };
    for (const Case& c : {Case{1, 2953}, Case{2, 2331}, Case{3, 1663}, Case{4, 1273}}) {
        SCOPED_TRACE(c.option);
        QrBuild largest = Build(Letters(c.fits), c.option);
        ASSERT_EQ(largest.result, SYMBOL_OK);
        EXPECT_EQ(largest.barcode->m_rows, 177);
        const ScanResult scan = Scan(*largest.barcode);
        ASSERT_TRUE(scan.ok);
        EXPECT_EQ(scan.bytes.size(), static_cast<size_t>(c.fits));

        QrBuild tooLong = Build(Letters(c.fits + 1), c.option);
        EXPECT_EQ(tooLong.result, SYMBOL_TOO_LONG);
        EXPECT_EQ(tooLong.barcode->m_errorText, "Data too long for selected ECC level");
        EXPECT_TRUE(MatrixIsEmpty(*tooLong.barcode));
    }
}

// Digits and capitals up to the input bound fit version 40-L (7089 digits, 4296 characters).
TEST(QrCodeTest, LongestNumericAndAlphanumericDataDecode)
{
    for (const char* alphabet : {"0123456789", "QUILLON 42$%*+-./:"}) {
        std::string text;
        for (int i = 0; i < MaxSymbolDataBytes; ++i)
            text += alphabet[i % std::strlen(alphabet)];
        QrBuild build = Build(wxString::FromUTF8(text.c_str()), 1);
        ASSERT_EQ(build.result, SYMBOL_OK);
        const ScanResult scan = Scan(*build.barcode);
        ASSERT_TRUE(scan.ok);
        EXPECT_EQ(scan.text, text);
    }
}

// A text beyond the input bound is refused, not cut into a symbol of other data.
TEST(QrCodeTest, RefusesTextBeyondTheInputBound)
{
    QrBuild build = Build(wxString('7', MaxSymbolDataBytes + 1), 1);
    EXPECT_EQ(build.result, SYMBOL_TOO_LONG);
    EXPECT_TRUE(build.barcode->m_errorText.Contains("4195"));
    EXPECT_TRUE(MatrixIsEmpty(*build.barcode));
    EXPECT_EQ(build.barcode->m_rows, 0);
}

TEST(QrCodeTest, UnicodeInputErrorsLeaveTheMatrixEmpty)
{
    struct Case {
        const char* utf8;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {"price \xE2\x82\xAC 5", SYMBOL_INVALID_DATA,
         "Invalid input data"}, // the euro sign has no Shift JIS code
        {"smile \xF0\x9F\x98\x80", SYMBOL_BAD_UNICODE,
         "Unicode sequences of more than 3 bytes not supported (B42)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QrBuild build = Build(wxString::FromUTF8(c.utf8), 0, 0, INPUT_MODE_UNICODE);
        EXPECT_EQ(build.result, c.result);
        EXPECT_EQ(build.barcode->m_errorText, c.message);
        EXPECT_TRUE(MatrixIsEmpty(*build.barcode));
    }
}

TEST(QrCodeTest, SuccessKeepsAnEarlierMessageAndWritesTheMatrixText)
{
    QrBuild build = Build(Letters(3000), 1);
    ASSERT_EQ(build.result, SYMBOL_TOO_LONG);
    CBarcode& barcode = *build.barcode;
    barcode.m_data = "ABCD1234";
    ASSERT_EQ(EncodeQrCode(barcode, barcode.m_data, 8), SYMBOL_OK);
    EXPECT_EQ(barcode.m_errorText, "Data too long for selected ECC level");

    // 21 rows: six lines of 21 digits, the first showing the top four rows of the finder pattern.
    const std::string text = barcode.m_matrixText;
    ASSERT_EQ(text.size(), 6u * 22u);
    EXPECT_EQ(text.substr(0, 7), "F8BBB8F");
    EXPECT_EQ(text[21], '\n');
    EXPECT_EQ(text[5 * 22 + 0], '8'); // row 20 alone in the last line: the bottom finder's last row
}

// GS1 data starts with FNC1 in the first position; the reader reports ]Q3 and a group separator where
// a variable-length element ends before the next. (A "%" in an alphanumeric run is written twice, which
// this reader undoes wrongly: QrCodeModesTest checks that stream.)
TEST(QrCodeTest, Gs1DataDecodesWithItsSeparators)
{
    struct Case {
        const char* text;
        std::string content;
    };
    const Case cases[] = {
        {"(01)09501101530003(10)ABCDEFG", "0109501101530003"
                                          "10ABCDEFG"},
        {"(10)ABCDEFGH123(21)XYZ(17)251231", "10ABCDEFGH123\x1D"
                                             "21XYZ\x1D"
                                             "17251231"},
        {"(21)abc%(91)lower case", "21abc%\x1D"
                                   "91lower case"},
        {"(01)09501101530003", "0109501101530003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QrBuild build = Build(c.text, 0, 0, INPUT_MODE_GS1);
        ASSERT_EQ(build.result, SYMBOL_OK);
        const ScanResult scan = Scan(*build.barcode);
        ASSERT_TRUE(scan.ok);
        EXPECT_EQ(scan.symbologyId, "]Q3");
        EXPECT_EQ(Bytes(scan.bytes), c.content);
    }
}

// A character above U+00FF that passes the verifier has no place in a GS1 symbol.
TEST(QrCodeTest, Gs1DataRejectsCharactersBeyondLatin1)
{
    QrBuild build = Build(wxString::FromUTF8("(91)\xE6\xBC\xA2\xE5\xAD\x97"), 0, 0, INPUT_MODE_GS1);
    EXPECT_EQ(build.result, SYMBOL_INVALID_DATA);
    EXPECT_EQ(build.barcode->m_errorText, "Invalid input data");
    EXPECT_TRUE(MatrixIsEmpty(*build.barcode));
}

TEST(QrCodeTest, Gs1ErrorsKeepTheVerifierCodeAndMessage)
{
    for (const char* text : {"(01)0950110153000", "(01", "(1)5", "(9999)x"}) {
        SCOPED_TRACE(text);
        QrBuild build = Build(text, 0, 0, INPUT_MODE_GS1);
        EXPECT_GE(build.result, 10);
        EXPECT_LE(build.result, 19);
        EXPECT_FALSE(build.barcode->m_errorText.empty());
        EXPECT_TRUE(MatrixIsEmpty(*build.barcode));
    }
}

// Merging the modes for versions 1 to 9 and again for version 10 makes this stream 977 bits long, one
// more than version 10-H holds: the builder takes version 11 instead of dropping a codeword.
TEST(QrCodeTest, StreamLongerAfterMergingTakesTheNextVersion)
{
    const std::string text =
        "074836295haffcb28373hHG ACDY ZZFE75daeahebbbahdcegahehfcddcfgbhddbhedffahhchegfcdgdefeBA"
        "DEGXG DGEBZYD939350gghbga YGGDE EGCCZ";
    QrBuild build = Build(wxString::FromUTF8(text.c_str()), 4);
    ASSERT_EQ(build.result, SYMBOL_OK);
    EXPECT_EQ(VersionOf(*build.barcode), 11);
    const ScanResult scan = Scan(*build.barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, text);
    EXPECT_EQ(scan.ecLevel, "H");
}
