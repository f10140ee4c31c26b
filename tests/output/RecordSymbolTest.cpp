// Each record of a data-bound run gets a symbol built from its own data: what a builder chose for one
// record (a size, a level, a replaced option) does not carry over to the next.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "data/bound/CBarcodeWithDataSource.h"
#include "data/stores/CStringMemoryPool.h"
#include "objects/ViewState.h"
#include "support/BarcodeImage.h"
#include "support/LayoutSettingsGuard.h"
#include "support/Scan.h"

namespace
{

struct RecordCase {
    int symbology;
    ZXing::BarcodeFormat format;
    int option1; // as the user set it; 99 is out of range where the builder replaces it
};

TEST(RecordSymbolTest, ALongRecordAfterAShortOneIsBuiltFromItsOwnData)
{
    LayoutSettingsGuard guard;
    const std::string shortText = "A1";
    const std::string longText(180, 'x');
    const RecordCase cases[] = {
        {SYMBOLOGY_QR_CODE, ZXing::BarcodeFormat::QRCode, 0},
        {SYMBOLOGY_DATA_MATRIX, ZXing::BarcodeFormat::DataMatrix, 0},
        {SYMBOLOGY_AZTEC, ZXing::BarcodeFormat::Aztec, 0},
        {SYMBOLOGY_AZTEC, ZXing::BarcodeFormat::Aztec, 99},
        {SYMBOLOGY_PDF417, ZXing::BarcodeFormat::PDF417, -1},
        {SYMBOLOGY_PDF417, ZXing::BarcodeFormat::PDF417, 99},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE("symbology " + std::to_string(c.symbology) + ", option " + std::to_string(c.option1));
        auto store = std::make_unique<CStringMemoryPool>(1024, 2);
        store->Append(shortText.data(), shortText.size());
        store->Append(longText.data(), longText.size());
        DataBoundStores stores;
        stores.push_back(std::move(store));
        CBarcodeWithDataSource barcode(LabelPoint(0.2, 0.2), std::move(stores));
        barcode.m_formula = wxT("[v]");
        barcode.m_symbology = c.symbology;
        barcode.m_option1 = c.option1;
        barcode.m_width = 3;
        barcode.m_height = 3;
        const int option2 = barcode.m_option2, option3 = barcode.m_option3;

        dPrintPixelsPerUnit = 300;
        wxBitmap scratch(1200, 1200, 24);
        {
            wxMemoryDC dc(scratch);
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            barcode.DrawRecordForOutput(gc.get(), 0, 0, 0);
        }
        EXPECT_EQ(barcode.m_option1, c.option1);
        EXPECT_EQ(barcode.m_option2, option2);
        EXPECT_EQ(barcode.m_option3, option3);

        barcode.SetRecordData(1);
        const ScanResult scan = Decode(GreyFromImage(DrawBarcodeImage(barcode, 300, 0.2)), c.format);
        EXPECT_EQ(scan.text, longText);
        EXPECT_TRUE(barcode.m_buildFailure.empty()) << barcode.m_buildFailure;
    }
}

} // namespace
