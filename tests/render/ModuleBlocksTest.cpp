// Dark modules gathered into blocks, and the kept build that spares a drawing the same build twice.

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "render/ModuleBlocks.h"

namespace
{

std::unique_ptr<CBarcode> DrawnSymbol(int symbology, const wxString& data, int option1 = 0, int option2 = 0)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), symbology, data);
    barcode->m_option1 = option1;
    barcode->m_option2 = option2;
    TestCanvas canvas(8, 8);
    barcode->DrawForOutput(canvas.Context(), 0, 0);
    return barcode;
}

std::vector<unsigned char> MatrixOf(const CBarcode& barcode)
{
    std::vector<unsigned char> modules;
    for (int row = 0; row < barcode.m_rows; ++row)
        modules.insert(modules.end(), barcode.m_moduleMatrix[row],
                       barcode.m_moduleMatrix[row] + barcode.m_columns);
    return modules;
}

// Draws the barcode again through the output back end.
void Redraw(CBarcode& barcode)
{
    TestCanvas canvas(8, 8);
    barcode.DrawForOutput(canvas.Context(), 0, 0);
}

} // namespace

TEST(ModuleBlocksTest, BlocksCoverEveryDarkModuleOnceAndJoinRunsAndRows)
{
    auto crafted = std::make_unique<CBarcode>();
    // A 2 x 3 dark square, a run that changes its width one row down, and a lone module.
    const char* rows[] = {"0111001", "0111000", "0000110", "1001110"};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c)
            crafted->m_moduleMatrix[r][c] = rows[r][c] == '1';
    const std::vector<ModuleBlock> blocks = DarkModuleBlocks(crafted->m_moduleMatrix, 4, 7);
    EXPECT_EQ(blocks.size(), 5u);
    EXPECT_NE(std::find_if(blocks.begin(), blocks.end(),
                           [](const ModuleBlock& b) {
                               return b.column == 1 && b.row == 0 && b.columns == 3 && b.rows == 2;
                           }),
              blocks.end());

    for (int symbology : {SYMBOLOGY_QR_CODE, SYMBOLOGY_DATA_MATRIX, SYMBOLOGY_AZTEC}) {
        auto barcode = DrawnSymbol(symbology, wxT("https://example.org/item/000042?lot=7734-B"));
        std::vector<int> covered(static_cast<size_t>(barcode->m_rows * barcode->m_columns), 0);
        int dark = 0;
        const std::vector<ModuleBlock> symbolBlocks =
            DarkModuleBlocks(barcode->m_moduleMatrix, barcode->m_rows, barcode->m_columns);
        for (const ModuleBlock& b : symbolBlocks)
            for (int r = b.row; r < b.row + b.rows; ++r)
                for (int c = b.column; c < b.column + b.columns; ++c)
                    ++covered[static_cast<size_t>(r * barcode->m_columns + c)];
        for (int r = 0; r < barcode->m_rows; ++r)
            for (int c = 0; c < barcode->m_columns; ++c) {
                const bool isDark = barcode->m_moduleMatrix[r][c] == 1;
                dark += isDark;
                EXPECT_EQ(covered[static_cast<size_t>(r * barcode->m_columns + c)], isDark ? 1 : 0)
                    << symbology << " at " << r << ", " << c;
            }
        EXPECT_LT(2 * symbolBlocks.size(), static_cast<size_t>(dark)) << symbology;
    }
}

// A drawing with the same data and options gives the record a fresh build gives, even when the record
// was changed in between; another record's data, or another option, builds anew.
TEST(ModuleBlocksTest, KeptBuildGivesWhatAFreshBuildGives)
{
    auto barcode = DrawnSymbol(SYMBOLOGY_QR_CODE, wxT("QS-000001"));
    const std::vector<unsigned char> first = MatrixOf(*barcode);
    std::memset(barcode->m_moduleMatrix, 0, sizeof barcode->m_moduleMatrix);
    barcode->m_rows = barcode->m_columns = 3;
    Redraw(*barcode);
    EXPECT_EQ(MatrixOf(*barcode), first);

    // Data-bound drawing: the data changes from record to record and back.
    for (const wxString& data : {wxString(wxT("QS-000002")), wxString(wxT("QS-000001")),
                                 wxString(wxT("QS-000002 with more data than before"))}) {
        barcode->m_data = data;
        Redraw(*barcode);
        EXPECT_EQ(MatrixOf(*barcode), MatrixOf(*DrawnSymbol(SYMBOLOGY_QR_CODE, data))) << data;
    }
    barcode->m_option1 = 4; // level H
    Redraw(*barcode);
    EXPECT_EQ(MatrixOf(*barcode), MatrixOf(*DrawnSymbol(SYMBOLOGY_QR_CODE, barcode->m_data, 4)));
    barcode->m_symbology = SYMBOLOGY_DATA_MATRIX;
    Redraw(*barcode);
    EXPECT_EQ(MatrixOf(*barcode), MatrixOf(*DrawnSymbol(SYMBOLOGY_DATA_MATRIX, barcode->m_data, 4)));
}

// The builder's warning is reported again at every drawing of the kept build.
TEST(ModuleBlocksTest, KeptBuildReportsItsWarningAgain)
{
    int warnings = 0;
    InstallStatusLine([&warnings](const wxString& text) {
        warnings += text == wxT("Data does not fit in selected symbol size");
    });
    auto barcode = DrawnSymbol(SYMBOLOGY_DATA_MATRIX, wxT("0109506000134352172612311012345678"), 0, 1);
    barcode->m_errorText.clear();
    Redraw(*barcode);
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(barcode->m_errorText, wxT("Data does not fit in selected symbol size"));
    InstallStatusLine(nullptr);
}
