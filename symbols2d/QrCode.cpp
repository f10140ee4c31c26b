#include "symbols2d/QrCode.h"

#include <algorithm>
#include <string>
#include <vector>

#include "objects/CBarcode.h"
#include "objects/GS1Verifier.h"
#include "symbols2d/QrCodeGrid.h"
#include "symbols2d/QrCodeModes.h"
#include "symbols2d/QrCodeTables.h"
#include "symbols2d/ReedSolomon.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

const char TooLongMessage[] = "Data too long for selected ECC level";
const char InvalidDataMessage[] = "Invalid input data";

QrLevel LevelOfOption(int option)
{
    switch (option) {
    case 2:
        return QR_LEVEL_M;
    case 3:
        return QR_LEVEL_Q;
    case 4:
        return QR_LEVEL_H;
    default:
        return QR_LEVEL_L;
    }
}

// The two bits the format information gives a level: M 0, L 1, H 2, Q 3.
int LevelIndicator(QrLevel level)
{
    static const int Indicators[4] = {1, 0, 3, 2};
    return Indicators[level];
}

// Data capacity in bits of a version (1 to 40) at a level.
int CapacityBits(int version, QrLevel level)
{
    return 8 * QrDataCodewords[version - 1][level];
}

int ShiftJisCode(int codePoint)
{
    const QrShiftJisPair* end = QrShiftJisTable + QrShiftJisCount;
    const QrShiftJisPair* found =
        std::lower_bound(QrShiftJisTable, end, codePoint,
                         [](const QrShiftJisPair& pair, int key) { return pair.codePoint < key; });
    return found != end && found->codePoint == codePoint ? found->shiftJis : -1;
}

// Fills segments.values from the UTF-8 bytes by the input mode; returns a SymbolResult or a GS1 code.
int QrCodeValues(CBarcode& barcode, const std::string& utf8, QrSegments& segments)
{
    std::vector<int>& values = segments.values;
    if (barcode.m_inputMode == INPUT_MODE_BYTES) {
        values.assign(utf8.begin(), utf8.end());
        for (int& value : values)
            value &= 0xFF;
        return SYMBOL_OK;
    }

    if (barcode.m_inputMode == INPUT_MODE_GS1) {
        wxString reduced;
        const int verified =
            VerifyGS1(wxString::FromUTF8(utf8.data(), utf8.size()), reduced, barcode.m_errorText);
        if (verified != 0)
            return verified;
        segments.gs1 = true;
        for (const wxUniChar unit : reduced) {
            // GS1 data is written in the numeric, alphanumeric and byte modes only: no Kanji.
            if (unit.GetValue() > 255) {
                barcode.m_errorText = InvalidDataMessage;
                return SYMBOL_INVALID_DATA;
            }
            values.push_back(static_cast<int>(unit.GetValue()));
        }
        return SYMBOL_OK;
    }

    int length = static_cast<int>(utf8.size());
    values.assign(utf8.size(), 0);
    const int decoded =
        Utf8ToCodePoints(barcode, reinterpret_cast<const unsigned char*>(utf8.data()), values.data(), length);
    if (decoded != SYMBOL_OK)
        return decoded;
    values.resize(length);
    for (int& value : values) {
        if (value < 256)
            continue;
        value = ShiftJisCode(value);
        if (value < 0) {
            barcode.m_errorText = InvalidDataMessage;
            return SYMBOL_INVALID_DATA;
        }
    }
    return SYMBOL_OK;
}

// Chooses the version for the data at `level`: the smallest that holds the estimate, lowered while
// an exact length with merged modes still fits, then raised to the chosen version option. Returns
// 0 when even version 40 is too small. `estimate` ends as the bit length the version was chosen by.
int QrChooseVersion(QrSegments& segments, QrLevel level, int versionOption, int& estimate)
{
    if (estimate > CapacityBits(40, level))
        return 0;
    int version = 1;
    while (CapacityBits(version, level) < estimate)
        ++version;

    while (version > 1) {
        const bool classChanges = QrTribus(version - 1, 1, 2, 3) != QrTribus(version, 1, 2, 3);
        if (classChanges)
            estimate = QrBinaryLength(segments, version - 1);
        if (CapacityBits(version - 1, level) >= estimate) {
            --version;
            continue;
        }
        if (classChanges)
            estimate = QrBinaryLength(segments, version);
        break;
    }

    if (versionOption >= 1 && versionOption <= 40 && versionOption > version) {
        version = versionOption;
        estimate = QrBinaryLength(segments, version);
    }

    // The stream is written from the letters as the merging left them, which can be longer than the
    // length the version was chosen by: it must fit, or take a larger version.
    int exact = QrStreamLength(segments, version);
    while (exact > CapacityBits(version, level)) {
        if (++version > 40)
            return 0;
        exact = QrStreamLength(segments, version);
    }
    estimate = std::max(estimate, exact);
    return version;
}

// The highest level of M, Q and H whose capacity in the version holds the data, else `level`.
QrLevel QrRaiseLevel(int version, QrLevel level, int bits)
{
    for (QrLevel higher : {QR_LEVEL_M, QR_LEVEL_Q, QR_LEVEL_H}) {
        if (bits > CapacityBits(version, higher))
            break;
        level = std::max(level, higher);
    }
    return level;
}

// Splits the data codewords into blocks (the shorter ones first), adds each block's check codewords
// and interleaves data, then checks, codeword by codeword across the blocks.
std::vector<unsigned char> QrAddEcc(const std::vector<unsigned char>& data, int version, int blockCount)
{
    const int total = QrTotalCodewords[version - 1];
    const int dataCount = static_cast<int>(data.size());
    const int checkCount = (total - dataCount) / blockCount;
    const int shortLength = dataCount / blockCount;
    const int shortBlocks = blockCount - dataCount % blockCount;

    ReedSolomon coder;
    coder.InitGaloisField(285);
    coder.InitCode(checkCount, 0);

    std::vector<int> blockStart(blockCount + 1, 0);
    for (int b = 0; b < blockCount; ++b)
        blockStart[b + 1] = blockStart[b] + shortLength + (b < shortBlocks ? 0 : 1);
    std::vector<unsigned char> checks(static_cast<size_t>(blockCount) * checkCount);
    for (int b = 0; b < blockCount; ++b)
        coder.Encode(blockStart[b + 1] - blockStart[b], &data[blockStart[b]],
                     &checks[static_cast<size_t>(b) * checkCount]);

    std::vector<unsigned char> sequence;
    sequence.reserve(total);
    for (int k = 0; k <= shortLength; ++k)
        for (int b = 0; b < blockCount; ++b)
            if (blockStart[b] + k < blockStart[b + 1])
                sequence.push_back(data[blockStart[b] + k]);
    // The coder leaves the first check codeword at the end of its register.
    for (int k = checkCount - 1; k >= 0; --k)
        for (int b = 0; b < blockCount; ++b)
            sequence.push_back(checks[static_cast<size_t>(b) * checkCount + k]);
    return sequence;
}

} // namespace

int EncodeQrCode(CBarcode& barcode, wxString data, int length)
{
    std::string utf8;
    int result = SymbolDataToUtf8(barcode, data, length, utf8);
    if (result != SYMBOL_OK)
        return result;

    QrSegments segments;
    result = QrCodeValues(barcode, utf8, segments);
    if (result != SYMBOL_OK)
        return result;
    QrDefineModes(segments);

    QrLevel level = LevelOfOption(barcode.m_option1);
    int bits = QrEstimateLength(segments);
    const int version = QrChooseVersion(segments, level, barcode.m_option2, bits);
    if (version == 0) {
        barcode.m_errorText = TooLongMessage;
        return SYMBOL_TOO_LONG;
    }
    level = QrRaiseLevel(version, level, bits);

    const int dataCodewords = QrDataCodewords[version - 1][level];
    const std::vector<unsigned char> stream = QrBuildBitStream(segments, version, dataCodewords);
    const std::vector<unsigned char> codewords = QrAddEcc(stream, version, QrBlockCount[version - 1][level]);

    QrGrid grid(version);
    QrSetupGrid(grid, version);
    QrPlaceCodewords(grid, codewords);
    QrAddVersionInfo(grid, version);
    const int mask = QrApplyBestMask(grid, LevelIndicator(level));
    QrAddFormatInfo(grid, LevelIndicator(level), mask);

    for (unsigned char& cell : grid.cells)
        cell &= QrDark;
    StoreSymbol(barcode, grid.cells, grid.size, grid.size);
    return SYMBOL_OK;
}
