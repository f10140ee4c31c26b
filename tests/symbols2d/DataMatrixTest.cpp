#include <gtest/gtest.h>

#include <memory>
#include <random>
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

// Builds `bytes` (UTF-8) with the given options, the way the draw function calls the builder.
Build BuildSymbol(const std::string& bytes, int size = 0, int shape = AnyShape,
                  int inputMode = INPUT_MODE_BYTES, int outputOptions = 0)
{
    Build build;
    CBarcode& barcode = *build.barcode;
    barcode.m_option2 = size;
    barcode.m_option3 = shape;
    barcode.m_inputMode = inputMode;
    barcode.m_outputOptions = outputOptions;
    // Bytes that are not UTF-8 go in as Latin-1 characters, each a two-byte sequence.
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    build.result = EncodeDataMatrix(barcode, text, static_cast<int>(text.utf8_str().length()));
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

TEST(DataMatrixTest, Smoke)
{
    for (const char* text :
         {"123456", "Hello, World!", "ABCDEFGHIJKLMNOP", "hello world this is text", "ABC*123>XYZ*ABC>"}) {
        Build b = BuildSymbol(text);
        ASSERT_EQ(b.result, SYMBOL_OK) << text;
        EXPECT_EQ(ScannedBytes(*b.barcode), text) << b.barcode->m_rows << "x" << b.barcode->m_columns;
    }
}
