#include "symbols2d/Aztec.h"

#include <algorithm>
#include <cstring>

#include "objects/CBarcode.h"
#include "symbols2d/AztecPlacement.h"
#include "symbols2d/AztecTables.h"
#include "symbols2d/AztecText.h"
#include "symbols2d/ReedSolomon.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

constexpr int DefaultLevel = 5;
constexpr int LargestSizeOption = 36;
constexpr int MaxEci = 999999;
constexpr int StructAppIdLength = 32;
constexpr int ReaderInitialisationLayers = 22;

// A symbol size: compact or full range, and its number of layers (1 to 4, or 1 to 32).
struct AztecSize {
    bool compact;
    int layers;

    int Codewords() const
    {
        return compact ? AztecCompactCodewords[layers - 1] : AztecFullRangeCodewords[layers - 1];
    }
    int Width() const { return compact ? 11 + 4 * layers : 151 - 2 * AztecFullRangeMargin[layers - 1]; }
    // The mode message counts data codewords in 6 bits (compact) or 11 bits (full range), one bit less
    // for a reader initialisation symbol, whose top bit of the count is set instead.
    int MaxDataCodewords(bool readerInit) const { return (compact ? 64 : 2048) >> (readerInit ? 1 : 0); }
    // The most bits of data the automatic choice gives this size at `level` (1 to 19).
    int Capacity(int level, bool readerInit) const
    {
        const int table = compact ? AztecCompactCapacity[level - 1][layers - 1]
                                  : AztecFullRangeCapacity[level - 1][layers - 1];
        return std::min(table, AztecCodewordBits(layers) * MaxDataCodewords(readerInit));
    }
};

int Fail(CBarcode& barcode, const wxString& message, int result)
{
    barcode.m_errorText = message;
    return result;
}

// The structured-append header: Mixed then Upper latch, " ID " when there is an identifier, then the
// letters of the symbol's position and of the count. Returns 0 or the failure's result.
int StructuredAppend(CBarcode& barcode, std::string& stream)
{
    const int count = barcode.m_structAppCount;
    const int index = barcode.m_structAppIndex;
    if (count < 2 || count > 26)
        return Fail(barcode, "701: Structured Append count out of range (2-26)", SYMBOL_INVALID_OPTION);
    if (index < 1 || index > count)
        return Fail(barcode, wxString::Format("702: Structured Append index out of range (1-%d)", count),
                    SYMBOL_INVALID_OPTION);
    const std::string id(barcode.m_structAppId, strnlen(barcode.m_structAppId, StructAppIdLength));
    if (id.find(' ') != std::string::npos)
        return Fail(barcode, "703: Structured Append ID cannot contain spaces", SYMBOL_INVALID_OPTION);

    stream = "1110111101";
    std::string text = id.empty() ? std::string() : " " + id + " ";
    text += static_cast<char>('A' + index - 1);
    text += static_cast<char>('A' + count - 1);
    return AztecProcessText(reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()), stream, false, 0);
}

// The smallest size whose capacity at `level` exceeds `bits`: any fitting compact size before a
// full-range one. False when none does.
bool SmallestSize(int bits, int level, bool readerInit, AztecSize& size)
{
    bool found = false;
    for (int layers = 1; layers <= AztecFullRangeSizes && !found; ++layers) {
        size = {false, layers};
        found = size.Capacity(level, readerInit) > bits;
    }
    for (int layers = readerInit ? 1 : AztecCompactSizes; layers >= 1; --layers) {
        const AztecSize compact{true, layers};
        if (compact.Capacity(level, readerInit) > bits) {
            size = compact;
            found = true;
        }
    }
    return found;
}

int FieldPolynomial(int w)
{
    switch (w) {
    case 6:
        return 67;
    case 8:
        return 301;
    case 10:
        return 1033;
    default:
        return 4201;
    }
}

// Appends the check words of `words` (values of `bits` bits over the field of `polynomial`) to them.
void AddCheckWords(std::vector<int>& words, int checkCount, int polynomial)
{
    ReedSolomon coder;
    coder.InitGaloisField(polynomial);
    coder.InitCode(checkCount, 1);
    std::vector<int> checks(static_cast<size_t>(checkCount));
    coder.EncodeInts(static_cast<int>(words.size()), words.data(), checks.data());
    words.insert(words.end(), checks.rbegin(), checks.rend());
}

// The mode message: layers and data codewords less one in 4-bit words, then their check words over GF(16).
std::string ModeMessage(const AztecSize& size, int dataCodewords, bool readerInit)
{
    std::string bits;
    const int countBits = size.compact ? 6 : 11;
    int count = dataCodewords - 1;
    if (readerInit)
        count |= 1 << (countBits - 1);
    AztecAppendBits(bits, size.layers - 1, size.compact ? 2 : 5);
    AztecAppendBits(bits, count, countBits);

    std::vector<int> words;
    for (size_t i = 0; i < bits.size(); i += 4)
        words.push_back(std::stoi(bits.substr(i, 4), nullptr, 2));
    AddCheckWords(words, size.compact ? 5 : 6, 19);
    bits.clear();
    for (int word : words)
        AztecAppendBits(bits, word, 4);
    return bits;
}

// The symbol's modules from its codewords (data then checks) and mode message.
std::vector<unsigned char> PlaceSymbol(const AztecSize& size, const std::vector<int>& codewords,
                                       const std::string& modeMessage)
{
    const int w = AztecCodewordBits(size.layers);
    std::string stream;
    for (int word : codewords)
        AztecAppendBits(stream, word, w);
    std::reverse(stream.begin(), stream.end()); // the innermost layer takes the last bits

    std::vector<int> fullMap;
    if (!size.compact)
        AztecBuildMap(fullMap, size.layers);
    const std::vector<int>& map = size.compact ? AztecCompactMap() : fullMap;
    const int mapSize = size.compact ? AztecCompactMapSize : AztecFullRangeMapSize;
    const int modeStart = size.compact ? AztecCompactModeBit : AztecFullRangeModeBit;
    const int width = size.Width();
    const int margin = (mapSize - width) / 2;

    std::vector<unsigned char> modules(static_cast<size_t>(width * width), 0);
    for (int r = 0; r < width; ++r)
        for (int c = 0; c < width; ++c) {
            const int v = map[(r + margin) * mapSize + c + margin];
            bool dark = v == 1;
            if (v >= modeStart + 2)
                dark = modeMessage[v - 2 - modeStart] == '1';
            else if (v >= 2 && v - 2 < static_cast<int>(stream.size()))
                dark = stream[v - 2] == '1';
            modules[r * width + c] = dark ? 1 : 0;
        }
    return modules;
}

} // namespace

std::vector<int> AztecStuffAndPad(const std::string& stream, int w)
{
    std::vector<int> codewords;
    const int allOnes = (1 << w) - 1;
    int word = 0;
    int bits = 0;
    auto add = [&](int bit) {
        word = word << 1 | bit;
        if (++bits == w - 1 && (word == 0 || word == allOnes >> 1)) {
            word = word << 1 | (word == 0 ? 1 : 0);
            ++bits;
        }
        if (bits == w) {
            codewords.push_back(word);
            word = bits = 0;
        }
    };
    for (char bit : stream)
        add(bit == '1' ? 1 : 0);
    if (bits > 0) {
        word = (word << (w - bits)) | ((1 << (w - bits)) - 1);
        codewords.push_back(word == allOnes ? allOnes - 1 : word);
    }
    return codewords;
}

int AztecEncode(CBarcode& barcode, wxString data, int length)
{
    std::string bytes;
    int result = SymbolDataToUtf8(barcode, data, length, bytes);
    if (result != SYMBOL_OK)
        return result;

    const bool gs1 = (barcode.m_inputMode & 7) == INPUT_MODE_GS1;
    const bool readerInit = (barcode.m_outputOptions & ReaderInitialisation) != 0;
    if (gs1 && readerInit)
        return Fail(barcode, "501: Cannot encode in GS1 and Reader Initialization mode at the same time",
                    SYMBOL_INVALID_OPTION);
    std::string stream;
    if (barcode.m_structAppCount != 0 && (result = StructuredAppend(barcode, stream)) != SYMBOL_OK)
        return result;
    if (barcode.m_eci < 0 || barcode.m_eci > MaxEci)
        return Fail(barcode, "ECI number out of range (0-999999)", SYMBOL_INVALID_OPTION);
    if (bytes.empty())
        return RefuseEmptyData(barcode);
    if (AztecProcessText(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                         stream, gs1, barcode.m_eci) != 0)
        return Fail(barcode, "502: Input too long or too many extended ASCII characters", SYMBOL_TOO_LONG);

    if (barcode.m_option1 < 1 || barcode.m_option1 > AztecEccLevels) {
        barcode.m_option1 = DefaultLevel;
        barcode.m_errorText = "503: Invalid error correction level - using default instead";
        result = SYMBOL_WARNING;
    }
    const int level = barcode.m_option1;

    AztecSize size{};
    std::vector<int> codewords;
    if (barcode.m_option2 == 0) {
        const int streamBits = static_cast<int>(stream.size());
        for (int added = 0;;) {
            if (!SmallestSize(streamBits + added, level, readerInit, size)) {
                // Data that a larger symbol would hold are too long for reader initialisation alone.
                AztecSize larger{};
                if (readerInit && SmallestSize(streamBits + added, level, false, larger))
                    return Fail(barcode, "506: Data too long for reader initialisation symbol",
                                SYMBOL_TOO_LONG);
                return Fail(barcode, "504: Input too long (too many bits for selected ECC)", SYMBOL_TOO_LONG);
            }
            const int w = AztecCodewordBits(size.layers);
            codewords = AztecStuffAndPad(stream, w);
            const int padded = static_cast<int>(codewords.size()) * w;
            if (padded <= size.Capacity(level, readerInit))
                break;
            // Stuffing made the stream longer than the size holds: ask for room for it and choose again.
            added = std::max(added + 1, padded - streamBits - (w - 1));
        }
    } else {
        if (barcode.m_option2 < 0 || barcode.m_option2 > LargestSizeOption)
            return Fail(barcode, "510: Invalid Aztec Code size", SYMBOL_INVALID_OPTION);
        if (readerInit && barcode.m_option2 >= 2 && barcode.m_option2 <= 4)
            barcode.m_option2 = 5; // compact symbols of more than 1 layer cannot initialise a reader
        const int option = barcode.m_option2;
        size = option <= AztecCompactSizes ? AztecSize{true, option}
                                           : AztecSize{false, option - AztecCompactSizes};
        codewords = AztecStuffAndPad(stream, AztecCodewordBits(size.layers));
        const int room = std::min(size.Codewords() - 3, size.MaxDataCodewords(readerInit));
        if (static_cast<int>(codewords.size()) > room)
            return Fail(barcode, "505: Data too long for specified Aztec Code symbol size", SYMBOL_TOO_LONG);
    }
    if (readerInit && size.layers > ReaderInitialisationLayers)
        return Fail(barcode, "506: Data too long for reader initialisation symbol", SYMBOL_TOO_LONG);

    const int dataCodewords = static_cast<int>(codewords.size());
    const int w = AztecCodewordBits(size.layers);
    AddCheckWords(codewords, size.Codewords() - dataCodewords, FieldPolynomial(w));
    const std::string modeMessage = ModeMessage(size, dataCodewords, readerInit);
    StoreSymbol(barcode, PlaceSymbol(size, codewords, modeMessage), size.Width(), size.Width());
    return result;
}
