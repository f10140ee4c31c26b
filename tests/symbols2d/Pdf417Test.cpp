/*
 * Tests the PDF417 builder by encoding UTF-8 text through Pdf417Context::Encode into a fresh
 * CBarcode, then unpacking its module matrix, rasterising it and decoding it with ZXing so that
 * the bytes, the error-correction level and the layout read back can be compared. Compaction and
 * the block modes chosen by smoothing are checked straight from Pdf417Context::Compact, and
 * Pdf417ErrorCorrection by evaluating the finished codeword polynomial. Options go in through
 * m_option1 (level) and m_option2 (columns); results are read from m_chosenLevel,
 * m_chosenDataColumns, m_rows, m_columns and m_matrixText. One test feeds a single record to
 * several contexts in turn to show that automatic options are chosen again for each build.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "objects/CBarcode.h"
#include "support/Scan.h"
#include "symbols2d/Pdf417.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

// The record is held through a pointer so that a Build can be returned and moved out of
// BuildSymbol as a whole; result stays -1 until Encode sets it.
struct Build {
    std::unique_ptr<CBarcode> barcode = std::make_unique<CBarcode>();
    int result = -1;
};

// Builds the UTF-8 text with the given options, the way the draw function calls the builder.
Build BuildSymbol(const std::string& utf8, int level = Pdf417AutomaticLevel, int columns = 0,
                  int outputOptions = 0)
{
    Build build;
    CBarcode& barcode = *build.barcode;
    barcode.m_option1 = level;
    barcode.m_option2 = columns;
    barcode.m_outputOptions = outputOptions;
    // FromUTF8 yields an empty string for bytes that are not valid UTF-8, so the check below
    // catches test data that was meant as UTF-8 but is not.
    const wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    EXPECT_EQ(text.empty(), utf8.empty()) << "not UTF-8";
    Pdf417Context context;
    // The length passed is the UTF-8 byte count, not the number of characters in the wxString.
    build.result = context.Encode(barcode, text, static_cast<int>(utf8.size()));
    return build;
}

// The symbol's modules, each row four modules high as the draw functions paint it.
std::vector<std::vector<uint8_t>> Modules(const CBarcode& barcode)
{
    std::vector<std::vector<uint8_t>> modules;
    for (int r = 0; r < barcode.m_rows; ++r) {
        std::vector<uint8_t> row(barcode.m_columns);
        // Each byte of m_moduleMatrix packs seven modules, lowest bit first: column 17, for
        // example, is bit 3 of byte 2.
        for (int c = 0; c < barcode.m_columns; ++c)
            row[c] = (barcode.m_moduleMatrix[r][c / 7] >> (c % 7)) & 1;
        // Repeating the row four times gives the height the draw functions paint;
        // MatrixTextDrawsTheModuleRows therefore reads row r at index 4 * r.
        modules.insert(modules.end(), 4, row);
    }
    return modules;
}

ScanResult Scan(const CBarcode& barcode)
{
    return Decode(RasteriseMatrix(Modules(barcode), 2, 4), ZXing::BarcodeFormat::PDF417, false);
}

// The error-correction level the reader finds, -1 when it does not read the symbol.
int ScanLevel(const CBarcode& barcode)
{
    const ScanResult scan = Scan(barcode);
    // -1 never matches a level, so a symbol the reader cannot decode fails any level comparison
    // instead of throwing from stoi.
    return scan.ok ? std::stoi(scan.ecLevel) : -1;
}

std::string ScannedBytes(const CBarcode& barcode)
{
    const ScanResult scan = Scan(barcode);
    EXPECT_TRUE(scan.ok);
    return std::string(scan.bytes.begin(), scan.bytes.end());
}

// Codewords of the data after both smoothing passes, and the context that holds its blocks.
std::vector<int> Compact(const std::string& data, Pdf417Context& context)
{
    // The bytes are passed as unsigned so that values of 128 or more reach the compactor as 128 to
    // 255 and not as negative chars.
    return context.Compact(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()),
                           false);
}

std::vector<int> Compact(const std::string& data)
{
    Pdf417Context context;
    return Compact(data, context);
}

// Text of `count` data codewords: the text latch and pairs of capitals.
std::string TextOfCodewords(int count)
{
    // The text latch is one codeword and every two capitals share one, so count 3 gives "AAAA":
    // the latch and two pair codewords.
    return std::string(2 * (count - 1), 'A');
}

} // namespace

TEST(Pdf417Test, CompactionGivesTheStandardCodewords)
{
    struct Case {
        const char* name;
        std::string data;
        std::vector<int> codewords;
    };
    // Text pairs pack as first * 30 + second, with 29 padding an odd count: "ab" is the lower
    // latch 27 with a (27 * 30 + 0 = 810), then b with the pad (1 * 30 + 29 = 59).
    const Case cases[] = {
        {"capitals", "AB", {900, 1}},
        {"lower latch, odd count padded", "ab", {900, 810, 59}},
        {"a final digit joins the text", "A1", {900, 28, 59}},
        {"punctuation shift", "A;B", {900, 29, 1}},
        {"alpha shift from lower", "aBc", {900, 810, 811, 89}},
        {"13 digits alone", "1234567890123", {902, 17, 110, 836, 811, 223}},
        {"7 digits between letters stay text", "AB1234567CD", {900, 1, 841, 63, 125, 187, 842, 119}},
        {"empty data", "", {924}},
        {"one byte between text",
         "AB\x80"
         "CD",
         {900, 1, 913, 128, 900, 63}},
        {"six bytes", "\xE9\xE8\xFF\x80\x81\x82", {924, 391, 894, 126, 262, 522}},
        {"a byte after digits latches", std::string("12345678\x01", 9), {902, 138, 628, 478, 901, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compact(c.data), c.codewords) << c.name;
}

TEST(Pdf417Test, SmoothingChoosesBlockModes)
{
    struct Case {
        const char* data;
        std::vector<int> modes;
    };
    // The cases pin the thresholds: a run of digits inside text turns numeric at 8 digits, or at 7
    // when it ends the data; 2 letters or 3 digits between bytes are absorbed into the byte block,
    // while 5 letters keep a text block of their own.
    const Case cases[] = {
        {"AB1234567CD", {PDF417_TEXT}},
        {"AB12345678CD", {PDF417_TEXT, PDF417_NUMERIC, PDF417_TEXT}},
        {"1234567AB", {PDF417_TEXT}},
        {"12345678AB", {PDF417_NUMERIC, PDF417_TEXT}},
        {"AB123456", {PDF417_TEXT}},
        {"AB1234567", {PDF417_TEXT, PDF417_NUMERIC}},
        {"\x80\x81"
         "AB\x82\x83",
         {PDF417_BYTE}},
        {"\x80\x81"
         "ABCDE\x82\x83",
         {PDF417_BYTE, PDF417_TEXT, PDF417_BYTE}},
        {"\x80\x81"
         "123\x82",
         {PDF417_BYTE}},
    };
    for (const Case& c : cases) {
        Pdf417Context context;
        Compact(c.data, context);
        std::vector<int> modes;
        for (const Pdf417Block& block : context.m_blocks)
            modes.push_back(block.mode);
        EXPECT_EQ(modes, c.modes) << c.data;
    }
}

TEST(Pdf417Test, LevelZeroCheckCodewordsFollowTheGenerator)
{
    // Over GF(929) with roots 3 and 9 the data and checks evaluate to 0 at both roots.
    const std::vector<int> data = {4, 924, 12, 700};
    std::vector<int> all = data;
    // Level 0 appends two check codewords.
    const std::vector<int> checks = Pdf417ErrorCorrection(data, 0);
    all.insert(all.end(), checks.begin(), checks.end());
    // Horner evaluation mod 929 of data followed by checks, highest coefficient first; each
    // intermediate stays below 929 * 9 + 929, so it cannot overflow.
    for (int root : {3, 9}) {
        long long value = 0;
        for (int codeword : all)
            value = (value * root + codeword) % 929;
        EXPECT_EQ(value, 0) << root;
    }
}

// Each kind of data scans back to the same bytes.
TEST(Pdf417Test, DataOfEveryKindScansBack)
{
    const std::string data[] = {
        "HELLO WORLD",
        "mixed Case text; with @ punctuation {and} \"quotes\" ~!",
        "Tab\tline\nreturn\r end",
        "Grüße, 温度 ☃",
        std::string(200, '7') + "x" + std::string(45, '3'),
        "Order 12345678 shipped",
        std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E", 11),
        std::string("\x01\x02\x03\x04\x05\x06", 6),
        std::string("ab\x1D"
                    "12\x1E\x04",
                    7),
        std::string("\x01"
                    "ABC",
                    4),
    };
    for (const std::string& d : data) {
        const Build build = BuildSymbol(d);
        ASSERT_EQ(build.result, SYMBOL_OK) << d;
        EXPECT_EQ(ScannedBytes(*build.barcode), d);
    }
}

TEST(Pdf417Test, EveryLevelAndColumnCountScans)
{
    const std::string data = "PDF417 0123456789 level test";
    for (int level = 0; level <= Pdf417MaxLevel; ++level) {
        // level * 3 + 3 gives 3 columns at level 0 and 27 at level 8, all within the column range.
        const Build build = BuildSymbol(data, level, level * 3 + 3);
        ASSERT_EQ(build.result, SYMBOL_OK) << level;
        EXPECT_EQ(build.barcode->m_chosenLevel, level);
        const ScanResult scan = Scan(*build.barcode);
        EXPECT_TRUE(scan.ok) << level;
        EXPECT_EQ(scan.text, data);
        EXPECT_EQ(scan.ecLevel, std::to_string(level));
    }
    for (int columns = 1; columns <= Pdf417MaxColumns; ++columns) {
        const Build build = BuildSymbol(data, 2, columns);
        ASSERT_EQ(build.result, SYMBOL_OK) << columns;
        // Each data column is 17 modules wide, and the start pattern, both row indicators and the
        // stop pattern add four more columns' width plus the stop's one extra module.
        EXPECT_EQ(build.barcode->m_columns, 17 * (columns + 4) + 1);
        EXPECT_GE(build.barcode->m_rows, Pdf417MinRows);
        EXPECT_EQ(ScannedBytes(*build.barcode), data) << columns;
    }
}

TEST(Pdf417Test, TallSymbolsScan)
{
    for (int rows : {30, 61, 90}) {
        // rows * 2 - 16 - 1 data codewords, the length descriptor and the 16 checks of level 3
        // exactly fill 2 columns: for 30 rows, 43 + 1 + 16 = 60 = 30 * 2.
        const Build build = BuildSymbol(TextOfCodewords(rows * 2 - 16 - 1), 3, 2);
        ASSERT_EQ(build.result, SYMBOL_OK);
        EXPECT_EQ(build.barcode->m_rows, rows);
        EXPECT_TRUE(Scan(*build.barcode).ok) << rows;
    }
}

TEST(Pdf417Test, AutomaticLevelFollowsTheDataCodewords)
{
    // The pairs mark the edges of each automatic level: up to 40 data codewords gives level 2, 41
    // to 160 level 3, 161 to 320 level 4, 321 to 863 level 5, and 864 would need level 6.
    const std::pair<int, int> cases[] = {{2, 2},   {40, 2},  {41, 3},  {160, 3}, {161, 4},
                                         {320, 4}, {321, 5}, {863, 5}, {864, 6}};
    for (const auto& [codewords, level] : cases) {
        Build build = BuildSymbol(TextOfCodewords(codewords));
        EXPECT_EQ(build.barcode->m_option1, Pdf417AutomaticLevel) << codewords;
        // 864 data codewords with the 128 checks of level 6 pass 928: refused, nothing to read.
        if (build.result == SYMBOL_OK) {
            EXPECT_EQ(build.barcode->m_chosenLevel, level) << codewords;
            EXPECT_EQ(ScanLevel(*build.barcode), level) << codewords;
        }
    }
}

// Automatic stays automatic: each build chooses for its own data, so a barcode that showed short data
// before builds longer data exactly as a fresh one does, and the short data again as before.
TEST(Pdf417Test, AutomaticOptionsChooseForEachBuildsOwnData)
{
    const std::string shortData = "AB";
    const std::string longData = TextOfCodewords(400);
    // Automatic level and columns; automatic level with 5 columns, which 400 codewords widen to 6 for
    // one build; a fixed level with automatic columns.
    const std::pair<int, int> options[] = {{Pdf417AutomaticLevel, 0}, {Pdf417AutomaticLevel, 5}, {3, 0}};
    for (const auto& [level, columns] : options) {
        const Build fresh = BuildSymbol(longData, level, columns);
        ASSERT_EQ(fresh.result, SYMBOL_OK);
        const Build first = BuildSymbol(shortData, level, columns);
        ASSERT_EQ(first.result, SYMBOL_OK);
        const int shortRows = first.barcode->m_rows;
        const std::string shortText = first.barcode->m_matrixText;

        // The record that holds the short result is rebuilt with the long data by a new context;
        // its options must be as set and every chosen value must match the fresh build, so nothing
        // chosen for the short data carries over.
        CBarcode& reused = *first.barcode;
        Pdf417Context longBuild;
        ASSERT_EQ(longBuild.Encode(reused, wxString::FromUTF8(longData), static_cast<int>(longData.size())),
                  SYMBOL_OK)
            << columns;
        EXPECT_EQ(reused.m_option1, level);
        EXPECT_EQ(reused.m_option2, columns);
        EXPECT_EQ(reused.m_chosenLevel, fresh.barcode->m_chosenLevel);
        EXPECT_EQ(reused.m_chosenDataColumns, fresh.barcode->m_chosenDataColumns);
        EXPECT_EQ(reused.m_rows, fresh.barcode->m_rows);
        EXPECT_STREQ(reused.m_matrixText, fresh.barcode->m_matrixText);

        // Clearing the text first means the comparison below sees only what the short rebuild
        // writes.
        std::memset(reused.m_matrixText, 0, sizeof reused.m_matrixText);
        Pdf417Context shortBuild;
        ASSERT_EQ(shortBuild.Encode(reused, wxString::FromUTF8(shortData), 2), SYMBOL_OK);
        EXPECT_EQ(reused.m_rows, shortRows);
        EXPECT_EQ(std::string(reused.m_matrixText), shortText);
    }
}

TEST(Pdf417Test, LargestDataFitsAndOneMoreByteIsRefused)
{
    struct Case {
        int level;
        int columns;
    };
    for (const Case c : {Case{0, 0}, Case{0, 16}, Case{3, 29}, Case{5, 0}, Case{8, 0}}) {
        // Length descriptor, data and checks make 928 codewords.
        const int dataCodewords = 927 - (2 << c.level);
        const std::string largest = TextOfCodewords(dataCodewords);
        const Build fits = BuildSymbol(largest, c.level, c.columns);
        ASSERT_EQ(fits.result, SYMBOL_OK) << c.level;
        EXPECT_LE(fits.barcode->m_rows * fits.barcode->m_chosenDataColumns, 928);
        EXPECT_EQ(ScannedBytes(*fits.barcode), largest);

        const Build refused = BuildSymbol(largest + "A", c.level, c.columns);
        EXPECT_EQ(refused.result, SYMBOL_TOO_LONG);
        EXPECT_EQ(refused.barcode->m_errorText, wxT("Data too long"));
        // A refused build on a fresh record leaves no rows and an empty matrix text.
        EXPECT_EQ(refused.barcode->m_rows, 0);
        EXPECT_EQ(refused.barcode->m_matrixText[0], '\0');
    }
    // Long byte data: 1,100 bytes need more than 900 codewords.
    const Build bytes = BuildSymbol(std::string(1100, '\x01'));
    EXPECT_EQ(bytes.result, SYMBOL_TOO_LONG);
    // Beyond the UTF-8 bound the frame refuses the text.
    const Build huge = BuildSymbol(std::string(MaxSymbolDataBytes + 1, 'A'));
    EXPECT_EQ(huge.result, SYMBOL_TOO_LONG);
    EXPECT_TRUE(huge.barcode->m_errorText.StartsWith("Data too long"));
}

TEST(Pdf417Test, FixedColumnsThatNeedTooManyRowsAreRefused)
{
    // 200 data codewords in one column grow to two and still need 100 rows; the option stays as set.
    Build build = BuildSymbol(TextOfCodewords(200), 2, 1);
    EXPECT_EQ(build.result, SYMBOL_TOO_LONG);
    EXPECT_EQ(build.barcode->m_errorText, wxT("invalid fixed column"));
    EXPECT_EQ(build.barcode->m_option2, 1);
    EXPECT_EQ(build.barcode->m_rows, 0);

    // 30 columns with padding would pass 928 codewords: 31 rows of 30.
    build = BuildSymbol(TextOfCodewords(925), 0, 30);
    EXPECT_EQ(build.result, SYMBOL_TOO_LONG);
    EXPECT_EQ(build.barcode->m_errorText, wxT("invalid fixed column"));

    // 10 columns for 910 codewords with the length descriptor need 91 rows: one more column holds them.
    build = BuildSymbol(TextOfCodewords(907), 0, 10);
    ASSERT_EQ(build.result, SYMBOL_OK);
    EXPECT_EQ(build.barcode->m_option2, 10);
    // 910 codewords in 11 columns need 83 rows, since 910 / 11 rounds up to 83, within the 90-row
    // limit that 10 columns would pass.
    EXPECT_EQ(build.barcode->m_chosenDataColumns, 11);
    EXPECT_EQ(build.barcode->m_rows, 83);
    EXPECT_TRUE(Scan(*build.barcode).ok);
}

TEST(Pdf417Test, OutOfRangeOptionsWarnAndBuildAutomatically)
{
    struct Case {
        int level;
        int columns;
        const char* message;
    };
    const Case cases[] = {
        {9, 3, "Invalid security level"}, {-2, 3, "Invalid security level"}, {4, 31, "invalid column number"},
        {4, -1, "invalid column number"}, {9, 31, "invalid column number"},
    };
    for (const Case& c : cases) {
        const Build build = BuildSymbol("WARNING 42", c.level, c.columns);
        EXPECT_EQ(build.result, SYMBOL_WARNING);
        EXPECT_EQ(build.barcode->m_errorText, wxString(c.message));
        // Out-of-range levels fall back to automatic, which picks level 2 for data this short.
        const int level = c.level == 4 ? 4 : 2;
        // An option out of range becomes automatic; one in range stays as set.
        EXPECT_EQ(build.barcode->m_option1, c.level == 4 ? 4 : Pdf417AutomaticLevel);
        EXPECT_EQ(build.barcode->m_option2, c.columns == 3 ? 3 : 0);
        EXPECT_EQ(build.barcode->m_chosenLevel, level);
        // With the column option reset to automatic, the expected width is whatever a fresh
        // automatic build at the same level chooses.
        EXPECT_EQ(build.barcode->m_chosenDataColumns,
                  c.columns == 3 ? 3 : BuildSymbol("WARNING 42", level).barcode->m_chosenDataColumns);
        EXPECT_EQ(ScannedBytes(*build.barcode), "WARNING 42");
    }
}

TEST(Pdf417Test, SmallestSymbolsAndReaderInitialisation)
{
    // Empty data is refused as the other two-dimensional builders refuse it, the record untouched.
    const Build empty = BuildSymbol("", 0);
    EXPECT_EQ(empty.result, SYMBOL_INVALID_DATA);
    EXPECT_EQ(empty.barcode->m_errorText, "No data to encode: enter the text the symbol should carry");
    EXPECT_EQ(empty.barcode->m_rows, 0);
    EXPECT_EQ(empty.barcode->m_matrixText[0], 0);

    const Build one = BuildSymbol("A", 0, 30);
    ASSERT_EQ(one.result, SYMBOL_OK);
    // A single character in 30 columns fits in one row, yet the symbol keeps the minimum of three
    // rows; 579 = 17 * (30 + 4) + 1.
    EXPECT_EQ(one.barcode->m_rows, 3);
    EXPECT_EQ(one.barcode->m_columns, 579);
    EXPECT_EQ(ScannedBytes(*one.barcode), "A");

    // Level -1, unlike -2 in the out-of-range test, builds without a warning.
    const Build init = BuildSymbol("INIT", -1, 0, ReaderInitialisation);
    ASSERT_EQ(init.result, SYMBOL_OK);
    EXPECT_EQ(ScannedBytes(*init.barcode), "INIT");
}

TEST(Pdf417Test, MatrixTextDrawsTheModuleRows)
{
    const Build build = BuildSymbol("MATRIX TEXT 0123456789", 2, 3);
    const CBarcode& barcode = *build.barcode;
    const std::vector<std::vector<uint8_t>> modules = Modules(barcode);
    const std::string text = barcode.m_matrixText;
    // Each text line has one character per module column plus a terminating 'Z', and covers four
    // module rows, so 10 rows would give 3 lines, the last only half used.
    const size_t lineLength = barcode.m_columns + 1;
    ASSERT_EQ(text.size(), lineLength * ((barcode.m_rows + 3) / 4));
    for (int r = 0; r < barcode.m_rows; ++r)
        for (int c = 0; c < barcode.m_columns; ++c) {
            // The character is a hex digit whose four bits, highest first, are the four module
            // rows of its group: 'A' (1010) means the first and third rows are dark.
            const char digit = text[(r / 4) * lineLength + c];
            const int value = digit <= '9' ? digit - '0' : digit - 'A' + 10;
            ASSERT_EQ((value >> (3 - r % 4)) & 1, modules[4 * r][c]) << r << "," << c;
        }
    for (size_t end = lineLength - 1; end < text.size(); end += lineLength)
        EXPECT_EQ(text[end], 'Z');
}

// Random mixtures of text, digits and bytes with random options scan back.
TEST(Pdf417Test, RandomMixturesScanBack)
{
    // A fixed seed makes every run build the same 40 inputs, so a failure can be repeated.
    std::mt19937 random(417);
    const std::string pieces[] = {"ABC",      "xyz",      "0123456789012", "#$%", " ",
                                  "\x01\x02", "\xC3\xA9", ";<>",           "\r\n"};
    for (int i = 0; i < 40; ++i) {
        std::string data;
        const int count = 1 + static_cast<int>(random() % 30);
        for (int p = 0; p < count; ++p)
            data += pieces[random() % std::size(pieces)];
        // Levels -1 to 8 and columns 0 to 30 stay inside the ranges that build without a warning,
        // so every case must return SYMBOL_OK.
        const int level = static_cast<int>(random() % 10) - 1;
        const int columns = static_cast<int>(random() % 31);
        const Build build = BuildSymbol(data, level, columns);
        ASSERT_EQ(build.result, SYMBOL_OK) << i;
        EXPECT_EQ(ScannedBytes(*build.barcode), data) << i;
    }
}
