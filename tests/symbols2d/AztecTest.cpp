// Aztec Code: the builder's symbols decode with zxing-cpp to the bytes given, in every size; the bit
// stream follows the standard's modes; options and failures are reported as the user needs them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "objects/CBarcode.h"
#include "support/Scan.h"
#include "symbols2d/Aztec.h"
#include "symbols2d/AztecTables.h"
#include "symbols2d/AztecText.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

struct Options {
    int level = 5;
    int size = 0;
    bool gs1 = false;
    bool readerInit = false;
    int eci = 0;
    int appendCount = 0;
    int appendIndex = 0;
    const char* appendId = "";
};

struct Build {
    std::unique_ptr<CBarcode> barcode = std::make_unique<CBarcode>();
    int result = -1;
};

// Builds the bytes (UTF-8, or Latin-1 code points when they are not UTF-8) the way the draw function
// calls the builder.
Build BuildSymbol(const std::string& bytes, const Options& options = {})
{
    Build build;
    CBarcode& barcode = *build.barcode;
    barcode.m_option1 = options.level;
    barcode.m_option2 = options.size;
    barcode.m_inputMode = options.gs1 ? INPUT_MODE_GS1 : INPUT_MODE_BYTES;
    barcode.m_outputOptions = options.readerInit ? ReaderInitialisation : 0;
    barcode.m_eci = options.eci;
    barcode.m_structAppCount = options.appendCount;
    barcode.m_structAppIndex = options.appendIndex;
    const std::string id = options.appendId;
    std::copy_n(id.begin(), std::min(id.size(), sizeof barcode.m_structAppId), barcode.m_structAppId);
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    build.result = AztecEncode(barcode, text, static_cast<int>(text.utf8_str().length()));
    return build;
}

ScanResult Scan(const CBarcode& barcode)
{
    std::vector<std::vector<uint8_t>> modules(barcode.m_rows);
    for (int r = 0; r < barcode.m_rows; ++r)
        modules[r].assign(barcode.m_moduleMatrix[r], barcode.m_moduleMatrix[r] + barcode.m_columns);
    return Decode(RasteriseMatrix(modules, 3, 3), ZXing::BarcodeFormat::Aztec, false);
}

std::string Bytes(const ScanResult& scan)
{
    return std::string(scan.bytes.begin(), scan.bytes.end());
}

} // namespace

// Bits of a stream: groups of '0' and '1' separated by spaces for reading.
std::string Bits(const char* groups)
{
    std::string bits;
    for (const char* p = groups; *p; ++p)
        if (*p != ' ')
            bits += *p;
    return bits;
}

struct StreamCase {
    const char* text;
    bool gs1;
    const char* bits;
};

TEST(AztecProcessText, WritesTheModesLatchesAndShifts)
{
    const std::string high3 = "\xC0\xC1\xC2";
    const StreamCase cases[] = {
        {"ABC", false, "00010 00011 00100"},
        {"abc", false, "11100 00010 00011 00100"},
        {"ABC123", false, "00010 00011 00100 11110 0011 0100 0101"},
        {"A!B", false, "00010 00000 00110 00011"},        // shift to Punctuation, back in Upper
        {"A\r\nB", false, "00010 00000 00010 00011"},     // carriage return + line feed: one value
        {"a. b", false, "11100 00010 00000 00011 00011"}, // ". " in Punctuation: one value
        {high3.c_str(), false, "11111 00011 11000000 11000001 11000010"},
        {"(01)1", true, "00000 00000 000 11110 0010 0011 0011"}, // FNC1 first, the brackets silent
    };
    for (const StreamCase& c : cases) {
        std::string stream;
        EXPECT_EQ(AztecProcessText(reinterpret_cast<const unsigned char*>(c.text), std::strlen(c.text),
                                   stream, c.gs1, 0),
                  0);
        EXPECT_EQ(stream, Bits(c.bits)) << c.text;
    }
}

TEST(AztecProcessText, BinaryRunLengthsAndLimits)
{
    std::string stream;
    const std::string forty(40, '\xE9');
    ASSERT_EQ(AztecProcessText(reinterpret_cast<const unsigned char*>(forty.data()), 40, stream, false, 0),
              0);
    EXPECT_EQ(stream.substr(0, 21), Bits("11111 00000 00000001001"));
    EXPECT_EQ(stream.size(), 21u + 320u);

    // A run's length is written in at most 11 bits beyond 31.
    const std::string longest(AztecMaxBinaryRun, '\xE9');
    stream.clear();
    EXPECT_EQ(AztecProcessText(reinterpret_cast<const unsigned char*>(longest.data()), AztecMaxBinaryRun,
                               stream, false, 0),
              0);
    EXPECT_EQ(stream.substr(5, 16), Bits("00000 11111111111"));
    const std::string tooLong(AztecMaxBinaryRun + 1, '\xE9');
    stream.clear();
    EXPECT_EQ(AztecProcessText(reinterpret_cast<const unsigned char*>(tooLong.data()), AztecMaxBinaryRun + 1,
                               stream, false, 0),
              5);
}

TEST(AztecStuffAndPad, StuffsRunsAndPadsWithOnes)
{
    EXPECT_EQ(AztecStuffAndPad(Bits("00000 0"), 6), (std::vector<int>{0b000001, 0b011111}));
    EXPECT_EQ(AztecStuffAndPad(Bits("11111 1"), 6), (std::vector<int>{0b111110, 0b111111 - 1}));
    EXPECT_EQ(AztecStuffAndPad(Bits("0001"), 6), (std::vector<int>{0b000111}));
    EXPECT_EQ(AztecStuffAndPad(Bits("1111"), 6), (std::vector<int>{0b111110})); // never all ones
    EXPECT_EQ(AztecStuffAndPad(Bits("0000000 1"), 8), (std::vector<int>{0b00000001, 0b11111110}));
}

// Text of every mode and of their mixtures decodes to the same bytes.
TEST(Aztec, DataOfEveryModeDecodes)
{
    std::string controls; // the Mixed set, carriage return and line feed among them
    for (int c :
         std::initializer_list<int>{1, 2, 7, 10, 12, 13, 27, 31, '@', '\\', '^', '_', '`', '|', '~', 127})
        controls += static_cast<char>(c);
    std::string latin; // code points 1 to 255 (their UTF-8 bytes go through binary shifts)
    for (int c = 1; c < 256; ++c)
        latin += wxString(wxUniChar(c)).utf8_str().data();
    const std::string cases[] = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "abcdefghijklmnopqrstuvwxyz",
        controls,
        "!\"#$%&'()*+,-./:;<=>?[]{}",
        "0123456789 01,5.7",
        "Line one.\r\nLine two: yes, 3. Done.\r\rEnd",
        "a. b, c. d. e, 12. 34, 56. 78. 9. 0. 1. 2",
        "MiXeD cAsE 42 \x1b@~ . , .. ,, :: ;;",
        "Caf\xC3\xA9 na\xC3\xAFve \xC3\xA9t\xC3\xA9 X",
        latin,
        "Grüße, 温度 ≈ 25 °C",
        std::string(40, 'A') + "\xC3\xA9" + std::string(40, '7') + "\xE2\x82\xAC" + "zz",
    };
    for (const std::string& text : cases) {
        const Build b = BuildSymbol(text);
        ASSERT_EQ(b.result, SYMBOL_OK) << text;
        const ScanResult scan = Scan(*b.barcode);
        ASSERT_TRUE(scan.ok) << text;
        EXPECT_EQ(Bytes(scan), text);
        EXPECT_EQ(scan.symbologyId, "]z0");
    }
}

TEST(Aztec, GS1DataStartsWithFnc1AndSeparatesElementStrings)
{
    Options gs1;
    gs1.gs1 = true;
    const Build b = BuildSymbol("(01)09506000134352(10)AB12(17)261231", gs1);
    ASSERT_EQ(b.result, SYMBOL_OK);
    const ScanResult scan = Scan(*b.barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.symbologyId, "]z1");
    EXPECT_EQ(scan.text, "0109506000134352\x1d"
                         "10AB12\x1d"
                         "17261231");
}

TEST(Aztec, EciStructuredAppendAndReaderInitialisationAreRead)
{
    Options eci;
    eci.eci = 26;
    ScanResult scan = Scan(*BuildSymbol("Grüße 温度", eci).barcode);
    EXPECT_TRUE(scan.hasEci);
    EXPECT_EQ(scan.text, "Grüße 温度");

    for (const char* id : {"LOT7", ""}) {
        Options append;
        append.appendCount = 26;
        append.appendIndex = 2;
        append.appendId = id;
        scan = Scan(*BuildSymbol("part two", append).barcode);
        EXPECT_EQ(scan.text, "part two");
        EXPECT_EQ(scan.sequenceIndex, 1);
        EXPECT_EQ(scan.sequenceSize, 26);
        EXPECT_EQ(scan.sequenceId, id);
    }

    Options init;
    init.readerInit = true;
    const Build compact = BuildSymbol("PROGRAM 1", init);
    EXPECT_EQ(compact.barcode->m_rows, 15);
    EXPECT_TRUE(Scan(*compact.barcode).readerInit);
    init.size = 2; // compact symbols of 2 to 4 layers cannot initialise a reader: full range 1 layer
    const Build full = BuildSymbol("PROGRAM 1", init);
    EXPECT_EQ(full.result, SYMBOL_OK);
    EXPECT_EQ(full.barcode->m_option2, 5);
    EXPECT_EQ(full.barcode->m_rows, 19);
    scan = Scan(*full.barcode);
    EXPECT_TRUE(scan.readerInit);
    EXPECT_EQ(scan.text, "PROGRAM 1");
}

// Text of `length` bytes mixing every mode, the same for a given length.
std::string Filler(int length)
{
    static const std::string pattern = "Aztec Code 24778, size test: ABCdef 0123456789.\r\n#%& \xC3\xA9 ";
    std::string text;
    while (static_cast<int>(text.size()) < length)
        text += pattern;
    text.resize(static_cast<size_t>(length));
    if (length > 0 && static_cast<unsigned char>(text.back()) == 0xC3)
        text.back() = 'z'; // never cut a character in two
    return text;
}

// Whether the text's bit stream passes the limit of any symbol.
bool StreamTooLong(const std::string& text)
{
    std::string stream;
    return AztecProcessText(reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()), stream, false, 0) != 0;
}

// The longest filler text the options build, found by bisection.
int LongestThatFits(const Options& options, int high)
{
    int low = 0; // fits (or is empty)
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (BuildSymbol(Filler(middle), options).result == SYMBOL_OK ? low : high) = middle;
    }
    return low;
}

// A reader initialisation symbol holds at most 1,024 data codewords (22 layers at most): the longest
// such data decode as one, one byte more is refused as too long for reader initialisation, though a
// symbol without it would take them.
TEST(Aztec, ReaderInitialisationRefusesDataOnlyALargerSymbolHolds)
{
    Options init;
    init.readerInit = true;
    const int longest = LongestThatFits(init, MaxSymbolDataBytes + 1);
    const Build fits = BuildSymbol(Filler(longest), init);
    ASSERT_EQ(fits.result, SYMBOL_OK);
    const ScanResult scan = Scan(*fits.barcode);
    EXPECT_TRUE(scan.readerInit);
    EXPECT_EQ(Bytes(scan), Filler(longest));

    const Build over = BuildSymbol(Filler(longest + 1), init);
    EXPECT_EQ(over.result, SYMBOL_TOO_LONG);
    EXPECT_EQ(over.barcode->m_errorText, wxT("506: Data too long for reader initialisation symbol"));
    EXPECT_EQ(BuildSymbol(Filler(longest + 1)).result, SYMBOL_OK);
}

// Every size, forced and filled to the last codeword it takes, decodes; one byte more is refused.
TEST(Aztec, EverySizeAtFullCapacityDecodes)
{
    for (int option = 1; option <= 36; ++option) {
        Options options;
        options.size = option;
        const int longest = LongestThatFits(options, MaxSymbolDataBytes + 1);
        const Build b = BuildSymbol(Filler(longest), options);
        ASSERT_EQ(b.result, SYMBOL_OK) << option;
        const int layers = option <= 4 ? option : option - 4;
        const int width = option <= 4 ? 11 + 4 * layers : 151 - 2 * AztecFullRangeMargin[layers - 1];
        EXPECT_EQ(b.barcode->m_rows, width);
        EXPECT_EQ(b.barcode->m_columns, width);
        const ScanResult scan = Scan(*b.barcode);
        ASSERT_TRUE(scan.ok) << "size option " << option;
        EXPECT_EQ(Bytes(scan), Filler(longest)) << option;

        const Build over = BuildSymbol(Filler(longest + 1), options);
        EXPECT_EQ(over.result, SYMBOL_TOO_LONG) << option;
        EXPECT_EQ(over.barcode->m_errorText, StreamTooLong(Filler(longest + 1))
                                                 ? "502: Input too long or too many extended ASCII characters"
                                                 : "505: Data too long for specified Aztec Code symbol size");
    }
}

// The automatic size at the extreme levels takes the largest data its capacity allows, and refuses
// one byte more.
TEST(Aztec, LargestDataOfEachLevelDecodesAndOneByteMoreIsRefused)
{
    for (int level : {1, 5, 19}) {
        Options options;
        options.level = level;
        const int longest = LongestThatFits(options, MaxSymbolDataBytes + 1);
        const Build b = BuildSymbol(Filler(longest), options);
        ASSERT_EQ(b.result, SYMBOL_OK);
        EXPECT_EQ(b.barcode->m_rows, 151) << level;
        const ScanResult scan = Scan(*b.barcode);
        ASSERT_TRUE(scan.ok) << level;
        EXPECT_EQ(Bytes(scan), Filler(longest));

        const Build over = BuildSymbol(Filler(longest + 1), options);
        EXPECT_EQ(over.result, SYMBOL_TOO_LONG);
        EXPECT_EQ(over.barcode->m_errorText, StreamTooLong(Filler(longest + 1))
                                                 ? "502: Input too long or too many extended ASCII characters"
                                                 : "504: Input too long (too many bits for selected ECC)");
    }
}

TEST(Aztec, SmallestSizeWinsAndFullRangeWhenCompactIsFull)
{
    const Build abc = BuildSymbol("ABC");
    EXPECT_EQ(abc.barcode->m_rows, 15); // 15 data bits: compact, 1 layer
    // 445 bits fit compact 4 layers at level 5 (464), though full range 4 layers would hold them too.
    const Build compact = BuildSymbol(std::string(110, '7'));
    EXPECT_EQ(compact.barcode->m_rows, 27);
    const Build full = BuildSymbol(std::string(120, '7')); // 485 bits: full range, 4 layers
    EXPECT_EQ(full.barcode->m_rows, 31);
}

struct OptionCase {
    Options options;
    std::string data;
    int result;
    const char* message;
    int level; // the level and size the barcode holds afterwards
    int size;
};

Options With(int level, int size, bool gs1 = false, bool readerInit = false)
{
    Options options;
    options.level = level;
    options.size = size;
    options.gs1 = gs1;
    options.readerInit = readerInit;
    return options;
}

Options Appended(int count, int index, const char* id)
{
    Options options;
    options.appendCount = count;
    options.appendIndex = index;
    options.appendId = id;
    return options;
}

TEST(Aztec, OptionsAndFailuresAreReported)
{
    Options badEci;
    badEci.eci = 1000000;
    const OptionCase cases[] = {
        {With(0, 0), "ABC", SYMBOL_WARNING, "503: Invalid error correction level - using default instead", 5,
         0},
        {With(20, 0), "ABC", SYMBOL_WARNING, "503: Invalid error correction level - using default instead", 5,
         0},
        {With(5, 37), "ABC", SYMBOL_INVALID_OPTION, "510: Invalid Aztec Code size", 5, 37},
        {With(5, -1), "ABC", SYMBOL_INVALID_OPTION, "510: Invalid Aztec Code size", 5, -1},
        {With(5, 0, true, true), "(01)09506000134352", SYMBOL_INVALID_OPTION,
         "501: Cannot encode in GS1 and Reader Initialization mode at the same time", 5, 0},
        {With(5, 28, false, true), "ABC", SYMBOL_TOO_LONG,
         "506: Data too long for reader initialisation symbol", 5, 28},
        {With(5, 1), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", SYMBOL_TOO_LONG,
         "505: Data too long for specified Aztec Code symbol size", 5, 1},
        {Appended(1, 1, ""), "ABC", SYMBOL_INVALID_OPTION, "701: Structured Append count out of range (2-26)",
         5, 0},
        {Appended(27, 1, ""), "ABC", SYMBOL_INVALID_OPTION,
         "701: Structured Append count out of range (2-26)", 5, 0},
        {Appended(4, 5, ""), "ABC", SYMBOL_INVALID_OPTION, "702: Structured Append index out of range (1-4)",
         5, 0},
        {Appended(4, 0, ""), "ABC", SYMBOL_INVALID_OPTION, "702: Structured Append index out of range (1-4)",
         5, 0},
        {Appended(4, 1, "LOT 7"), "ABC", SYMBOL_INVALID_OPTION,
         "703: Structured Append ID cannot contain spaces", 5, 0},
        {badEci, "ABC", SYMBOL_INVALID_OPTION, "ECI number out of range (0-999999)", 5, 0},
        {With(5, 0), "", SYMBOL_INVALID_DATA, "No data to encode: enter the text the symbol should carry", 5,
         0},
        {With(5, 0), std::string(MaxSymbolDataBytes + 1, 'A'), SYMBOL_TOO_LONG,
         "Data too long: at most 4195 bytes of UTF-8 text can be encoded", 5, 0},
    };
    for (const OptionCase& c : cases) {
        const Build b = BuildSymbol(c.data, c.options);
        EXPECT_EQ(b.result, c.result) << c.data;
        EXPECT_EQ(b.barcode->m_errorText, c.message);
        EXPECT_EQ(b.barcode->m_option1, c.level);
        EXPECT_EQ(b.barcode->m_option2, c.size);
        const bool built = c.result == SYMBOL_OK || c.result == SYMBOL_WARNING;
        EXPECT_EQ(b.barcode->m_rows > 0, built) << c.data; // an error builds nothing
        EXPECT_EQ(b.barcode->m_matrixText[0] != 0, built);
        if (built) {
            EXPECT_TRUE(Scan(*b.barcode).ok);
        }
    }
}

TEST(Aztec, BinaryRunOverItsLengthFieldIsRefused)
{
    // 2078 bytes fit one run; the 2079th cannot be counted (the frame passes UTF-8, so bytes above 127
    // arrive in pairs: 1039 two-byte characters make 2078 bytes).
    const std::string fits = [] {
        std::string s;
        for (int i = 0; i < 1039; ++i)
            s += "\xC3\xA9";
        return s;
    }();
    const Build b = BuildSymbol(fits + "END", With(1, 0));
    ASSERT_EQ(b.result, SYMBOL_OK);
    EXPECT_EQ(Bytes(Scan(*b.barcode)), fits + "END");
    const Build over = BuildSymbol(fits + "\xC3\xA9"
                                          "END",
                                   With(1, 0));
    EXPECT_EQ(over.result, SYMBOL_TOO_LONG);
    EXPECT_EQ(over.barcode->m_errorText, "502: Input too long or too many extended ASCII characters");
}

TEST(Aztec, MatrixTextDrawsTheLargestSymbol)
{
    const Build b = BuildSymbol("ABC", With(5, 36));
    ASSERT_EQ(b.result, SYMBOL_OK);
    EXPECT_EQ(b.barcode->m_rows, 151);
    const std::string text = b.barcode->m_matrixText;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 38);
    EXPECT_EQ(text.find('\n'), 151u);
    EXPECT_TRUE(Scan(*b.barcode).ok);
}
