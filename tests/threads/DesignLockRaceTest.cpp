// The PDF export's drawing of a design of data-bound two-dimensional symbols (whose drawing measures no
// text, which would need the toolkit) on one thread while another draws the same
// design as the canvas painter does, both under the design lock. Built with ThreadSanitizer
// (tests/CMakeLists.txt), which fails the run on any race between them. No toolkit is started: the painter's
// context is cairo's over an image.

#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>

#include "app/logic/DesignDrawing.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/stores/CStringMemoryPool.h"
#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"

namespace
{

constexpr int Records = 40;

DataBoundStores StoreOfRecords(const char* prefix)
{
    auto store = std::make_unique<CStringMemoryPool>(4096, Records);
    for (int k = 0; k < Records; ++k) {
        const std::string value = prefix + std::to_string(k * 7919);
        store->Append(value.data(), value.size());
    }
    DataBoundStores stores;
    stores.push_back(std::move(store));
    return stores;
}

DesignObjects BoundDesign()
{
    DesignObjects design;
    for (const int symbology :
         {SYMBOLOGY_QR_CODE, SYMBOLOGY_DATA_MATRIX, SYMBOLOGY_PDF417, SYMBOLOGY_AZTEC}) {
        auto barcode = MakeBarcodeWithDataSource(LabelPoint(0.1, 0.1), StoreOfRecords("Q"));
        barcode->m_formula = wxT("[v]");
        barcode->m_symbology = symbology;
        barcode->m_width = 1.2;
        barcode->m_height = 0.8;
        design.push_back(std::move(barcode));
    }
    return design;
}

TEST(DesignLockRaceTest, PdfWorkerAndPainterDrawTheSameDesignWithoutARace)
{
    wxInitializer initializer; // wxWidgets' base services only: no display, no toolkit
    ASSERT_TRUE(initializer.IsOk());
    bUseMetric = false;
    dPrintPixelsPerUnit = 300;
    dScreenPixelsPerUnit = 96;
    DesignObjects design = BoundDesign();

    std::thread worker([&] {
        PdfDocument pdf(wxPORTRAIT, 4, 6, wxT("in"));
        for (int record = 0; record < Records; ++record) {
            if (record % 4 == 0)
                pdf.AddPage();
            std::lock_guard<std::mutex> lock(DesignLock());
            DrawLabelCellToPdf(&pdf, design, nullptr, 0.5, 0.5 + (record % 4), record, 72);
        }
    });
    wxImage canvas(400, 300);
    for (int record = Records - 1; record >= 0; --record) {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(canvas));
        ASSERT_TRUE(gc);
        std::lock_guard<std::mutex> lock(DesignLock());
        DrawObjectsOnCanvas(gc.get(), design, 0, 0, record);
    }
    worker.join();
}

} // namespace
