#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "objects/CBarcode.h"
#include "support/Scan.h"
#include "symbols2d/DataMatrix.h"
#include "symbols2d/Pdf417.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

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
    const wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    EXPECT_EQ(text.empty(), utf8.empty()) << "not UTF-8";
    Pdf417Context context;
    build.result = context.Encode(barcode, text, static_cast<int>(utf8.size()));
    return build;
}

// The symbol's modules, each row four modules high as the draw functions paint it.
std::vector<std::vector<uint8_t>> Modules(const CBarcode& barcode)
{
    std::vector<std::vector<uint8_t>> modules;
    for (int r = 0; r < barcode.m_rows; ++r) {
        std::vector<uint8_t> row(barcode.m_columns);
        for (int c = 0; c < barcode.m_columns; ++c)
            row[c] = (barcode.m_moduleMatrix[r][c / 7] >> (c % 7)) & 1;
        modules.insert(modules.end(), 4, row);
    }
    return modules;
}

ScanResult Scan(const CBarcode& barcode)
{
    return Decode(RasteriseMatrix(Modules(barcode), 2, 4), ZXing::BarcodeFormat::PDF417, false);
}

std::string ScannedBytes(const CBarcode& barcode)
{
    const ScanResult scan = Scan(barcode);
    EXPECT_TRUE(scan.ok);
    return std::string(scan.bytes.begin(), scan.bytes.end());
}

// Codewords of one text, byte or numeric block.
std::vector<int> Compact(void (*process)(std::vector<int>&, const unsigned char*, int, int),
                         const std::string& bytes)
{
    std::vector<int> codewords;
    process(codewords, reinterpret_cast<const unsigned char*>(bytes.data()), 0,
            static_cast<int>(bytes.size()));
    return codewords;
}

} // namespace

TEST(Pdf417Experiment, Probe)
{
    for (std::string data : {std::string("12345678\x01", 9),
                             std::string("\x01"
                                         "ABC",
                                         4),
                             std::string("HELLO")}) {
        Build b = BuildSymbol(data);
        EXPECT_EQ(b.result, 0);
        EXPECT_EQ(ScannedBytes(*b.barcode), data);
    }
    Build r = BuildSymbol("HELLO", -1, 0, ReaderInitialisation);
    const ScanResult s = Scan(*r.barcode);
    EXPECT_TRUE(s.ok) << "reader init";
}
TEST(Pdf417Experiment, Largest)
{
    for (int level : {0, 3, 8}) {
        const int n = 927 - (2 << level);
        for (int columns : {0, 16, 29}) {
            Build b = BuildSymbol(std::string(2 * (n - 1), 'A'), level, columns);
            EXPECT_EQ(b.result, 0);
            std::cout << level << " c=" << b.barcode->m_option2 << " rows " << b.barcode->m_rows << " total "
                      << b.barcode->m_rows * b.barcode->m_option2 << "\n";
            EXPECT_EQ(ScannedBytes(*b.barcode), std::string(2 * (n - 1), 'A'));
            Build c = BuildSymbol(std::string(2 * (n - 1) + 1, 'A'), level, columns);
            EXPECT_EQ(c.result, 5);
        }
    }
}
