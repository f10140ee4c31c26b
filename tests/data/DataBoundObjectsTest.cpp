/*
 * Tests the data-bound text and barcode objects, which take their values from text stores one
 * record at a time. The text object joins the stores' values for a record. The barcode's formula
 * names columns in brackets, and GetMPfromFormula resolves it against column bindings into one
 * store slot per bracketed token. That call must come before SetRecordData or any drawing. The
 * tests check record values, copies, formula acceptance, drawing on the screen, output and PDF
 * back ends (read back by scanning), and the refusal of values too long for a linear symbol.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <wx/graphics.h>
#include <wx/image.h>

#include "DataTestSupport.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "data/bound/FormulaFields.h"
#include "data/stores/CBlobMemoryPool.h"
#include "objects/LayoutSettings.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"

namespace
{
// Makes one text store per value list, in the same order, so store i holds the i-th list.
DataBoundStores Stores(std::initializer_list<std::vector<wxString>> columns)
{
    DataBoundStores stores;
    for (const auto& values : columns)
        stores.push_back(MakeTextStore(values));
    return stores;
}

// Every binding starts with column index 0; FrameColumns sets the indices afterwards.
ColumnBinding Binding(const wxString& name, const std::vector<wxString>& values, bool selected = true)
{
    ColumnBinding binding(0, name, COLUMN_TEXT);
    binding.bSelected = selected;
    binding.pPool = MakeTextStore(values);
    return binding;
}

// The frame's columns: Batch and Serial with three records, Code with one, a blob column and an
// unselected one.
std::vector<ColumnBinding> FrameColumns()
{
    std::vector<ColumnBinding> bindings;
    bindings.push_back(Binding(wxT("Batch"), {wxT("A7"), wxT("B12"), wxT("C3")}));
    bindings.push_back(Binding(wxT("Serial"), {wxT("001"), wxT("002"), wxT("003")}));
    bindings.push_back(Binding(wxT("Code"), {wxT("X")}));
    bindings.push_back(Binding(wxT("Hidden"), {wxT("h")}, false));
    // A binary column whose blob store holds a single one-byte value; a formula naming it gets a
    // null slot and a warning.
    ColumnBinding blob(4, wxT("Photo"), COLUMN_BINARY);
    blob.bSelected = true;
    blob.pPool = std::make_unique<CBlobMemoryPool>(64, 1, UINT64_MAX);
    blob.pPool->Append("\x01", 1);
    bindings.push_back(std::move(blob));
    // Numbers the five bindings 0 to 4 by their position, since Binding gave each of them 0.
    for (int i = 0; i < 5; ++i)
        bindings[i].nColumnIndex = i;
    return bindings;
}

// The barcode starts with no stores, so its m_pools come only from resolving the formula against
// the bindings.
std::unique_ptr<CBarcodeWithDataSource> BoundBarcode(const wxString& formula,
                                                     const std::vector<ColumnBinding>& bindings)
{
    auto barcode = MakeBarcodeWithDataSource(LabelPoint(0, 0), DataBoundStores());
    barcode->m_formula = formula;
    barcode->GetMPfromFormula(bindings);
    return barcode;
}
} // namespace

TEST(DataBoundTextTest, RecordTextJoinsTheStoresValues)
{
    auto text = MakeTTFWithDatasource(LabelPoint(0.5, 0.5),
                                      Stores({{wxT("Ann"), wxT("Bo")}, {wxT("Lee"), wxT("Wu"), wxT("Li")}}));
    EXPECT_EQ(text->m_faceName, wxT("Arial"));
    EXPECT_EQ(text->m_pointSize, 12);
    EXPECT_TRUE(text->m_text.empty());
    EXPECT_TRUE(text->m_formula.empty());
    // Record 0 joins "Ann" and "Lee". At record 2 only the second store has a value, giving "Li".
    // Records 5 and -1 lie outside both stores, so the text is empty.
    const std::pair<int, const wxChar*> cases[] = {
        {0, wxT("AnnLee")}, {1, wxT("BoWu")}, {2, wxT("Li")}, {5, wxT("")}, {-1, wxT("")}};
    for (const auto& [record, expected] : cases) {
        text->SetRecordText(record);
        EXPECT_EQ(text->m_text, expected) << record;
    }
}

TEST(DataBoundTextTest, TextWithoutStoresDrawsNothingAndWithThemDrawsInk)
{
    // Sets the print scale before drawing. Without stores the record text stays empty and the
    // image stays white.
    dPrintPixelsPerUnit = 300;
    for (const bool withStores : {false, true}) {
        auto text = MakeTTFWithDatasource(LabelPoint(0.2, 0.2),
                                          withStores ? Stores({{wxT("WWW")}}) : DataBoundStores());
        wxImage image(600, 300);
        image.Clear(255);
        {
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
            text->DrawRecord(gc.get(), 0, 0, 0, 0, true);
        }
        EXPECT_EQ(HasDarkPixel(GreyFromImage(image), 0, 0, 600, 300), withStores);
    }
}

TEST(DataBoundTextTest, CopyKeepsEverySettingAndOwnsItsOwnStores)
{
    DataBoundStores stores = Stores({{wxT("Ann")}, {wxT("Lee")}});
    // Puts a null store between the two real ones. The copy must keep the null in that slot, and
    // reading record 0 skips it to give "AnnLee".
    stores.insert(stores.begin() + 1, nullptr);
    auto source = MakeTTFWithDatasource(LabelPoint(1.5, 2.5), std::move(stores));
    source->m_formula = wxT("[Name]");
    source->m_angle = 30;
    source->m_underline = true;
    source->m_bold = true;
    source->m_text = wxT("shown");
    source->m_state = STATE_SELECTED;

    auto copy = std::make_unique<CTTFWithDatasource>(*source);
    ASSERT_EQ(copy->m_pools.size(), 3u);
    EXPECT_EQ(copy->m_pools[1], nullptr);
    EXPECT_NE(copy->m_pools[0].get(), source->m_pools[0].get());
    // Destroys the source before checking the copy, so every check below relies on the copy's own
    // stores.
    source.reset();
    EXPECT_EQ(copy->m_formula, wxT("[Name]"));
    EXPECT_EQ(copy->m_angle, 30);
    EXPECT_TRUE(copy->m_underline);
    EXPECT_TRUE(copy->m_bold);
    EXPECT_EQ(copy->m_text, wxT("shown"));
    EXPECT_EQ(copy->m_position.x, 1.5);
    // The copy starts idle even though the source was selected.
    EXPECT_EQ(copy->m_state, STATE_IDLE);
    copy->SetRecordText(0);
    EXPECT_EQ(copy->m_text, wxT("AnnLee"));
}

struct FormulaCase {
    const char* formula;
    size_t stores;
    std::vector<const char*> records; // data of records 0, 1, 2, 3
};

TEST(DataBoundBarcodeTest, FormulaGivesEachRecordsData)
{
    const std::vector<ColumnBinding> columns = FrameColumns();
    // The slot count is the number of bracketed tokens, matched or not, so "[Code][Code]" gives 2
    // and "[] [Batch" gives 0. The lower-case "[batch]" and the "[Hidden]" and "[Photo]" tokens
    // keep a slot but yield empty text. Record 3 lies past every store, so only the literal text
    // remains: "ITEM-". For example, "[Batch]/[Serial]" at record 1 gives "B12" + "/" + "002".
    const FormulaCase cases[] = {
        {"ITEM-[Batch]", 1, {"ITEM-A7", "ITEM-B12", "ITEM-C3", "ITEM-"}},
        {"[Batch]/[Serial]", 2, {"A7/001", "B12/002", "C3/003", "/"}},
        {"[Code][Code]", 2, {"XX", "", "", ""}},
        {"no fields", 0, {"no fields", "no fields", "no fields", "no fields"}},
        {"100%-[Batch]", 1, {"100%-A7", "100%-B12", "100%-C3", "100%-"}},
        {"[Batch][Serial][Code][Batch]-[Serial][Code][Batch]",
         7,
         {"A7001XA7-001XA7", "B12002B12-002B12", "C3003C3-003C3", "-"}},
        {"[batch]", 1, {"", "", "", ""}},
        {"[[Batch]]", 1, {"[A7]", "[B12]", "[C3]", "[]"}},
        {"[] [Batch", 0, {"[] [Batch", "[] [Batch", "[] [Batch", "[] [Batch"}},
        {"[Code]-[Serial]", 2, {"X-001", "-002", "-003", "-"}},
        {"[Hidden][Photo]", 2, {"", "", "", ""}},
    };
    for (const FormulaCase& c : cases) {
        LogCollector log;
        auto barcode = BoundBarcode(wxString::FromUTF8(c.formula), columns);
        EXPECT_EQ(barcode->m_pools.size(), c.stores) << c.formula;
        for (int record = 0; record < 4; ++record) {
            barcode->SetRecordData(record);
            EXPECT_EQ(barcode->m_data, wxString::FromUTF8(c.records[record]))
                << c.formula << " record " << record;
            // After SetRecordData the shown text equals the data.
            EXPECT_EQ(barcode->m_text, barcode->m_data);
        }
    }
}

// The Photo slot stays null while the Batch slot gets its store, and the warning names the token
// that failed.
TEST(DataBoundBarcodeTest, BlobColumnBindsNoStoreAndWarns)
{
    LogCollector log;
    auto barcode = BoundBarcode(wxT("[Photo]-[Batch]"), FrameColumns());
    ASSERT_EQ(barcode->m_pools.size(), 2u);
    EXPECT_EQ(barcode->m_pools[0], nullptr);
    EXPECT_NE(barcode->m_pools[1], nullptr);
    EXPECT_TRUE(log.Holds(wxLOG_Warning, wxT("Clone was not a CStringMemoryPool for token: [Photo]")));
}

TEST(DataBoundBarcodeTest, StoresAreClonesThatOutliveTheColumns)
{
    std::vector<ColumnBinding> columns = FrameColumns();
    auto barcode = BoundBarcode(wxT("[Batch]"), columns);
    // Clearing the columns destroys the bindings' stores, yet record 1 still reads "B12" from the
    // barcode's own copy.
    columns.clear();
    barcode->SetRecordData(1);
    EXPECT_EQ(barcode->m_data, wxT("B12"));
}

TEST(DataBoundBarcodeTest, CopyKeepsEverySettingAndAlignedStores)
{
    // "[Hidden]" names an unselected column, so slot 1 is null and record 2 reads "C3" + "-" + ""
    // + "-" + "003".
    auto source = BoundBarcode(wxT("[Batch]-[Hidden]-[Serial]"), FrameColumns());
    source->m_symbology = SYMBOLOGY_QR_CODE;
    source->m_angle = 90;
    source->m_pivot = LabelPoint(3, 4);
    source->m_code128Subset = CODE128_C;
    source->m_underline = true;
    source->m_inputMode = 1;
    source->m_outputOptions = 2;
    source->m_option1 = 3;
    source->m_width = 1.7;
    source->m_state = STATE_MOVING;
    // Loads record 2 before copying, so the copy's m_data starts as "C3--003".
    source->SetRecordData(2);

    // The copy must have its own stores with the null slot in place, keep every setting, and
    // return to the idle state.
    auto copy = std::make_unique<CBarcodeWithDataSource>(*source);
    ASSERT_EQ(copy->m_pools.size(), 3u);
    EXPECT_EQ(copy->m_pools[1], nullptr);
    EXPECT_NE(copy->m_pools[0].get(), source->m_pools[0].get());
    source.reset();
    EXPECT_EQ(copy->m_formula, wxT("[Batch]-[Hidden]-[Serial]"));
    EXPECT_EQ(copy->m_data, wxT("C3--003"));
    EXPECT_EQ(copy->m_symbology, SYMBOLOGY_QR_CODE);
    EXPECT_EQ(copy->m_angle, 90);
    EXPECT_EQ(copy->m_pivot.x, 3);
    EXPECT_EQ(copy->m_code128Subset, CODE128_C);
    EXPECT_TRUE(copy->m_underline);
    EXPECT_EQ(copy->m_inputMode, 1);
    EXPECT_EQ(copy->m_outputOptions, 2);
    EXPECT_EQ(copy->m_option1, 3);
    EXPECT_EQ(copy->m_width, 1.7);
    EXPECT_EQ(copy->m_state, STATE_IDLE);
    copy->SetRecordData(0);
    EXPECT_EQ(copy->m_data, wxT("A7--001"));
}

TEST(CheckFormulaFieldsTest, AcceptsOnlyFormulasNamingSelectedColumns)
{
    const std::vector<ColumnBinding> columns = FrameColumns();
    // A formula is accepted only if it has at least one complete bracketed token and every such
    // token names a selected column exactly. An unclosed "[Code" is plain text, and the inner
    // brackets of "[[Code]]" stay literal.
    const std::pair<const char*, bool> cases[] = {
        {"[Batch]", true},   {"ITEM-[Batch]/[Serial] 100%", true},
        {"[[Code]]", true},  {"no fields", false},
        {"", false},         {"[]", false},
        {"[batch]", false},  {"[Batch][Nope]", false},
        {"[Hidden]", false}, {"[Batch] [Code", true},
    };
    for (const auto& [formula, accepted] : cases)
        EXPECT_EQ(CheckFormulaFields(wxString::FromUTF8(formula), columns), accepted) << formula;
}

// Each back end draws the record it is given: two records of one barcode scan as their own data.
TEST(DataBoundBarcodeTest, EveryBackEndDrawsTheRecordItIsGiven)
{
    std::vector<ColumnBinding> columns = FrameColumns();
    for (const int symbology : {SYMBOLOGY_CODE128, SYMBOLOGY_QR_CODE}) {
        auto barcode = BoundBarcode(wxT("ITEM-[Batch]/[Serial]"), columns);
        barcode->m_symbology = symbology;
        // Code 128 is drawn wider than the QR symbol.
        barcode->m_width = symbology == SYMBOLOGY_QR_CODE ? 1.0 : 2.5;
        barcode->m_height = 1.0;
        for (const int record : {0, 2}) {
            const std::string expected = record == 0 ? "ITEM-A7/001" : "ITEM-C3/003";
            double pageWidth = 0, pageHeight = 0;
            // Works out the page size for the barcode with a 0.25 margin; the image is that size
            // at 300 pixels per unit, plus one pixel.
            PlaceBarcodeOnPage(*barcode, 0.25, pageWidth, pageHeight);
            for (const bool screen : {false, true}) {
                const double scale = 300;
                // The screen and print scales are equal and the canvas origin is zero, so both
                // paths draw at the same size from the image's corner.
                dPrintPixelsPerUnit = scale;
                dScreenPixelsPerUnit = scale;
                dCanvasOriginX = dCanvasOriginY = 0;
                bLabelView = true;
                wxImage image(static_cast<int>(pageWidth * scale) + 1,
                              static_cast<int>(pageHeight * scale) + 1);
                image.Clear(255);
                {
                    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
                    if (screen)
                        barcode->DrawRecordOnGraphicsContext(gc.get(), 0, 0, record);
                    else
                        barcode->DrawRecordForOutput(gc.get(), 0, 0, record);
                }
                // SetRecordData is never called here, so the scanned text shows that the record
                // argument alone chooses the data drawn.
                EXPECT_EQ(Decode(GreyFromImage(image)).text, expected)
                    << symbology << (screen ? " screen" : " output") << " record " << record;
            }
        }
    }
}

TEST(DataBoundBarcodeTest, PdfBackEndDrawsTheRecordItIsGiven)
{
    bUseMetric = false;
    auto barcode = BoundBarcode(wxT("[Batch]-[Serial]"), FrameColumns());
    barcode->m_symbology = SYMBOLOGY_CODE128;
    barcode->m_width = 2.5;
    barcode->m_height = 1.0;
    for (const int record : {1, 2}) {
        double pageWidth = 0, pageHeight = 0;
        PlaceBarcodeOnPage(*barcode, 0.25, pageWidth, pageHeight);
        const std::string path = TemporaryPath("_record.pdf");
        {
            PdfDocument pdf(wxLANDSCAPE, pageWidth, pageHeight, wxT("in"));
            pdf.AddPage();
            // The PdfDocument goes out of scope after saving, before its page is rendered at 300
            // dpi and scanned; the file is removed afterwards.
            barcode->DrawRecordToPdf(&pdf, 0, 0, record);
            ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path.c_str()), nullptr));
        }
        EXPECT_EQ(Decode(RenderPdfPage(path, 300)).text, record == 1 ? "B12-002" : "C3-003");
        std::remove(path.c_str());
    }
}

// A value of megabytes bound to a linear barcode is refused before it is built: nothing drawn on any
// back end, the reason kept as the record's failure and shown; the next record draws and scans. A value
// at the bound still builds.
TEST(DataBoundBarcodeTest, ValuesTooLongForALinearSymbolAreRefused)
{
    wxString status;
    // Captures the last text shown on the status line so the refusal message can be compared.
    InstallStatusLine([&status](const wxString& text) { status = text; });
    const wxString huge(wxT('A'), 5 * 1024 * 1024);
    std::vector<ColumnBinding> columns;
    // Record 0 is 5 MiB of "A", record 1 is "R1", and record 2 is exactly MaxLinearDataLength
    // sevens, which is at the bound.
    columns.push_back(Binding(wxT("Note"), {huge, wxT("R1"), wxString(wxT('7'), MaxLinearDataLength)}));
    dPrintPixelsPerUnit = 300;
    for (const int symbology : {SYMBOLOGY_CODE39, SYMBOLOGY_CODE128}) {
        SCOPED_TRACE(symbology);
        auto barcode = BoundBarcode(wxT("[Note]"), columns);
        barcode->m_symbology = symbology;
        barcode->m_width = 1.8;
        barcode->SetHeight(0.8);

        wxImage image(600, 300);
        image.Clear(255);
        {
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
            // Drawing record 0 must leave the whole image white, with the failure message stating
            // the length 5,242,880 both in m_buildFailure and on the status line.
            barcode->DrawRecordForOutput(gc.get(), 30, 30, 0);
        }
        EXPECT_FALSE(HasDarkPixel(GreyFromImage(image), 0, 0, 600, 300));
        const wxString expected = wxString::Format(
            wxT("Data too long: %zu characters, more than the 1000 a linear barcode can carry"),
            huge.length());
        EXPECT_EQ(barcode->m_buildFailure, expected);
        EXPECT_EQ(status, expected);
        PdfDocument pdf(wxPORTRAIT, 2, 1, wxT("in"));
        pdf.AddPage();
        // The PDF path refuses the same record and keeps the same failure.
        barcode->DrawRecordToPdf(&pdf, 0, 0, 0);
        EXPECT_EQ(barcode->m_buildFailure, expected);

        // Record 2 is at the bound, so building it, here with no graphics context, clears the
        // failure.
        barcode->DrawRecordForOutput(nullptr, 0, 0, 2);
        EXPECT_TRUE(barcode->m_buildFailure.empty()) << barcode->m_buildFailure;
        barcode->SetRecordData(1);
        // After a refusal, the next record still draws and scans as "R1".
        const GreyImage next = GreyFromImage(DrawBarcodeImage(*barcode, 300, 0.2));
        EXPECT_EQ(Decode(next).text, "R1");
        EXPECT_TRUE(barcode->m_buildFailure.empty());
    }
    // Removes the status callback, because it refers to the local string that ends with this test.
    InstallStatusLine(nullptr);
}
