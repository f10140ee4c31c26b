// The symbols a barcode keeps between drawings: a sheet whose cells show different records builds each
// symbol once, a restored symbol leaves the record and the status line as a fresh build does, and a
// changed option or data never shows a kept symbol.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "render/MatrixBuildCache.h"
#include "support/BarcodeImage.h"
#include "support/Scan.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

// Builds differ only in their data, so a lookup key depends on the data alone. A build made with
// zero module bytes serves only as a key to Find, and moduleBytes sets the size the byte limit has
// to hold.
std::shared_ptr<const MatrixSymbolBuild> BuildOfSize(const wxString& data, size_t moduleBytes)
{
    auto build = std::make_shared<MatrixSymbolBuild>();
    build->key = MatrixBuildKey{MatrixSymbology::QrCode, data, false, 0, 0, 0, 0, 0, 0, 0, std::string()};
    build->result = SYMBOL_OK;
    build->rows = build->columns = 21;
    build->chosenLevel = build->chosenDataColumns = build->option1 = build->option2 = 0;
    build->modules.assign(moduleBytes, 1);
    return build;
}

TEST(MatrixBuildCache, KeepsTheMostRecentlyUsedWithinItsCount)
{
    MatrixBuildCache cache;
    const size_t extra = 10;
    // Kept builds number MaxBuilds + 10. Each Find of record 0 after the first Keep makes it the
    // most recently used, so the ten evicted builds are records 1 to 10 and record 11 stays.
    for (size_t k = 0; k < MatrixBuildCache::MaxBuilds + extra; ++k) {
        cache.Keep(BuildOfSize(wxString::Format(wxT("record %zu"), k), 16));
        // At k == 0 record 0 has only just been kept, so the lookup starts from the next step.
        if (k >= 1) { // used again: stays
            ASSERT_TRUE(cache.Find(BuildOfSize(wxT("record 0"), 0)->key));
        }
    }
    EXPECT_EQ(cache.Count(), MatrixBuildCache::MaxBuilds);
    EXPECT_TRUE(cache.Find(BuildOfSize(wxT("record 0"), 0)->key));
    for (size_t k = 1; k <= extra; ++k)
        EXPECT_FALSE(cache.Find(BuildOfSize(wxString::Format(wxT("record %zu"), k), 0)->key)) << k;
    EXPECT_TRUE(cache.Find(BuildOfSize(wxString::Format(wxT("record %zu"), extra + 1), 0)->key));
}

TEST(MatrixBuildCache, KeepsWithinItsBytes)
{
    MatrixBuildCache cache;
    // Each build is a fifth of the byte limit. The test expects four to stay, so with 20 kept only
    // large 16 to 19 remain and large 15 is gone.
    const size_t large = MatrixBuildCache::MaxBytes / 5;
    for (int k = 0; k < 20; ++k) {
        cache.Keep(BuildOfSize(wxString::Format(wxT("large %d"), k), large));
        EXPECT_LE(cache.Bytes(), MatrixBuildCache::MaxBytes);
    }
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_TRUE(cache.Find(BuildOfSize(wxT("large 19"), 0)->key));
    EXPECT_FALSE(cache.Find(BuildOfSize(wxT("large 15"), 0)->key));

    // A build larger than the whole limit is not kept, and it evicts nothing either: the count
    // stays at 4.
    cache.Keep(BuildOfSize(wxT("too large"), MatrixBuildCache::MaxBytes + 1));
    EXPECT_FALSE(cache.Find(BuildOfSize(wxT("too large"), 0)->key));
    EXPECT_EQ(cache.Count(), 4u);
}

// What a drawing leaves in the barcode's record and the status line.
struct DrawnRecord {
    // Only the first rowBytes bytes of each row, in row order.
    std::vector<unsigned char> modules;
    int rows, columns, option1, option2;
    double moduleWidth;
    wxString errorText, buildFailure, status;
    std::string matrixText;

    // Every field, including the double module width, must match exactly, because a restored build
    // has to leave the same values a fresh build leaves.
    bool operator==(const DrawnRecord& o) const
    {
        return modules == o.modules && rows == o.rows && columns == o.columns && option1 == o.option1 &&
               option2 == o.option2 && moduleWidth == o.moduleWidth && errorText == o.errorText &&
               buildFailure == o.buildFailure && status == o.status && matrixText == o.matrixText;
    }
};

class KeptSymbols : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Every status line write lands in the fixture's status member, which Draw then copies
        // into the record.
        InstallStatusLine([this](const wxString& text) { status = text; });
    }
    // The callback captures this, so it is removed before the fixture is destroyed.
    void TearDown() override { InstallStatusLine(nullptr); }

    DrawnRecord Draw(CBarcode& barcode)
    {
        // The sentinel separates a drawing that leaves the status line alone from one that writes
        // an empty text.
        status = wxT("untouched");
        // Draws at 60 pixels per inch; only the fields the drawing leaves in the barcode are read,
        // and the image is thrown away.
        DrawBarcodeImage(barcode, 60, 0.1);
        DrawnRecord record{{},
                           barcode.m_rows,
                           barcode.m_columns,
                           barcode.m_option1,
                           barcode.m_option2,
                           barcode.m_moduleWidth,
                           barcode.m_errorText,
                           barcode.m_buildFailure,
                           status,
                           barcode.m_matrixText};
        // Each row of the module matrix holds at most ModuleMatrixColumns bytes, so a wider
        // symbol, such as the 239-module PDF417 row below, is copied only up to that width.
        const int rowBytes = std::min(barcode.m_columns, ModuleMatrixColumns);
        for (int row = 0; row < barcode.m_rows; ++row)
            record.modules.insert(record.modules.end(), barcode.m_moduleMatrix[row],
                                  barcode.m_moduleMatrix[row] + rowBytes);
        return record;
    }

    wxString status;
};

std::unique_ptr<CBarcode> MakeBarcode(int symbology, const wxString& data)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), symbology, data);
    barcode->m_width = barcode->m_height = 1.0;
    return barcode;
}

TEST_F(KeptSymbols, ASheetOfRecordsPaintedAgainBuildsNothing)
{
    // Starts with empty data, which is never drawn, so only the 30 record texts reach the kept
    // builds.
    auto barcode = MakeBarcode(SYMBOLOGY_QR_CODE, wxString());
    const int records = 30;
    std::vector<const MatrixSymbolBuild*> first;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < records; ++k) {
            barcode->m_data = wxString::Format(wxT("https://example.org/item/%06d"), k);
            Draw(*barcode);
            // The first pass records each build's address; on the second pass the same address
            // shows the build was restored, not made again.
            if (pass == 0)
                first.push_back(barcode->m_lastMatrixBuild.get());
            else
                EXPECT_EQ(barcode->m_lastMatrixBuild.get(), first[k]) << "record " << k << " built again";
        }
    // Each of the 30 distinct texts is kept exactly once.
    EXPECT_EQ(barcode->m_matrixBuilds->Count(), static_cast<size_t>(records));
}

// Data whose symbol comes out with a warning, data that builds cleanly and data that cannot be built,
// drawn in turn: each restored drawing leaves what a drawing that builds every time leaves.
TEST_F(KeptSymbols, ARestoredSymbolLeavesTheRecordAndStatusOfAFreshBuild)
{
    struct Step {
        int symbology;
        int option1, option2;
        const wchar_t* data;
    };
    const wchar_t* const tooLong = L"0109506000134352172612311012345678"; // for 10 x 10: a warning
    const Step steps[] = {
        {SYMBOLOGY_DATA_MATRIX, 0, 1, tooLong},
        {SYMBOLOGY_DATA_MATRIX, 0, 1, L"A"},
        {SYMBOLOGY_QR_CODE, 0, 0, L""},             // no data: an error
        {SYMBOLOGY_AZTEC, 0, 0, L"Aztec"},          // no level: the builder puts its default in the options
        {SYMBOLOGY_PDF417, 99, 0, L"PDF417 text"},  // likewise
        {SYMBOLOGY_PDF417, -1, 10, L"PDF417 text"}, // 239 modules a row, wider than the module matrix
        {SYMBOLOGY_DATA_MATRIX, 0, 1, L"A"},
        {SYMBOLOGY_PDF417, 99, 0, L"PDF417 text"},
        {SYMBOLOGY_QR_CODE, 0, 0, L""},
        {SYMBOLOGY_AZTEC, 0, 0, L"Aztec"},
        {SYMBOLOGY_DATA_MATRIX, 0, 1, tooLong},
    };
    auto kept = MakeBarcode(SYMBOLOGY_QR_CODE, wxT("start"));
    auto rebuilt = MakeBarcode(SYMBOLOGY_QR_CODE, wxT("start"));
    // The steps are run twice, so on the second round every step finds its build already kept in
    // kept.
    for (size_t k = 0; k < 2 * std::size(steps); ++k) {
        const Step& step = steps[k % std::size(steps)];
        for (CBarcode* barcode : {kept.get(), rebuilt.get()}) {
            barcode->m_symbology = step.symbology;
            barcode->m_option1 = step.option1;
            barcode->m_option2 = step.option2;
            barcode->m_data = step.data;
        }
        // Dropping both the last build and the kept builds before every drawing makes rebuilt
        // build from scratch each time.
        rebuilt->m_lastMatrixBuild.reset();
        rebuilt->m_matrixBuilds.reset();
        const DrawnRecord fromKept = Draw(*kept);
        const DrawnRecord fromBuild = Draw(*rebuilt);
        // operator== compares the whole record; the two statuses are printed when they differ.
        EXPECT_TRUE(fromKept == fromBuild)
            << "step " << k << ": " << fromKept.status << " / " << fromBuild.status;
    }
    // The last step is the too-long Data Matrix text, so the restored drawing leaves the same fit
    // error a fresh build would.
    EXPECT_EQ(kept->m_errorText, wxT("Data does not fit in selected symbol size"));
}

ZXing::BarcodeFormat FormatOf(int symbology)
{
    // Only these three symbologies occur in the changes below; any other value falls through to
    // Aztec.
    switch (symbology) {
    case SYMBOLOGY_QR_CODE:
        return ZXing::BarcodeFormat::QRCode;
    case SYMBOLOGY_DATA_MATRIX:
        return ZXing::BarcodeFormat::DataMatrix;
    default:
        return ZXing::BarcodeFormat::Aztec;
    }
}

// One change each to a symbol drawn before, so that its build is kept: the drawing shows the symbol of the
// new data and options, and going back restores the first one.
TEST_F(KeptSymbols, AChangedOptionOrDataNeverShowsAKeptSymbol)
{
    struct Change {
        const char* what;
        int symbology;
        void (*apply)(CBarcode&);
        const char* decoded;
        int columns; // 0: not checked
    };
    // A QR symbol of version v has 17 + 4v modules a side, so 21, 29 and 37 columns are versions
    // 1, 3 and 5.
    const Change changes[] = {
        {"data", SYMBOLOGY_QR_CODE, [](CBarcode& b) { b.m_data = wxT("OTHER DATA"); }, "OTHER DATA", 21},
        {"level", SYMBOLOGY_QR_CODE, [](CBarcode& b) { b.m_option1 = 4; }, "HELLO 42 HELLO 42 HELLO", 29},
        {"version", SYMBOLOGY_QR_CODE, [](CBarcode& b) { b.m_option2 = 5; }, "HELLO 42 HELLO 42 HELLO", 37},
        {"GS1", SYMBOLOGY_QR_CODE,
         [](CBarcode& b) {
             // In GS1 mode the parenthesised AI is expected to decode as plain digits without the
             // parentheses.
             b.m_gs1Mode = true;
             b.m_data = wxT("(01)09506000134352");
         },
         "0109506000134352", 0},
        {"symbology", SYMBOLOGY_QR_CODE, [](CBarcode& b) { b.m_symbology = SYMBOLOGY_DATA_MATRIX; },
         "HELLO 42 HELLO 42 HELLO", 0},
        {"size", SYMBOLOGY_DATA_MATRIX, [](CBarcode& b) { b.m_option2 = 12; }, "HELLO 42 HELLO 42 HELLO", 40},
        {"shape", SYMBOLOGY_DATA_MATRIX,
         [](CBarcode& b) {
             // The shape change comes with a wide 2 x 0.6 inch rectangle instead of the 1-inch
             // square.
             b.m_option3 = DATAMATRIX_RECTANGULAR;
             b.m_width = 2.0;
             b.m_height = 0.6;
         },
         "HELLO 42 HELLO 42 HELLO", 0},
        {"ECI", SYMBOLOGY_AZTEC, [](CBarcode& b) { b.m_eci = 26; }, "HELLO 42 HELLO 42 HELLO", 0},
    };
    for (const Change& change : changes) {
        auto makeOriginal = [&change] {
            auto barcode = MakeBarcode(change.symbology, wxT("HELLO 42 HELLO 42 HELLO"));
            barcode->m_option1 = 1; // a level that each of these builders takes
            return barcode;
        };
        auto barcode = makeOriginal();
        const DrawnRecord before = Draw(*barcode);
        // The original must build with no status message, or the comparison after the change would
        // mean nothing.
        ASSERT_TRUE(before.status.empty()) << change.what << ": " << before.status;

        change.apply(*barcode);
        const ScanResult scan =
            Decode(GreyFromImage(DrawBarcodeImage(*barcode, 300, 0.2)), FormatOf(barcode->m_symbology));
        ASSERT_TRUE(scan.ok) << change.what;
        EXPECT_EQ(scan.text, change.decoded) << change.what;
        if (change.columns > 0) {
            EXPECT_EQ(barcode->m_columns, change.columns) << change.what;
        }
        // The changed drawing must give other modules than the original did.
        EXPECT_FALSE(Draw(*barcode).modules == before.modules) << change.what;

        auto original = makeOriginal();
        // The fresh original shares the changed barcode's kept builds, so its drawing is a restore
        // and must equal the first drawing exactly.
        original->m_matrixBuilds = barcode->m_matrixBuilds;
        EXPECT_TRUE(Draw(*original) == before) << change.what;
    }
}

// Copies of a barcode share its kept builds; the PDF export draws its copy on a thread of its own.
TEST_F(KeptSymbols, CopiesDrawnOnTwoThreadsShareTheKeptBuilds)
{
    // The callback writes the fixture's status member, which the two threads would write at the
    // same time.
    InstallStatusLine(nullptr);
    auto barcode = MakeBarcode(SYMBOLOGY_QR_CODE, wxT("seed"));
    Draw(*barcode);
    const int records = 40;
    auto drawRecords = [](CBarcode& copy, std::vector<int>& columns) {
        for (int pass = 0; pass < 3; ++pass)
            for (int k = 0; k < records; ++k) {
                // Record k holds 10 + 20k copies of one digit: 10 zeros for record 0 and 790 nines
                // for record 39, giving each record its own symbol size.
                copy.m_data = wxString(static_cast<size_t>(10 + 20 * k), wxUniChar('0' + k % 10));
                TestCanvas canvas(10, 10);
                copy.DrawForOutput(canvas.Context(), 0, 0);
                columns[k] = copy.m_columns;
            }
    };
    // Copying the barcode shares its kept builds, so both threads read and fill the same store.
    CBarcode first(*barcode), second(*barcode);
    std::vector<int> firstColumns(records), secondColumns(records);
    std::thread other([&] { drawRecords(second, secondColumns); });
    drawRecords(first, firstColumns);
    other.join();
    // Both threads must see the same column count for each record on the last pass.
    EXPECT_EQ(firstColumns, secondColumns);
    // The seed plus the 40 records: each record is kept once even though both threads drew it
    // three times.
    EXPECT_EQ(barcode->m_matrixBuilds->Count(), static_cast<size_t>(records + 1));
}

} // namespace
