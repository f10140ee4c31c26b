/*
 * Builds a Data Matrix symbol: the text becomes UTF-8 bytes, gets an optional leading FNC1,
 * reader-programming or Macro codeword, and is then turned into data codewords by
 * DataMatrixEncodeData. The count of codewords needed picks a size, either the requested one or
 * the first automatic one that holds them. The encoding is then finished against the space left,
 * padded to the size's capacity, extended with Reed-Solomon checks and placed into the module
 * grid. The order matters: finishing needs the chosen size, padding needs the finished codewords,
 * and DataMatrixAddEcc expects exactly the data capacity.
 */
#include "symbols2d/DataMatrix.h"

#include <algorithm>
#include <string>

#include "objects/CBarcode.h"
#include "objects/GS1Verifier.h"
#include "symbols2d/DataMatrixEncode.h"
#include "symbols2d/DataMatrixPlacement.h"
#include "symbols2d/DataMatrixTables.h"
#include "symbols2d/ReedSolomon.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

constexpr unsigned char ReaderProgramming = 234;
constexpr unsigned char Macro05 = 236;
constexpr unsigned char Macro06 = 237;
constexpr unsigned char Pad = 129;

const char* const TooLongMessage = "Data too long to fit in symbol";

// Any shape value other than the two named ones accepts every size.
bool ShapeAllows(const DataMatrixSize& size, int shape)
{
    if (shape == DATAMATRIX_SQUARE)
        return size.rows == size.columns;
    if (shape == DATAMATRIX_RECTANGULAR)
        return size.extension;
    return true;
}

// 24 x 32, 26 x 32 and 24 x 36: built on request only, since common readers do not know them.
bool UnreadBySomeReaders(const DataMatrixSize& size)
{
    return (size.rows == 24 && size.columns == 32) || (size.rows == 26 && size.columns == 32) ||
           (size.rows == 24 && size.columns == 36);
}

// Linear search of the size table by option number; an option that matches no entry gives null,
// which leads to the automatic choice.
const DataMatrixSize* FixedSize(int option)
{
    for (const DataMatrixSize& size : DataMatrixSizes)
        if (size.option == option)
            return &size;
    return nullptr;
}

// A text between the Macro 05 or 06 header "[)>" RS "05" GS and the trailer RS EOT is carried by the
// one Macro codeword; returns it (0 for none) and leaves only the text between in `data`.
unsigned char TakeMacroHeader(std::string& data)
{
    const size_t n = data.size();
    // The sixth byte is copied into the expected header so that one comparison checks both macro
    // variants; the n > 5 test keeps the index in range for short text.
    const std::string header = std::string("[)>\x1E") + '0' + (n > 5 ? data[5] : '0') + "\x1D";
    // Nine bytes is the least that holds the seven-byte header and the two-byte trailer. For "[)>"
    // RS "05" GS "ABC" RS EOT (12 bytes), the text kept is substr(7, 3), which is "ABC".
    const bool macro = n >= 9 && (data[5] == '5' || data[5] == '6') && data.compare(0, 7, header) == 0 &&
                       data.compare(n - 2, 2, "\x1E\x04") == 0;
    if (!macro)
        return 0;
    const unsigned char codeword = data[5] == '5' ? Macro05 : Macro06;
    data = data.substr(7, n - 9);
    return codeword;
}

// Pad codewords from the end of the data to the capacity (253-state randomising after the first).
void AddPadding(std::vector<unsigned char>& codewords, int capacity)
{
    // The first pad is written plainly; only the pads after it are randomised.
    if (static_cast<int>(codewords.size()) < capacity)
        codewords.push_back(Pad);
    while (static_cast<int>(codewords.size()) < capacity) {
        // Position is the 1-based place of the new codeword. Example: with one codeword and
        // capacity 3, the plain pad comes second. Position 3 then gives 129 + 447 % 253 + 1 = 324,
        // which wraps to 70.
        const int position = static_cast<int>(codewords.size()) + 1;
        int value = Pad + (149 * position) % 253 + 1;
        if (value > 254)
            value -= 254;
        codewords.push_back(static_cast<unsigned char>(value));
    }
}

} // namespace

const DataMatrixSize* DataMatrixAutomaticSize(int need, int shape)
{
    // Because the table is scanned in order, the first entry that fits and passes both filters is
    // returned.
    for (const DataMatrixSize& size : DataMatrixSizes)
        if (size.dataCodewords >= need && ShapeAllows(size, shape) && !UnreadBySomeReaders(size))
            return &size;
    return nullptr;
}

void DataMatrixAddEcc(std::vector<unsigned char>& codewords, const DataMatrixSize& size)
{
    const int data = size.dataCodewords;
    const int blocks = size.blocks;
    const int checks = size.checksPerBlock;
    const bool largest = size.rows == 144;
    // Grows the vector to data plus all checks; the data codewords must already fill exactly the
    // first size.dataCodewords places.
    codewords.resize(static_cast<size_t>(data + blocks * checks));

    ReedSolomon coder;
    coder.InitGaloisField(301);
    coder.InitCode(checks, 1);
    std::vector<unsigned char> block;
    std::vector<unsigned char> check(static_cast<size_t>(checks));
    for (int k = 0; k < blocks; ++k) {
        block.clear();
        // Block k gets codewords k, k + blocks, k + 2·blocks and so on, so the blocks interleave
        // the data.
        for (int i = k; i < data; i += blocks)
            block.push_back(codewords[i]);
        coder.Encode(static_cast<int>(block.size()), block.data(), check.data());
        // In the 144-row size, blocks 8 and up move to slots 0, 1, … and block 0 moves to slot 2.
        // Check i of a block goes to data + slot + i·blocks, taken from the coder's output in
        // reverse order.
        const int slot = largest ? (k < 8 ? k + 2 : k - 8) : k;
        for (int i = 0; i < checks; ++i)
            codewords[data + slot + i * blocks] = check[checks - 1 - i];
    }
}

std::vector<unsigned char> DataMatrixAssemble(const DataMatrixSize& size,
                                              const std::vector<unsigned char>& codewords)
{
    const int rows = size.rows;
    const int columns = size.columns;
    const int height = size.regionHeight;
    const int width = size.regionWidth;
    std::vector<unsigned char> grid(static_cast<size_t>(rows * columns), 0);
    auto module = [&](int r, int c) -> unsigned char& { return grid[r * columns + c]; };

    // Finder (solid left and bottom edges) and clock track (alternating top and right edges) of
    // every region.
    for (int top = 0; top < rows; top += height)
        for (int left = 0; left < columns; left += width) {
            for (int c = left; c < left + width; ++c) {
                module(top + height - 1, c) = 1;
                // The top row of each region is dark on even columns; the right column is dark
                // where the distance from the symbol's bottom row is even.
                if (c % 2 == 0)
                    module(top, c) = 1;
            }
            for (int r = top; r < top + height; ++r) {
                module(r, left) = 1;
                if ((rows - 1 - r) % 2 == 0)
                    module(r, left + width - 1) = 1;
            }
        }

    // Each region gives up two rows and two columns to its finder and clock track.
    const int dataRows = rows - 2 * size.regionRows;
    const int dataColumns = columns - 2 * size.regionColumns;
    std::vector<int> placement(static_cast<size_t>(dataRows * dataColumns), 0);
    DataMatrixPlacement(placement, dataRows, dataColumns);
    for (int r = 0; r < dataRows; ++r)
        for (int c = 0; c < dataColumns; ++c) {
            const int v = placement[r * dataColumns + c];
            // A placement value of 1 is a fixed dark module, and a value of 8 or more names bit v
            // % 8 of codeword v / 8 - 1. Any other value stays light.
            const bool dark = v == 1 || (v >= 8 && (codewords[v / 8 - 1] >> (v % 8)) & 1);
            if (dark)
                module(r + 1 + 2 * (r / (height - 2)), c + 1 + 2 * (c / (width - 2))) = 1;
        }
    return grid;
}

int EncodeDataMatrix(CBarcode& barcode, wxString data, int length)
{
    std::string bytes;
    int result = SymbolDataToUtf8(barcode, data, length, bytes);
    if (result != SYMBOL_OK)
        return result;
    if (bytes.empty())
        return RefuseEmptyData(barcode);

    const bool gs1 = barcode.m_inputMode == INPUT_MODE_GS1;
    DataMatrixEncoding encoding;
    // GS1 data is first reduced by the verifier and then starts with FNC1. GS1 together with
    // reader initialisation is refused before any encoding.
    if (gs1) {
        if (barcode.m_outputOptions & ReaderInitialisation) {
            barcode.m_errorText = "Cannot encode in GS1 mode and Reader Initialization at the same time";
            return SYMBOL_INVALID_OPTION;
        }
        wxString reduced;
        wxString message;
        result = VerifyGS1(wxString::FromUTF8(bytes.data(), bytes.size()), reduced, message);
        if (result != GS1_OK) {
            barcode.m_errorText = message;
            return result;
        }
        const wxScopedCharBuffer reducedUtf8 = reduced.utf8_str();
        bytes.assign(reducedUtf8.data(), reducedUtf8.length());
        encoding.codewords.push_back(DataMatrixFnc1);
    } else if (barcode.m_outputOptions & ReaderInitialisation) {
        encoding.codewords.push_back(ReaderProgramming);
    } else if (const unsigned char macro = TakeMacroHeader(bytes)) {
        encoding.codewords.push_back(macro);
    }

    if (!DataMatrixEncodeData(bytes, gs1, encoding)) {
        barcode.m_errorText = TooLongMessage;
        return SYMBOL_TOO_LONG;
    }
    // The need is the codewords so far plus the cost of finishing the pending values, but never
    // less than the minimum capacity that an EDIFACT unlatch group asked for.
    const int need =
        std::max(static_cast<int>(encoding.codewords.size()) + DataMatrixFinishCost(encoding, bytes),
                 encoding.minimumCapacity);
    const DataMatrixSize* size = FixedSize(barcode.m_option2);
    // A fixed size that is too small falls back to the automatic choice with a warning, not an
    // error.
    if (size == nullptr || size->dataCodewords < need) {
        const DataMatrixSize* automatic = DataMatrixAutomaticSize(need, barcode.m_option3);
        if (automatic == nullptr) {
            barcode.m_errorText = TooLongMessage;
            return SYMBOL_TOO_LONG;
        }
        if (size != nullptr) {
            barcode.m_errorText = "Data does not fit in selected symbol size";
            result = SYMBOL_WARNING;
        }
        size = automatic;
    }

    // The space left decides whether an unlatch codeword must be written.
    DataMatrixFinishEncoding(encoding, bytes,
                             size->dataCodewords - static_cast<int>(encoding.codewords.size()));
    AddPadding(encoding.codewords, size->dataCodewords);
    DataMatrixAddEcc(encoding.codewords, *size);
    StoreSymbol(barcode, DataMatrixAssemble(*size, encoding.codewords), size->rows, size->columns);
    return result;
}
