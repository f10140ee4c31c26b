#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "objects/CBarcode.h"
#include "support/Scan.h"
#include "symbols2d/DataMatrix.h"
#include "symbols2d/DataMatrixEncode.h"
#include "symbols2d/DataMatrixTables.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

constexpr int AnyShape = 0;

struct Build {
    std::unique_ptr<CBarcode> barcode = std::make_unique<CBarcode>();
    int result = -1;
};

// Builds the UTF-8 text with the given options, the way the draw function calls the builder.
Build BuildSymbol(const std::string& utf8, int size = 0, int shape = AnyShape,
                  int inputMode = INPUT_MODE_BYTES, int outputOptions = 0)
{
    Build build;
    CBarcode& barcode = *build.barcode;
    barcode.m_option2 = size;
    barcode.m_option3 = shape;
    barcode.m_inputMode = inputMode;
    barcode.m_outputOptions = outputOptions;
    const wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    EXPECT_EQ(text.empty(), utf8.empty()) << "not UTF-8";
    build.result = EncodeDataMatrix(barcode, text, static_cast<int>(utf8.size()));
    return build;
}

ScanResult Scan(const CBarcode& barcode)
{
    std::vector<std::vector<uint8_t>> modules(barcode.m_rows);
    for (int r = 0; r < barcode.m_rows; ++r)
        modules[r].assign(barcode.m_moduleMatrix[r], barcode.m_moduleMatrix[r] + barcode.m_columns);
    return Decode(RasteriseMatrix(modules, 3, 2), ZXing::BarcodeFormat::DataMatrix, false);
}

std::string ScannedBytes(const CBarcode& barcode)
{
    const ScanResult scan = Scan(barcode);
    EXPECT_TRUE(scan.ok);
    return std::string(scan.bytes.begin(), scan.bytes.end());
}

} // namespace

// Whether common readers know the size; the other three are built on request only.
bool Readable(const DataMatrixSize& size)
{
    return !((size.rows == 24 && size.columns == 32) || (size.rows == 26 && size.columns == 32) ||
             (size.rows == 24 && size.columns == 36));
}

// Data capacity of the size the barcode was built in.
int Capacity(const CBarcode& barcode)
{
    for (const DataMatrixSize& size : DataMatrixSizes)
        if (size.rows == barcode.m_rows && size.columns == barcode.m_columns)
            return size.dataCodewords;
    return 0;
}

TEST(DataMatrixTest, SizeTableMatchesEachSymbolsDataArea)
{
    std::vector<int> options;
    for (const DataMatrixSize& size : DataMatrixSizes) {
        SCOPED_TRACE(size.option);
        const int area = (size.rows - 2 * size.regionRows) * (size.columns - 2 * size.regionColumns);
        EXPECT_EQ(area / 8, size.dataCodewords + size.blocks * size.checksPerBlock);
        EXPECT_EQ(size.regionRows * size.regionHeight, size.rows);
        EXPECT_EQ(size.regionColumns * size.regionWidth, size.columns);
        options.push_back(size.option);
    }
    std::sort(options.begin(), options.end());
    for (int i = 0; i < DataMatrixSizeCount; ++i)
        EXPECT_EQ(options[i], i + 1);
}

// Every size holds as many digits as it has data codewords times two and scans back to them; one digit
// more does not fit that size.
TEST(DataMatrixTest, EverySizeHoldsItsCapacityAndScans)
{
    for (const DataMatrixSize& size : DataMatrixSizes) {
        SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
        std::string digits;
        for (int i = 0; i < 2 * size.dataCodewords; ++i)
            digits += static_cast<char>('0' + (i * 7 + i / 10) % 10);

        Build full = BuildSymbol(digits, size.option);
        ASSERT_EQ(full.result, SYMBOL_OK);
        EXPECT_EQ(full.barcode->m_rows, size.rows);
        EXPECT_EQ(full.barcode->m_columns, size.columns);
        if (Readable(size)) {
            EXPECT_EQ(ScannedBytes(*full.barcode), digits);
        }

        Build over = BuildSymbol(digits + "7", size.option);
        if (size.rows == 144) {
            EXPECT_EQ(over.result, SYMBOL_TOO_LONG);
            EXPECT_EQ(over.barcode->m_errorText, "Data too long to fit in symbol");
        } else {
            EXPECT_EQ(over.result, SYMBOL_WARNING);
            EXPECT_EQ(over.barcode->m_errorText, "Data does not fit in selected symbol size");
            EXPECT_GT(Capacity(*over.barcode), size.dataCodewords);
            EXPECT_EQ(ScannedBytes(*over.barcode), digits + "7");
        }
    }
}

std::vector<unsigned char> Codewords(const std::string& data, bool gs1 = false)
{
    DataMatrixEncoding encoding;
    EXPECT_TRUE(DataMatrixEncodeData(data, gs1, encoding));
    return encoding.codewords;
}

const DataMatrixSize& SizeOf(int rows, int columns)
{
    for (const DataMatrixSize& size : DataMatrixSizes)
        if (size.rows == rows && size.columns == columns)
            return size;
    throw std::out_of_range("no such size");
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(DataMatrixTest, DigitPairsMakeOneCodewordEach)
{
    EXPECT_EQ(Codewords("123456"), (std::vector<unsigned char>{142, 164, 186}));
    Build build = BuildSymbol("123456");
    ASSERT_EQ(build.result, SYMBOL_OK);
    EXPECT_EQ(build.barcode->m_rows, 10);
    EXPECT_EQ(build.barcode->m_columns, 10);
    EXPECT_EQ(ScannedBytes(*build.barcode), "123456");
}

// Each kind of data scans back to the same bytes, in the encodation it is made for.
TEST(DataMatrixTest, DataOfEveryKindScansBack)
{
    struct Case {
        const char* name;
        std::string data;
        int latch; // first codeword when the data should open in another encodation, else 0
    };
    std::string binary;
    for (int i = 0; i < 120; ++i)
        binary += "\xC3\x80\xE2\x82\xAC"[i % 5]; // rebuilt below as whole characters
    const Case cases[] = {
        {"numeric", "01234567890123456789012345", 0},
        {"text", "Hello, World! Label 42 of 100.", 0},
        {"C40", "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", 230},
        {"Text", "the quick brown fox jumps over the lazy dog", 239},
        {"X12", "ABC*DEF>GHI*JKL>MNO\rPQR*STU>VWX", 238},
        {"EDIFACT", "A:B;C<D=E?F@G[H\\I]J^K:L;M<N=O?P@Q", 240},
        {"Base 256", Repeat("\xC3\x80\xC3\xBF\xE2\x82\xAC\xE6\xBC\xA2", 30), 231},
        {"bytes", std::string("\x01\x02\x7F tab\tline\r\n end\x1B", 19), 0},
        {"UTF-8",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln \xE2\x80\x93 \xC2\xBD \xE2\x82\xAC \xE6\xBC\xA2\xE5\xAD\x97",
         0},
        {"C40 then extended", "ABCDEFGHIJKLMNOP\xC3\x84\xC3\x96\xC3\x9C", 230},
        {"mixed", "ABCDEFGHIJKLMNOP abcdefghijklmnop 1234567890 A*B>C*D>E*F> \xC3\xA9\xC3\xA8 !!!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.latch != 0) {
            EXPECT_EQ(Codewords(c.data).at(0), c.latch);
        }
        Build build = BuildSymbol(c.data);
        ASSERT_EQ(build.result, SYMBOL_OK);
        EXPECT_EQ(ScannedBytes(*build.barcode), c.data);
    }
}

// While C40 values are pending, a character of 128 or more is added to them (four values) and every
// complete triple is packed; only then may the encodation change.
TEST(DataMatrixTest, PendingC40ValuesTakeExtendedCharacters)
{
    const std::string data = "ABCDEFGHIJKLMNOPQ\xC3\x84RSTUVWXYZABCDEF";
    DataMatrixEncoding encoding;
    ASSERT_TRUE(DataMatrixEncodeData(data, false, encoding));
    // 32 letters, 0xC3 (upper shift, "C": three values) and 0x84 (upper shift, shift 1, 4: four
    // values) make 39 values: 13 triples.
    EXPECT_EQ(encoding.codewords.size(), 27u);
    EXPECT_EQ(encoding.codewords[0], 230);
    EXPECT_EQ(std::count(encoding.codewords.begin(), encoding.codewords.end(), 254), 0);
    EXPECT_EQ(encoding.mode, DM_C40);
    EXPECT_EQ(encoding.valueCount, 0);
    Build build = BuildSymbol(data);
    ASSERT_EQ(build.result, SYMBOL_OK);
    EXPECT_EQ(ScannedBytes(*build.barcode), data);
}

TEST(DataMatrixTest, Base256LengthFieldIsRandomised)
{
    std::string data;
    for (int i = 0; i < 150; ++i)
        data += "\xC3\xA9"; // 300 bytes of 128 or more
    const std::vector<unsigned char> codewords = Codewords(data);
    ASSERT_EQ(codewords.size(), 303u);
    EXPECT_EQ(codewords[0], 231);
    EXPECT_EQ(codewords[1], (250 + (149 * 2) % 255 + 1) % 256);
    EXPECT_EQ(codewords[2], (50 + (149 * 3) % 255 + 1) % 256);
    Build build = BuildSymbol(data);
    ASSERT_EQ(build.result, SYMBOL_OK);
    EXPECT_EQ(ScannedBytes(*build.barcode), data);
}

// The end of the data in every encodation, with no room to spare and with one to four codewords
// more, scans back unchanged: unlatches are written where a reader needs them, and no pending
// character is lost, doubled or altered.
TEST(DataMatrixTest, EveryEncodationEndsCleanlyWhateverRoomIsLeft)
{
    const std::string runs[] = {
        "ABCDEFGHIJKLMNOPQRSTU",           // C40
        "abcdefghijklmnopqrstu",           // Text
        "ABC*DEF>GHI*JKL>MNO*PQR>",        // X12
        "A:B;C<D=E?F@G[H\\I]J^K:L;",       // EDIFACT
        Repeat("\xC3\x80\xE2\x82\xAC", 8), // Base 256
        "ABCDEFGHIJKL!!",
        "abcdefghijkl!",
        "ABCDEFGHIJKLM\xC3\x84", // values left by shifted characters
    };
    const std::string tails[] = {"", "A", "AB", "ABC", "7", "78", "a", "!", ":", "\xC3\xA9"};
    int checked = 0;
    for (const std::string& run : runs)
        for (const std::string& tail : tails) {
            const std::string data = run + tail;
            SCOPED_TRACE(data);
            Build automatic = BuildSymbol(data);
            ASSERT_EQ(automatic.result, SYMBOL_OK);
            EXPECT_EQ(ScannedBytes(*automatic.barcode), data);
            int index = 0;
            while (DataMatrixSizes[index].rows != automatic.barcode->m_rows ||
                   DataMatrixSizes[index].columns != automatic.barcode->m_columns)
                ++index;
            for (int larger = index + 1; larger < DataMatrixSizeCount && larger <= index + 6; ++larger) {
                const DataMatrixSize& size = DataMatrixSizes[larger];
                if (!Readable(size))
                    continue;
                Build fixed = BuildSymbol(data, size.option);
                ASSERT_EQ(fixed.result, SYMBOL_OK);
                EXPECT_EQ(ScannedBytes(*fixed.barcode), data);
                ++checked;
            }
        }
    EXPECT_GT(checked, 300);
}

// Reads codewords made of ASCII, C40 and Text only; false when a C40 or Text segment ends inside a
// character (a shift or upper shift whose character is missing; a shift 1 that pads the last triple is
// allowed) or another encodation appears.
bool C40SegmentsEndOnWholeCharacters(const std::vector<unsigned char>& codewords)
{
    bool c40 = false;
    int shift = 0;
    bool upper = false;
    bool padded = false;
    auto whole = [&] { return (shift == 0 || (shift == 1 && padded)) && !upper; };
    for (size_t i = 0; i < codewords.size(); ++i) {
        const int codeword = codewords[i];
        if (!c40) {
            if (codeword == 231 || codeword == 238 || codeword == 240)
                return false;
            c40 = codeword == 230 || codeword == 239;
            i += codeword == 235 ? 1 : 0;
            continue;
        }
        if (codeword == 254 || i + 1 == codewords.size()) {
            if (!whole())
                return false;
            c40 = false;
            shift = 0;
            i -= codeword == 254 ? 0 : 1; // a last single codeword is read as ASCII
            continue;
        }
        const int packed = codeword * 256 + codewords[++i] - 1;
        const int values[] = {packed / 1600, packed / 40 % 40, packed % 40};
        for (int k = 0; k < 3; ++k) {
            if (shift == 0 && values[k] < 3) {
                shift = values[k] + 1;
                padded = k == 2 && shift == 1;
            } else {
                upper = shift == 2 && values[k] == 30;
                shift = 0;
            }
        }
    }
    return whole();
}

// A C40 or Text segment that would end with one value of a character whose other values are already
// packed goes back to its last whole triple and writes the rest in ASCII.
TEST(DataMatrixTest, C40EndsOnWholeCharacters)
{
    const std::string tails[] = {"AB!", "A!", "!", "ABC!", "AB\xC3\x84", "A\xC3\x84", "Z9", "ab!"};
    for (const char* run : {"ABCDEFGHIJKLMNOPQR", "abcdefghijklmnopqr"})
        for (const std::string& tail : tails) {
            const std::string data = run + tail;
            SCOPED_TRACE(data);
            for (int extra : {0, 1, 2, 5}) {
                DataMatrixEncoding encoding;
                ASSERT_TRUE(DataMatrixEncodeData(data, false, encoding));
                DataMatrixFinishEncoding(encoding, data, DataMatrixFinishCost(encoding, data) + extra);
                EXPECT_TRUE(C40SegmentsEndOnWholeCharacters(encoding.codewords));
            }
            Build build = BuildSymbol(data);
            ASSERT_EQ(build.result, SYMBOL_OK);
            EXPECT_EQ(ScannedBytes(*build.barcode), data);
        }
}

// X12 and EDIFACT are left before a byte outside their sets, wherever it falls in a group.
TEST(DataMatrixTest, X12AndEdifactAreLeftBeforeForeignBytes)
{
    const std::string runs[] = {"A*B>C*D>E*F>G*H>I*J>", "A:B;C<D=E?F@G[H\\I]J^"};
    const std::string foreign[] = {"a", "\xC3\xA9", "\x01", "~"};
    for (const std::string& run : runs)
        for (int cut = 12; cut <= 16; ++cut)
            for (const std::string& byte : foreign) {
                // In the middle, and last, where a short unlatch group must still be read.
                for (const std::string& data : {run.substr(0, cut) + byte + run, run.substr(0, cut) + byte}) {
                    SCOPED_TRACE(data);
                    Build build = BuildSymbol(data);
                    ASSERT_EQ(build.result, SYMBOL_OK);
                    EXPECT_EQ(ScannedBytes(*build.barcode), data);
                }
            }
}

// Random mixtures of every character class, in the automatic size and the next larger one.
TEST(DataMatrixTest, RandomMixturesScanBack)
{
    const std::vector<std::string> pieces = {"A", "B", "Z",  "0",    "5",        "9",           " ",
                                             "*", ">", "\r", ":",    "@",        "^",           "a",
                                             "z", "!", "~",  "\x01", "\xC3\xA9", "\xE2\x82\xAC"};
    std::mt19937 random(1234);
    for (int i = 0; i < 250; ++i) {
        // Runs of one class, as real data has them, so that every encodation gets chosen.
        std::string data;
        const int length = 1 + static_cast<int>(random() % 60);
        while (static_cast<int>(data.size()) < length) {
            const std::string& piece = pieces[random() % pieces.size()];
            const int run = 1 + static_cast<int>(random() % 8);
            for (int k = 0; k < run; ++k)
                data +=
                    pieces[(&piece - pieces.data() + (random() % 3 == 0 ? random() % 3 : 0)) % pieces.size()];
        }
        SCOPED_TRACE(data);
        Build build = BuildSymbol(data);
        ASSERT_EQ(build.result, SYMBOL_OK);
        EXPECT_EQ(ScannedBytes(*build.barcode), data);
        const int capacity = Capacity(*build.barcode);
        for (const DataMatrixSize& size : DataMatrixSizes)
            if (size.dataCodewords > capacity && Readable(size)) {
                Build larger = BuildSymbol(data, size.option);
                ASSERT_EQ(larger.result, SYMBOL_OK);
                EXPECT_EQ(ScannedBytes(*larger.barcode), data);
                break;
            }
    }
}

TEST(DataMatrixTest, AutomaticSizeFollowsTheShape)
{
    EXPECT_EQ(DataMatrixAutomaticSize(9, AnyShape), &SizeOf(8, 32));
    EXPECT_EQ(DataMatrixAutomaticSize(9, DATAMATRIX_SQUARE), &SizeOf(16, 16));
    EXPECT_EQ(DataMatrixAutomaticSize(9, DATAMATRIX_RECTANGULAR), &SizeOf(8, 48));
    EXPECT_EQ(DataMatrixAutomaticSize(118, DATAMATRIX_RECTANGULAR), &SizeOf(26, 64));
    EXPECT_EQ(DataMatrixAutomaticSize(119, DATAMATRIX_RECTANGULAR), nullptr);
    EXPECT_EQ(DataMatrixAutomaticSize(1559, AnyShape), nullptr);

    Build tooLong = BuildSymbol(std::string(237, '7'), 0, DATAMATRIX_RECTANGULAR); // 119 codewords
    EXPECT_EQ(tooLong.result, SYMBOL_TOO_LONG);
    EXPECT_EQ(tooLong.barcode->m_errorText, "Data too long to fit in symbol");
}

// 24 x 32, 26 x 32 and 24 x 36 are never chosen automatically, but are built when asked for.
TEST(DataMatrixTest, SizesCommonReadersMissAreBuiltOnRequestOnly)
{
    for (int need = 1; need <= DataMatrixMaxCodewords; ++need)
        for (int shape : {AnyShape, DATAMATRIX_SQUARE, DATAMATRIX_RECTANGULAR}) {
            const DataMatrixSize* size = DataMatrixAutomaticSize(need, shape);
            if (size != nullptr) {
                EXPECT_TRUE(Readable(*size)) << need;
            }
        }
    EXPECT_EQ(DataMatrixAutomaticSize(49, DATAMATRIX_RECTANGULAR), &SizeOf(16, 64));
    EXPECT_EQ(DataMatrixAutomaticSize(63, DATAMATRIX_RECTANGULAR), &SizeOf(26, 40));
    for (int option : {35, 39, 36}) {
        Build build = BuildSymbol("HELLO", option);
        ASSERT_EQ(build.result, SYMBOL_OK);
        const DataMatrixSize& size =
            *std::find_if(std::begin(DataMatrixSizes), std::end(DataMatrixSizes),
                          [&](const DataMatrixSize& s) { return s.option == option; });
        EXPECT_EQ(build.barcode->m_rows, size.rows);
        EXPECT_EQ(build.barcode->m_columns, size.columns);
    }
}

TEST(DataMatrixTest, FixedSizeIsKeptWhenTheDataFits)
{
    // 8 x 18 holds 5 codewords, whatever shape the automatic choice would look for.
    for (int shape : {AnyShape, DATAMATRIX_SQUARE, DATAMATRIX_RECTANGULAR}) {
        Build fits = BuildSymbol("1234567890", 25, shape);
        EXPECT_EQ(fits.result, SYMBOL_OK);
        EXPECT_EQ(fits.barcode->m_rows, 8);
        EXPECT_EQ(fits.barcode->m_columns, 18);
        EXPECT_TRUE(fits.barcode->m_errorText.empty());
    }
    Build tooSmall = BuildSymbol("12345678901", 25, DATAMATRIX_SQUARE);
    EXPECT_EQ(tooSmall.result, SYMBOL_WARNING);
    EXPECT_EQ(tooSmall.barcode->m_errorText, "Data does not fit in selected symbol size");
    EXPECT_EQ(tooSmall.barcode->m_rows, 14);
    EXPECT_EQ(ScannedBytes(*tooSmall.barcode), "12345678901");

    // Out-of-range options mean automatic, without a warning.
    for (int option : {0, -1, 43}) {
        Build automatic = BuildSymbol("ABC", option);
        EXPECT_EQ(automatic.result, SYMBOL_OK);
        EXPECT_TRUE(automatic.barcode->m_errorText.empty());
    }
}

TEST(DataMatrixTest, RefusesEmptyAndOverlongData)
{
    Build empty = BuildSymbol("");
    EXPECT_EQ(empty.result, SYMBOL_INVALID_DATA);
    EXPECT_EQ(empty.barcode->m_errorText, "No data to encode: enter the text the symbol should carry");

    // Beyond the frame's bound the text is refused, never cut.
    Build overBound = BuildSymbol(std::string(MaxSymbolDataBytes + 1, 'a'));
    EXPECT_EQ(overBound.result, SYMBOL_TOO_LONG);
    EXPECT_TRUE(overBound.barcode->m_errorText.Contains("4195"));
    EXPECT_EQ(BuildSymbol(std::string(MaxSymbolDataBytes, 'a')).result, SYMBOL_TOO_LONG); // 1558+ codewords
}

// A failed build leaves the previous symbol in place; the message of a failure stays after a success.
TEST(DataMatrixTest, ErrorsLeaveThePreviousSymbol)
{
    Build build = BuildSymbol("PREVIOUS");
    ASSERT_EQ(build.result, SYMBOL_OK);
    CBarcode& barcode = *build.barcode;
    const int rows = barcode.m_rows;
    const std::string text = barcode.m_matrixText;
    const wxString tooLong(wxString('9', 3117));
    EXPECT_EQ(EncodeDataMatrix(barcode, tooLong, 3117), SYMBOL_TOO_LONG);
    EXPECT_EQ(barcode.m_rows, rows);
    EXPECT_EQ(std::string(barcode.m_matrixText), text);
    EXPECT_EQ(ScannedBytes(barcode), "PREVIOUS");
    EXPECT_EQ(barcode.m_errorText, "Data too long to fit in symbol");
}

TEST(DataMatrixTest, MatrixTextDrawsTheLargestSymbol)
{
    Build build = BuildSymbol(std::string(3116, '5'));
    ASSERT_EQ(build.result, SYMBOL_OK);
    const std::string text = build.barcode->m_matrixText;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36);
    EXPECT_EQ(text.find('\n'), 144u);
    // Bottom-left corner of the finder: the last line's first digit has all four rows dark.
    EXPECT_EQ(text[text.size() - 145], 'F');
}

TEST(DataMatrixTest, Gs1DataStartsWithFnc1AndScansAsGs1)
{
    Build build = BuildSymbol("(01)09501101530003(10)ABCDEFGHIJKL(21)XYZ123", 0, AnyShape, INPUT_MODE_GS1);
    ASSERT_EQ(build.result, SYMBOL_OK);
    const ScanResult scan = Scan(*build.barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.symbologyId, "]d2");
    EXPECT_EQ(std::string(scan.bytes.begin(), scan.bytes.end()), "0109501101530003"
                                                                 "10ABCDEFGHIJKL\x1D"
                                                                 "21XYZ123");

    // Separators inside C40 and Text segments too.
    Build text = BuildSymbol("(10)abcdefghijklmnop(21)ABCDEFGHIJKLMNOP(240)ABC", 0, AnyShape, INPUT_MODE_GS1);
    ASSERT_EQ(text.result, SYMBOL_OK);
    const ScanResult textScan = Scan(*text.barcode);
    EXPECT_EQ(textScan.symbologyId, "]d2");
    EXPECT_EQ(std::string(textScan.bytes.begin(), textScan.bytes.end()), "10abcdefghijklmnop\x1D"
                                                                         "21ABCDEFGHIJKLMNOP\x1D"
                                                                         "240ABC");

    std::vector<unsigned char> codewords = Codewords("0109501101530003", true);
    EXPECT_EQ(codewords.size(), 8u);
}

TEST(DataMatrixTest, Gs1Errors)
{
    Build rejected = BuildSymbol("(01)123", 0, AnyShape, INPUT_MODE_GS1);
    EXPECT_GE(rejected.result, 10);
    EXPECT_LE(rejected.result, 19);
    EXPECT_FALSE(rejected.barcode->m_errorText.empty());

    Build both = BuildSymbol("(01)09501101530003", 0, AnyShape, INPUT_MODE_GS1, ReaderInitialisation);
    EXPECT_EQ(both.result, SYMBOL_INVALID_OPTION);
    EXPECT_EQ(both.barcode->m_errorText,
              "Cannot encode in GS1 mode and Reader Initialization at the same time");
}

TEST(DataMatrixTest, ReaderInitialisationAndMacroHeaders)
{
    Build init = BuildSymbol("CONFIG 123", 0, AnyShape, INPUT_MODE_BYTES, ReaderInitialisation);
    ASSERT_EQ(init.result, SYMBOL_OK);
    EXPECT_EQ(ScannedBytes(*init.barcode), "CONFIG 123");

    for (const char* version : {"05", "06"}) {
        const std::string data = std::string("[)>\x1E") + version +
                                 "\x1D"
                                 "AB1234\x1E\x04";
        Build macro = BuildSymbol(data);
        ASSERT_EQ(macro.result, SYMBOL_OK);
        const ScanResult scan = Scan(*macro.barcode);
        ASSERT_TRUE(scan.ok);
        EXPECT_EQ(scan.text, data);
        // The header and trailer cost one codeword: "AB1234" alone needs 4 and fits 12 x 12.
        EXPECT_EQ(macro.barcode->m_rows, 12);
    }
}
