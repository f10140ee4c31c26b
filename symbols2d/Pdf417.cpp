#include "symbols2d/Pdf417.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "objects/CBarcode.h"
#include "symbols2d/Pdf417Patterns.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

constexpr int ReaderInitialisationCodeword = 921;
constexpr int PadCodeword = 900;
constexpr int CodewordModules = 17;
constexpr unsigned int StartPattern = 0x1FEA8; // 8 1 1 1 1 1 1 3
constexpr unsigned int StopPattern = 0x3FA29;  // 7 1 1 3 1 1 1 2 1, 18 modules
constexpr int StopModules = 18;

// The security level the automatic choice gives for n data codewords.
int AutomaticLevel(int n)
{
    return n <= 40 ? 2 : n <= 160 ? 3 : n <= 320 ? 4 : n <= 863 ? 5 : 6;
}

// Rows of a symbol of `codewords` (length descriptor, data and checks) in `columns` columns: at
// least 3, padding filling the last row.
int RowsFor(int codewords, int columns)
{
    return std::max(Pdf417MinRows, (codewords + columns - 1) / columns);
}

// Whether the columns take the codewords in 90 rows or fewer with no more than 928 codewords in all,
// padding included: readers refuse a longer symbol.
bool Fits(int codewords, int columns)
{
    const int rows = RowsFor(codewords, columns);
    return rows <= Pdf417MaxRows && rows * columns <= Pdf417MaxCodewords;
}

// The automatic column count: about three rows per column, or the nearest count that fits.
int AutomaticColumns(int codewords)
{
    const int square = static_cast<int>(0.5 + std::sqrt((codewords - 1) / 3.0));
    for (int step = 0; step < Pdf417MaxColumns; ++step)
        for (int columns : {square + step, square - step})
            if (columns >= 1 && columns <= Pdf417MaxColumns && Fits(codewords, columns))
                return columns;
    return std::max(square, 1);
}

// The modules of one row, 1 dark: start, left indicator, the codewords, right indicator, stop.
std::vector<unsigned char> RowModules(const int* codewords, int columns, int cluster, int left, int right)
{
    std::vector<unsigned char> modules;
    auto put = [&modules](unsigned int pattern, int width) {
        for (int bit = width - 1; bit >= 0; --bit)
            modules.push_back((pattern >> bit) & 1);
    };
    const unsigned int* patterns = Pdf417Patterns[cluster / 3];
    put(StartPattern, CodewordModules);
    put(patterns[left], CodewordModules);
    for (int i = 0; i < columns; ++i)
        put(patterns[codewords[i]], CodewordModules);
    put(patterns[right], CodewordModules);
    put(StopPattern, StopModules);
    return modules;
}

// The matrix text: a line of hexadecimal digits per four rows (8 for the top row of the four), 'Z' after
// each line.
void WriteRowsText(CBarcode& barcode, const std::vector<std::vector<unsigned char>>& rows)
{
    static const char HexDigits[] = "0123456789ABCDEF";
    const int width = static_cast<int>(rows[0].size());
    const int count = static_cast<int>(rows.size());
    char* out = barcode.m_matrixText;
    for (int top = 0; top < count; top += 4) {
        for (int c = 0; c < width; ++c) {
            int digit = 0;
            for (int k = 0; k < 4 && top + k < count; ++k)
                digit |= rows[top + k][c] << (3 - k);
            *out++ = HexDigits[digit];
        }
        *out++ = 'Z';
    }
    *out = '\0';
}

// Writes the finished rows into the barcode: seven modules a byte, lowest bit first, and the text.
void StoreRows(CBarcode& barcode, const std::vector<std::vector<unsigned char>>& rows)
{
    const int width = static_cast<int>(rows[0].size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < width; ++c)
            if (rows[r][c] != 0)
                barcode.m_moduleMatrix[r][c / 7] |= 1 << (c % 7);
    barcode.m_rows = static_cast<int>(rows.size());
    barcode.m_columns = width;
    WriteRowsText(barcode, rows);
}

} // namespace

// Characters of the longest text picture: at most 928 codewords and 90 rows in any column count.
constexpr int LongestMatrixText()
{
    int longest = 0;
    for (int columns = 1; columns <= Pdf417MaxColumns; ++columns) {
        const int rows = std::min(Pdf417MaxRows, (Pdf417MaxCodewords + columns) / columns);
        const int lineLength = CodewordModules * (columns + 4) + 1 + 1;
        longest = std::max(longest, (rows + 3) / 4 * lineLength);
    }
    return longest;
}
static_assert(LongestMatrixText() < MatrixTextSize, "the matrix text holds every symbol");

int Pdf417Context::Encode(CBarcode& barcode, const wxString& data, int length)
{
    int result = SYMBOL_OK;
    if (barcode.m_option1 < Pdf417AutomaticLevel || barcode.m_option1 > Pdf417MaxLevel) {
        barcode.m_errorText = "Invalid security level";
        barcode.m_option1 = Pdf417AutomaticLevel;
        result = SYMBOL_WARNING;
    }
    if (barcode.m_option2 < 0 || barcode.m_option2 > Pdf417MaxColumns) {
        barcode.m_errorText = "invalid column number";
        barcode.m_option2 = 0;
        result = SYMBOL_WARNING;
    }
    std::string utf8;
    if (SymbolDataToUtf8(barcode, data, length, utf8) != SYMBOL_OK)
        return SYMBOL_TOO_LONG;
    // Without data the symbol would hold only the padding codeword 924, which readers reject.
    if (utf8.empty())
        return RefuseEmptyData(barcode);
    switch (BuildSymbol(barcode, reinterpret_cast<const unsigned char*>(utf8.data()),
                        static_cast<int>(utf8.size()))) {
    case PDF417_TOO_MANY_CODEWORDS:
        barcode.m_errorText = "Data too long";
        return SYMBOL_TOO_LONG;
    case PDF417_FIXED_COLUMNS_DO_NOT_FIT:
        barcode.m_errorText = "invalid fixed column";
        return SYMBOL_TOO_LONG;
    default:
        return result;
    }
}

std::vector<int> Pdf417Context::Compact(const unsigned char* bytes, int count, bool readerInitialisation)
{
    Pdf417SplitBlocks(*this, bytes, count);
    Pdf417Smooth(*this);
    Pdf417Regroup(*this);
    Pdf417SmoothText(*this);
    Pdf417Regroup(*this);

    std::vector<int> codewords;
    if (readerInitialisation)
        codewords.push_back(ReaderInitialisationCodeword);
    int first = 0;
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const Pdf417Block& block = m_blocks[b];
        if (block.mode == PDF417_TEXT)
            Pdf417TextProcess(codewords, bytes, first, block.length);
        else if (block.mode == PDF417_NUMERIC)
            Pdf417NumericProcess(codewords, bytes, first, block.length);
        else
            Pdf417ByteProcess(codewords, bytes, first, block.length,
                              b == 0 || m_blocks[b - 1].mode == PDF417_TEXT);
        first += block.length;
    }
    return codewords;
}

int Pdf417Context::BuildSymbol(CBarcode& barcode, const unsigned char* bytes, int count)
{
    std::vector<int> codewords = Compact(bytes, count, (barcode.m_outputOptions & ReaderInitialisation) != 0);
    const int n = static_cast<int>(codewords.size());
    // The options are only read: an automatic level or column count is chosen for these data alone, so
    // the same data always give the same symbol, whatever the barcode showed before.
    const int level = barcode.m_option1 < 0 ? AutomaticLevel(n) : barcode.m_option1;
    const int k = 1 << (level + 1);

    const int total = n + k + 1; // with the length descriptor
    int columns = std::min(barcode.m_option2, Pdf417MaxColumns);
    if (columns < 1)
        columns = AutomaticColumns(total);
    else if (RowsFor(total, columns) > Pdf417MaxRows && columns < Pdf417MaxColumns)
        ++columns;
    if (total > Pdf417MaxCodewords)
        return PDF417_TOO_MANY_CODEWORDS;
    if (!Fits(total, columns))
        return PDF417_FIXED_COLUMNS_DO_NOT_FIT;
    const int rowCount = RowsFor(total, columns);

    // Length descriptor, data and padding fill every place of the rows but the check codewords.
    const int dataCount = rowCount * columns - k;
    codewords.resize(dataCount - 1, PadCodeword);
    codewords.insert(codewords.begin(), dataCount);
    const std::vector<int> checks = Pdf417ErrorCorrection(codewords, level);
    codewords.insert(codewords.end(), checks.begin(), checks.end());

    std::vector<std::vector<unsigned char>> rows;
    const int c1 = (rowCount - 1) / 3;
    const int c2 = 3 * level + (rowCount - 1) % 3;
    const int c3 = columns - 1;
    for (int i = 0; i < rowCount; ++i) {
        const int cluster = 3 * (i % 3);
        const int base = 30 * (i / 3);
        const int left = base + (cluster == 0 ? c1 : cluster == 3 ? c2 : c3);
        const int right = base + (cluster == 0 ? c3 : cluster == 3 ? c1 : c2);
        rows.push_back(RowModules(&codewords[i * columns], columns, cluster, left, right));
    }
    StoreRows(barcode, rows);
    barcode.m_chosenLevel = level;
    barcode.m_chosenDataColumns = columns;
    return PDF417_BUILT;
}
